// Small CSV text-file tools below the executable's directory.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

// Appends the texts, unchanged and with nothing between them, to a CSV file; the header and a
// line break go first when the file is new. An empty name becomes
// "<yyyyMMddhhmmss_zzz>_img.csv"; a relative directory lies in the executable's directory (an
// empty one is csv/ there) and is created when missing; a relative name lies in the directory.
void writeCsvLines(const QStringList& lines, const QString& header, QString directory,
                   QString name);

// Replaces csv/<name> with the rows: every cell followed by ",", every row by a line break.
void writeCsvTable(const QString& name, const QList<QStringList>& rows);

// Four numbers from each line of the file <name> in the executable's directory, converted by
// the atof rules; lines with fewer than four fields are skipped. Empty when the file cannot be
// opened.
std::vector<double> readCsvQuads(const QString& name);

// Takes the text at the cursor up to the first delimiter character and moves the cursor past
// that character, or to null when the text ends first; null for a null cursor.
char* splitToken(char** cursor, const char* delimiters);

// True when the directory exists or could be created with all its parents.
bool ensureCsvDirectory(const QString& path);

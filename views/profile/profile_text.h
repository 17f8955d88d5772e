// The shown profile as text: the CSV file of the export and the clipboard text of the copy.
// Numbers are written as QString::arg(double) writes them: six significant digits, %g style
// (12.5, -9999, 1.2e-05).
#pragma once

#include <QString>
#include <QVector>

// "x,z" and then one "x,z" line per point, each ending in "\n".
QString profileCsvText(const QVector<double>& x, const QVector<double>& z);
// One "x<TAB>z" line per point, each ending in "\n"; no header.
QString profileClipboardText(const QVector<double>& x, const QVector<double>& z);
// Replaces the file with the CSV text in UTF-8, line ends as the platform writes text. False
// when the file cannot be opened or written completely.
bool saveProfileCsv(const QString& path, const QVector<double>& x, const QVector<double>& z);

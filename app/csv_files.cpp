/*
 * Writes and reads small CSV text files, resolving relative names against the executable's
 * directory. writeCsvLines appends to a file and writes the header only when that file did not
 * exist yet. writeCsvTable overwrites csv/<name>. readCsvQuads splits the file's bytes in place
 * with splitToken, first into lines and then into fields.
 */
#include "app/csv_files.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <cstdlib>
#include <cstring>

#include "app/application_directory.h"

namespace {

QString joined(const QString& directory, const QString& name) {
    // Avoids a doubled slash: "csv/" and "a.csv" give "csv/a.csv", and an empty directory leaves
    // the name as it is.
    if (directory.isEmpty() || directory.endsWith(QLatin1Char('/'))) return directory + name;
    return directory + QLatin1Char('/') + name;
}

}  // namespace

void writeCsvLines(const QStringList& lines, const QString& header, QString directory,
                   QString name) {
    if (name.isEmpty()) {
        name = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss_zzz")) +
               QStringLiteral("_img.csv");
    }
    // Only a relative directory is created here. An absolute one must already exist, or the open
    // below fails and nothing is written.
    if (!QDir::isAbsolutePath(directory)) {
        directory = joined(applicationDirectory(),
                           directory.isEmpty() ? QStringLiteral("csv/") : directory);
        ensureCsvDirectory(directory);
    }
    if (!QDir::isAbsolutePath(name)) name = joined(directory, name);

    // Checked before opening, because opening for append creates the file.
    const bool isNew = !QFile::exists(name);
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) return;
    if (isNew && !header.isEmpty()) {
        // Text is written in the local 8-bit encoding.
        file.write((header + QLatin1Char('\n')).toLocal8Bit());
        file.flush();
    }
    for (const QString& line : lines) file.write(line.toLocal8Bit());
    file.flush();
    file.close();
}

void writeCsvTable(const QString& name, const QList<QStringList>& rows) {
    const QString directory = applicationDirectory() + QStringLiteral("/csv/");
    ensureCsvDirectory(directory);
    QFile file(directory + name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return;
    QString text;
    for (const QStringList& row : rows) {
        for (const QString& cell : row) text += cell + QLatin1Char(',');
        text += QLatin1Char('\n');
    }
    file.write(text.toLocal8Bit());
    file.flush();
    file.close();
}

std::vector<double> readCsvQuads(const QString& name) {
    QFile file(applicationDirectory() + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug() << "Can't open the file!";
        return {};
    }
    QByteArray content = file.readAll();
    std::vector<double> values;
    // `content` owns the bytes that splitToken overwrites with NULs, so it must outlive every
    // token. QByteArray keeps a NUL after its data, which is where splitToken stops.
    char* rest = content.data();
    while (char* line = splitToken(&rest, "\n")) {
        double quad[4];
        int fields = 0;
        // Fields after the fourth are ignored. An empty field converts to 0: "1,,3,4" gives 1, 0,
        // 3, 4. A line of "1,2,3" has three fields and is dropped.
        for (char* field; fields < 4 && (field = splitToken(&line, ",")); ++fields) {
            quad[fields] = std::atof(field);
        }
        if (fields == 4) values.insert(values.end(), quad, quad + 4);
    }
    return values;
}

char* splitToken(char** cursor, const char* delimiters) {
    char* token = *cursor;
    if (!token) return nullptr;
    char* end = token + std::strcspn(token, delimiters);
    // A NUL at `end` means no delimiter was found. The cursor then becomes null, so the next call
    // returns null. For "a\n", the calls return "a", then "", then null.
    if (*end) {
        *end = '\0';
        *cursor = end + 1;
    } else {
        *cursor = nullptr;
    }
    return token;
}

bool ensureCsvDirectory(const QString& path) { return QDir().mkpath(path); }

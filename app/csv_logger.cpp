/*
 * Appends time-stamped lines to a CSV file and starts a fresh, headed file once the line count
 * passes maxLines_. setheader must come first: it stores the header and opens the first file, and
 * newFile throws without it.
 */
#include "app/csv_logger.h"

#include <QDateTime>
#include <stdexcept>

#include "app/application_directory.h"
#include "app/csv_files.h"

CsvLogger::CsvLogger() : subDir_(QStringLiteral("/csv/")) {}

CsvLogger::~CsvLogger() = default;

void CsvLogger::setheader(const QString& text) {
    header_ = QStringLiteral("addtime,") + text + QLatin1Char('\n');
    newFile();
}

QString CsvLogger::writeLine(const QString& text) {
    const QString line =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy.MM.dd_hh:mm:ss.zzz")) +
        QLatin1Char(',') + text + QLatin1Char('\n');
    // A file that could not be opened is tried again, under a new name, on the next line.
    if (!file_ || !file_->isOpen()) newFile();
    if (file_->isOpen()) {
        file_->write(line.toLocal8Bit());
        file_->flush();
        // The count is checked after the write, so a file holds 3001 data lines before the next
        // one starts.
        if (++lineCount_ > maxLines_) newFile();
    }
    return line;
}

void CsvLogger::newFile() {
    if (header_.isEmpty()) throw std::logic_error("must setheader()");
    const QString directory = applicationDirectory() + subDir_;
    // Names have one-second resolution. Two files started in the same second share a name, and the
    // second appends to the first, header included.
    filePath_ = directory + QStringLiteral("imgdata_") +
                QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")) +
                QStringLiteral(".csv");
    ensureCsvDirectory(directory);
    file_ = std::make_unique<QFile>(filePath_);
    if (file_->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        file_->write(header_.toLocal8Bit());
        file_->flush();
    }
    // The count is reset even when the open failed; writeLine then tries a new file on its next
    // call.
    lineCount_ = 0;
}

// A CSV data logger below the executable's directory: each line is stamped with the local time,
// and a new file, headed again, is started once a file holds more than 3000 data lines.
#pragma once

#include <QFile>
#include <QString>
#include <memory>

class CsvLogger {
  public:
    CsvLogger();
    ~CsvLogger();
    CsvLogger(const CsvLogger&) = delete;
    CsvLogger& operator=(const CsvLogger&) = delete;

    // The header becomes "addtime," + text and a new file is started with it.
    void setheader(const QString& text);
    // Appends "<stamp>,<text>\n" and returns that line. Throws std::logic_error
    // "must setheader()" when no header was set.
    QString writeLine(const QString& text);
    // Starts "imgdata_<yyyyMMddhhmmss>.csv" in csv/ (appended to when the name exists already).
    // Throws std::logic_error "must setheader()" when no header was set.
    void newFile();

  private:
    QString subDir_;
    QString filePath_;
    int lineCount_ = 0;
    int maxLines_ = 3000;
    std::unique_ptr<QFile> file_;
    QString header_;
};

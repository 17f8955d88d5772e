/*
 * Keeps one process-wide log state behind a mutex. initLog sets the level and the file. Every
 * write takes the lock, checks its level against the minimum, formats the message and hands it to
 * writeLine, which stamps it with the time and the level tag. Nothing is written, not even to the
 * debug output, until initLog has opened a file.
 */
#include "app/log_helper.h"

#include <QDate>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QMetaEnum>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

#include "app/application_directory.h"

namespace {

struct LogState {
    std::mutex mutex;
    bool toFile = true;
    // RINFO, so DEBUG lines are dropped until the level is configured otherwise.
    int minimumLevel = static_cast<int>(CLOG_LEVEL::RINFO);
    bool opened = false;
    QFile file;
};

LogState& state() {
    static LogState log;
    return log;
}

// The printf result as text; a format the formatter rejects gives an empty message.
QString formatted(const char* format, va_list args) {
    va_list measuring;
    // The measuring pass consumes its list, so it gets a copy and args stays usable for the real
    // pass.
    va_copy(measuring, args);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    if (length <= 0) return {};
    // One more byte for the terminating zero, which is not passed on to the QString.
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return QString::fromLocal8Bit(buffer.data(), length);
}

// Writes one line; the caller holds the mutex and has checked that the line is wanted.
void writeLine(LogState& log, CLOG_LEVEL level, const QString& message) {
    // A line reads "[time][LEVEL]message", with the time given to the millisecond.
    QString line = QStringLiteral("[%1]").arg(
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss:zzz")));
    line += LogHelper::levelTag(static_cast<int>(level));
    line += message;
    qDebug().noquote() << line;
    line += QLatin1Char('\n');
    if (log.toFile) {
        log.file.write(line.toLocal8Bit());
        log.file.flush();
    }
}

bool wanted(const LogState& log, CLOG_LEVEL level) {
    // With the default minimum RINFO, level DEBUG (0) fails this test and RERROR (3) passes.
    return log.opened && static_cast<int>(level) >= log.minimumLevel;
}

}  // namespace

bool LogHelper::initLog(const LogConfig& config) {
    LogState& log = state();
    std::lock_guard<std::mutex> lock(log.mutex);
    log.toFile = config.toFile;
    log.minimumLevel = static_cast<int>(config.level);
    const QString directory = applicationDirectory() + QStringLiteral("/logs");
    // A folder that cannot be made leaves the earlier state as it was, so a file opened earlier
    // stays in use.
    if (!QDir().mkpath(directory)) return log.opened;
    // A second call moves the log to the file it names.
    if (log.file.isOpen()) log.file.close();
    // The name is taken from the current day at each call, so a long run keeps writing to the file
    // of the day it started.
    log.file.setFileName(directory + QDir::separator() +
                         QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
                         QStringLiteral(".log"));
    if (log.file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        log.opened = true;
    }
    return log.opened;
}

void LogHelper::logPrintf(CLOG_LEVEL level, const char*, const char*, int, const char* format,
                          ...) {
    LogState& log = state();
    std::lock_guard<std::mutex> lock(log.mutex);
    if (!wanted(log, level)) return;
    va_list args;
    va_start(args, format);
    const QString message = formatted(format, args);
    va_end(args);
    writeLine(log, level, message);
}

void LogHelper::logMessage(CLOG_LEVEL level, const char*, const char*, int,
                           const QString& message) {
    LogState& log = state();
    std::lock_guard<std::mutex> lock(log.mutex);
    if (!wanted(log, level)) return;
    writeLine(log, level, message);
}

void LogHelper::setLogLevel(const CLOG_LEVEL& level) {
    LogState& log = state();
    std::lock_guard<std::mutex> lock(log.mutex);
    log.minimumLevel = static_cast<int>(level);
}

QString LogHelper::levelTag(int level) {
    static const QMetaEnum levels = QMetaEnum::fromType<CLOG_LEVEL>();
    // The enum's Q_ENUM metadata gives the name: 2 gives "RWARNING", and an unknown value gives
    // null.
    const char* name = levels.key(level);
    return QStringLiteral("[%1]").arg(QLatin1String(name ? name : ""));
}

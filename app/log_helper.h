// The application's log: one file per day of start in "logs" beside the executable, one line
// per event, every line also echoed to the debug output. Process-wide; any thread may write.
#pragma once

#include <QObject>
#include <QString>

class LogHelper : public QObject {
    Q_OBJECT

  public:
    enum class CLOG_LEVEL { DEBUG = 0, RINFO = 1, RWARNING = 2, RERROR = 3 };
    Q_ENUM(CLOG_LEVEL)

    struct LogConfig {
        bool toFile;
        CLOG_LEVEL level;
    };

    // Stores the configuration and opens today's file; true once any call has opened one.
    static bool initLog(const LogConfig& config);

    // The file, function and line arguments are accepted for the callers' sake and not written.
    static void logPrintf(CLOG_LEVEL level, const char* file, const char* function, int line,
                          const char* format, ...) __attribute__((format(printf, 5, 6)));
    static void logMessage(CLOG_LEVEL level, const char* file, const char* function, int line,
                           const QString& message);

    static void setLogLevel(const CLOG_LEVEL& level);

    // "[NAME]" for the level at that position of CLOG_LEVEL, "[]" for any other value.
    static QString levelTag(int level);

    LogHelper() = delete;
};

using CLOG_LEVEL = LogHelper::CLOG_LEVEL;
using LogConfig = LogHelper::LogConfig;

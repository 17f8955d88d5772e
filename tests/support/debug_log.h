// The application log opened at DEBUG for the life of a test, in a temporary application
// directory.
#pragma once

#include <QString>
#include <QStringList>

#include "app/log_helper.h"
#include "support/message_capture.h"
#include "support/temp_app_dir.h"

// The application log opened at DEBUG in a temporary application directory, its lines
// collected from the debug output.
class debug_log {
  public:
    debug_log() { LogHelper::initLog({true, CLOG_LEVEL::DEBUG}); }
    ~debug_log() { LogHelper::setLogLevel(CLOG_LEVEL::RINFO); }
    debug_log(const debug_log&) = delete;
    debug_log& operator=(const debug_log&) = delete;

    // The messages of the lines written so far, without time stamp and level.
    QStringList messages() const {
        QStringList lines;
        for (const QString& line : capture_.taken())
            lines.append(line.section(QStringLiteral("[DEBUG]"), 1));
        return lines;
    }
    int count(const char* message) const {
        return static_cast<int>(messages().count(QString::fromUtf8(message)));
    }

  private:
    temp_app_dir directory_;
    message_capture capture_;
};

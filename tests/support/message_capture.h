// Collects what goes to Qt's debug output while it lives.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <mutex>

class message_capture {
  public:
    message_capture() {
        std::lock_guard<std::mutex> lock(mutex());
        messages().clear();
        previous_ = qInstallMessageHandler(&message_capture::handle);
    }
    ~message_capture() { qInstallMessageHandler(previous_); }
    message_capture(const message_capture&) = delete;
    message_capture& operator=(const message_capture&) = delete;

    QStringList taken() const {
        std::lock_guard<std::mutex> lock(mutex());
        return messages();
    }
    // What the application said: without the offscreen platform's note that it cannot pass a
    // shown window's size hints on (there is no window system to take them).
    QStringList takenFromTheApplication() const {
        QStringList said = taken();
        said.removeAll(QStringLiteral("This plugin does not support propagateSizeHints()"));
        return said;
    }

  private:
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message) {
        std::lock_guard<std::mutex> lock(mutex());
        messages().append(message);
    }
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static QStringList& messages() {
        static QStringList m;
        return m;
    }

    QtMessageHandler previous_;
};

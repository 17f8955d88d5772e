/*
 * Runs the whole application in one call: process locale and OpenGL format, QApplication, crash
 * handler, sensor kit, style and resource check. It then runs the main window's event loop and
 * shuts the client down. A failed kit start or resource check shows a box and returns -1.
 */
#include "app/shell/application_start.h"

#include <QVTKOpenGLNativeWidget.h>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QSurfaceFormat>
#include <clocale>
#include <memory>

#include "app/client/linelaser_client.h"
#include "app/font_substitutes.h"
#include "app/myqss.h"
#include "app/shell/qt_line_laser_client.h"
#include "platform/crash_handler.h"

bool resourceExists(const QString& path) {
    QFile file(path);
    // Opening for reading is the whole test; nothing is read.
    if (!file.open(QIODevice::ReadOnly)) return false;
    file.close();
    return true;
}

bool loadStyleSheet(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    const int end = bytes.indexOf('\0');
    // Bytes after the first NUL are dropped, and each remaining byte becomes one character.
    qApp->setStyleSheet(QString::fromLatin1(end < 0 ? bytes : bytes.left(end)));
    file.close();
    return true;
}

bool checkResources(QString& errorText, const StartupResources& resources) {
    // The checks run in order and stop at the first failure. The style sheet stays installed even
    // when a translation then turns out missing.
    if (!loadStyleSheet(resources.styleSheet)) {
        errorText = QStringLiteral("QSS not found");
        return false;
    }
    if (!resourceExists(resources.chineseTranslation)) {
        errorText = QStringLiteral("Translation_zh.qm not found");
        return false;
    }
    if (!resourceExists(resources.englishTranslation)) {
        errorText = QStringLiteral("Translation_en.qm not found");
        return false;
    }
    return true;
}

int runApplication(int& argc, char** argv, const StartupOptions& options) {
    // Qt 5 on Linux already takes UTF-8 as the local 8-bit encoding; the C library follows
    // the environment's locale.
    std::setlocale(LC_ALL, "");
    // The 3D window's OpenGL widget needs its format before the application exists.
    QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
    substituteWindowsFonts();
    auto application = std::make_unique<QApplication>(argc, argv);
    platform::installCrashHandler();

    LinelaserClient& client = LinelaserClient::instance();
    // An injected initKit replaces the client's initSdk.
    const int kitResult = options.initKit ? options.initKit() : client.initSdk();
    if (kitResult != 0) {
        QMessageBox::question(nullptr, QStringLiteral("提示"), QStringLiteral("初始化sdk失败!"),
                              QMessageBox::Ok, QMessageBox::Ok);
        return -1;
    }
    // QApplication takes ownership of the style.
    QApplication::setStyle(new myqss);

    QString errorText;
    if (!checkResources(errorText, options.resources)) {
        QMessageBox::warning(nullptr, QStringLiteral("checkerror"), errorText, QMessageBox::Ok,
                             QMessageBox::NoButton);
        return -1;
    }

    int result = 0;
    {
        // The window lives in its own scope, so it is destroyed after the event loop ends and
        // before client.shutdown(), while the QApplication still exists.
        QtLineLaserClient window;
        window.show();
        result = QApplication::exec();
    }
    client.shutdown();
    return result;
}

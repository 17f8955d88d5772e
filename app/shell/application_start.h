// The application's start-up and shutdown: crash handler, client and kit, style, resources,
// the main window and its event loop. Returns the process's exit code.
#pragma once

#include <QString>
#include <functional>

struct StartupResources {
    QString styleSheet = QStringLiteral(":/res/res/LineLaserQss.qss");
    QString chineseTranslation = QStringLiteral(":/lag/res/Translation_en/Translation_zh.qm");
    QString englishTranslation = QStringLiteral(":/lag/res/Translation_en/Translation_en.qm");
};

struct StartupOptions {
    StartupResources resources;
    // Starts the sensor kit; 0 on success. Empty: the client's initSdk.
    std::function<int()> initKit;
};

// -1 when the kit cannot start or a resource is missing (after a box saying so), else the
// event loop's result. Creates and destroys the QApplication itself.
int runApplication(int& argc, char** argv, const StartupOptions& options = {});

// Applies the style sheet and checks both translations; on failure sets errorText.
bool checkResources(QString& errorText, const StartupResources& resources = {});
// Installs the sheet's text, Latin-1 up to its first NUL byte; false when it cannot be opened.
bool loadStyleSheet(const QString& path = StartupResources().styleSheet);
bool resourceExists(const QString& path);

/*
 * Holds the one directory and current file name for the per-program setting files; a single
 * instance is reached through instance(). The directory starts empty, so setDirectory must run
 * before initDefault or currentPath, which both build paths from it. load does not read the file,
 * so selectProgram and reload return true.
 */
#include "app/config_file_manager.h"

#include <QDir>
#include <QFile>

#include "app/application_directory.h"
#include "app/log_helper.h"

ConfigFileManager* ConfigFileManager::instance() {
    // A function-local static: built on the first call and the same object on every later call.
    static ConfigFileManager manager;
    return &manager;
}

void ConfigFileManager::setDirectory(const QString& name) {
    directory_ = applicationDirectory() + QLatin1Char('/') + name;
}

void ConfigFileManager::setFileName(const QString& name) { fileName_ = name; }

QString ConfigFileManager::fileNameFor(int program) {
    // Program 3 gives "setting_3.ini".
    return QStringLiteral("%1_%2.ini").arg(QStringLiteral("setting")).arg(program);
}

bool ConfigFileManager::selectProgram(int program) {
    fileName_ = fileNameFor(program);
    return load(fileName_);
}

// With no setDirectory call, the directory is empty and the path starts with "/".
QString ConfigFileManager::currentPath() const { return directory_ + QLatin1Char('/') + fileName_; }

bool ConfigFileManager::initDefault(int count) {
    LogHelper::logMessage(CLOG_LEVEL::RINFO, nullptr, nullptr, __LINE__,
                          QStringLiteral("initDefault::"));
    const QString templatePath = directory_ + QStringLiteral("/default.ini");
    if (!QFile::exists(templatePath)) return false;
    for (int program = 0; program < count; ++program) {
        const QString target = directory_ + QLatin1Char('/') + fileNameFor(program);
        // The copy's result is not checked, so the return value tells only whether the template
        // was present.
        if (!QFile::exists(target)) QFile::copy(templatePath, target);
    }
    return true;
}

bool ConfigFileManager::ensureDirectory(const QString& path) { return QDir().mkpath(path); }

bool ConfigFileManager::load(const QString&) { return true; }

bool ConfigFileManager::reload() { return load(fileName_); }

bool ConfigFileManager::isReady() const { return true; }

// The process's settings.ini store in a temporary working directory, entered before the first
// appSettings() call, so that no test writes the settings.ini of the directory it runs in.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QSettings>
#include <QString>

#include "app/ini_settings.h"
#include "support/temp_dir.h"

class settings_store {
  public:
    // The store; fails when the process opened it elsewhere before.
    static testing::AssertionResult ready() {
        IniSettings& store = instance();
        store.setValue(QStringLiteral("test"), QStringLiteral("probe"), directory_text());
        if (file().value(QStringLiteral("test/probe")).toString() != directory_text())
            return testing::AssertionFailure()
                   << "settings.ini was opened outside " << directory_text().toStdString();
        return testing::AssertionSuccess();
    }
    // settings.ini as another reader of the file sees it; the store's changes are in it.
    static QSettings& file() {
        static QSettings settings(directory().filePath(QStringLiteral("settings.ini")),
                                  QSettings::IniFormat);
        settings.sync();
        return settings;
    }
    static void remove_group(const QString& group) {
        file().remove(group);
        file().sync();
    }

  private:
    static temp_dir& working_directory() {
        static temp_dir directory;
        return directory;
    }
    static QDir directory() {
        return QDir(QString::fromStdString(working_directory().path().string()));
    }
    static QString directory_text() { return directory().absolutePath(); }
    static IniSettings& instance() {
        static IniSettings* const store = [] {
            working_directory().enter();
            return appSettings();
        }();
        return *store;
    }
};

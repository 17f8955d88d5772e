// What the shell dialogs' tests share: settings.ini in a directory of the program's own, and
// the dialogs' widgets by object name.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <QWidget>

#include "app/ini_settings.h"
#include "app/wait_loading_dialog.h"
#include "support/temp_dir.h"

// The process-wide settings store, on settings.ini in a temporary working directory that is
// entered before the store's first use.
inline IniSettings& test_settings() {
    struct entered_dir : temp_dir {
        entered_dir() { enter(); }
    };
    // Made before the store, so removed after the store has saved itself at exit.
    static entered_dir work_dir;
    return *appSettings();
}

template <typename Widget>
Widget& child(QWidget& dialog, const char* name) {
    auto* found = dialog.findChild<Widget*>(QString::fromLatin1(name));
    if (!found) ADD_FAILURE() << "no widget " << name;
    return *found;
}

// Wait dialogs on the screen.
inline int shown_wait_dialogs() {
    int shown = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<WaitLoadingDialog*>(window) && window->isVisible()) ++shown;
    return shown;
}

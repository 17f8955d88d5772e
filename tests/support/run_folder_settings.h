// settings.ini and the log of a test program in a folder of its own, made the working directory
// on first use: the application's settings store is fixed at its first use, so every test of
// the program shares this one.
#pragma once

#include "app/ini_settings.h"
#include "support/temp_app_dir.h"

inline IniSettings& runFolderSettings() {
    static temp_app_dir dir;
    static const bool entered = [] {
        dir.enter();
        return true;
    }();
    (void)entered;
    return *appSettings();
}

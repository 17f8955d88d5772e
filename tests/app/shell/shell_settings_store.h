// settings.ini and the log of the main-window tests live in a folder of the test run; the
// store is fixed at first use, so every test of the program goes through this one.
#pragma once

#include "app/ini_settings.h"
#include "support/temp_app_dir.h"

inline IniSettings& settingsStore() {
    static temp_app_dir dir;
    static bool entered = [] {
        dir.enter();
        return true;
    }();
    (void)entered;
    return *appSettings();
}

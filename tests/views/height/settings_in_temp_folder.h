// Makes a temporary folder the working directory for the rest of the test program, so that
// settings.ini (opened relative to it on first use) lands there. Call before appSettings().
#pragma once

#include "support/temp_dir.h"

inline void keep_settings_in_temp_folder() {
    // Outlives the settings store, which is made later and saves at exit.
    static temp_dir folder;
    static const bool entered = (folder.enter(), true);
    (void)entered;
}

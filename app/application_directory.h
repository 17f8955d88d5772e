// The directory beside the executable that holds the log, the setting files and the CSV files.
#pragma once

#include <QString>

// The executable's directory, or the directory put in its place.
QString applicationDirectory();

// Puts another directory in place of the executable's (tests use a temporary one); an empty
// path returns to the executable's directory.
void setApplicationDirectory(const QString& path);

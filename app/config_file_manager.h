// Names the per-program setting files ("setting_N.ini") kept in one directory beside the
// executable, and creates the missing ones as copies of the template "default.ini".
#pragma once

#include <QString>

class ConfigFileManager {
  public:
    static ConfigFileManager* instance();

    // The directory is `name` inside the executable's directory.
    void setDirectory(const QString& name);
    void setFileName(const QString& name);
    static QString fileNameFor(int program);
    bool selectProgram(int program);
    QString currentPath() const;

    // Copies the template to setting_0.ini .. setting_<count-1>.ini where they are missing;
    // an existing file is never overwritten. False only when the template is missing.
    bool initDefault(int count);

    // True when the directory exists or could be created with all its parents.
    static bool ensureDirectory(const QString& path);

    // Nothing is kept from the files yet: loading only names the current one.
    bool load(const QString& name);
    bool reload();
    bool isReady() const;

  private:
    ConfigFileManager() = default;

    QString directory_;
    QString fileName_;
};

// A store of text values in an INI file, read and written one value at a time by group and key.
#pragma once

#include <QList>
#include <QSettings>
#include <QString>
#include <memory>

struct IniEntry {
    QString group;
    QString key;
    QString value;
};

// One key of settings.ini and the value that stands for it while it is absent.
struct SettingsKey {
    const char* group;
    const char* key;
    const char* defaultValue;
};

class IniSettings {
  public:
    explicit IniSettings(const QString& fileName);
    // Saves the changes not yet saved.
    ~IniSettings();
    IniSettings(const IniSettings&) = delete;
    IniSettings& operator=(const IniSettings&) = delete;

    // An absent key gives the default; a stored text that is not a number gives 0.
    int getInt(const QString& group, const QString& key, int defaultValue) const;
    double getDouble(const QString& group, const QString& key, double defaultValue) const;
    QString getString(const QString& group, const QString& key, const QString& defaultValue) const;
    void setValue(const QString& group, const QString& key, const QString& value);

    int getInt(const SettingsKey& key) const;
    double getDouble(const SettingsKey& key) const;
    QString getString(const SettingsKey& key) const;
    void setValue(const SettingsKey& key, const QString& value);

    // Every key of the group with its text.
    QList<IniEntry> readGroup(const QString& group) const;

  private:
    std::unique_ptr<QSettings> settings_;
};

// The process-wide store on "settings.ini" in the working directory current at the first call.
IniSettings* appSettings();
// The same store; the settings.ini key functions reach it through here.
IniSettings* settingsInstance();

// Every key of an INI file: a key inside a group comes with that group, a key outside any
// group with an empty one.
QList<IniEntry> readIniFile(const QString& fileName);
// Writes the entries in order and saves the file; always true.
bool writeIniFile(const QString& fileName, const QList<IniEntry>& entries);

/*
 * Wraps a QSettings in INI format so that each value is read or written inside its group. The
 * typed getters fall back to a default only when the key is absent. The SettingsKey overloads turn
 * the key's text default into the wanted type. appSettings owns the single settings.ini store, and
 * the free functions copy whole INI files as group, key and value entries.
 */
#include "app/ini_settings.h"

#include <QVariant>

namespace {

// The stored value of a key, invalid when the key is absent.
QVariant stored(QSettings& settings, const QString& group, const QString& key) {
    // Each lookup enters and leaves the group, so no current group is left set between calls.
    settings.beginGroup(group);
    const QVariant value = settings.value(key);
    settings.endGroup();
    return value;
}

}  // namespace

IniSettings::IniSettings(const QString& fileName)
    : settings_(std::make_unique<QSettings>(fileName, QSettings::IniFormat)) {}

IniSettings::~IniSettings() = default;

int IniSettings::getInt(const QString& group, const QString& key, int defaultValue) const {
    const QVariant value = stored(*settings_, group, key);
    // A present value is parsed from its text: "12" gives 12 and "abc" gives 0.
    return value.isValid() ? value.toString().toInt() : defaultValue;
}

double IniSettings::getDouble(const QString& group, const QString& key, double defaultValue) const {
    const QVariant value = stored(*settings_, group, key);
    return value.isValid() ? value.toString().toDouble() : defaultValue;
}

QString IniSettings::getString(const QString& group, const QString& key,
                               const QString& defaultValue) const {
    const QVariant value = stored(*settings_, group, key);
    return value.isValid() ? value.toString() : defaultValue;
}

void IniSettings::setValue(const QString& group, const QString& key, const QString& value) {
    settings_->beginGroup(group);
    settings_->setValue(key, value);
    settings_->endGroup();
}

int IniSettings::getInt(const SettingsKey& key) const {
    // The key's default is text, parsed the same way: "5" gives 5.
    return getInt(key.group, key.key, QString(key.defaultValue).toInt());
}

double IniSettings::getDouble(const SettingsKey& key) const {
    return getDouble(key.group, key.key, QString(key.defaultValue).toDouble());
}

QString IniSettings::getString(const SettingsKey& key) const {
    return getString(key.group, key.key, key.defaultValue);
}

void IniSettings::setValue(const SettingsKey& key, const QString& value) {
    setValue(key.group, key.key, value);
}

QList<IniEntry> IniSettings::readGroup(const QString& group) const {
    QList<IniEntry> entries;
    settings_->beginGroup(group);
    for (const QString& key : settings_->childKeys()) {
        entries.append({group, key, settings_->value(key, QString()).toString()});
    }
    settings_->endGroup();
    return entries;
}

IniSettings* appSettings() {
    // Destroyed at exit, which saves what the event loop had no chance to save.
    static IniSettings store(QStringLiteral("settings.ini"));
    return &store;
}

IniSettings* settingsInstance() {
    // Caches the pointer from the first call, so both functions return the same store.
    static IniSettings* const store = appSettings();
    return store;
}

QList<IniEntry> readIniFile(const QString& fileName) {
    QSettings settings(fileName, QSettings::IniFormat);
    QList<IniEntry> entries;
    for (const QString& path : settings.allKeys()) {
        // The group ends at the first slash: "net/port" gives group "net" and key "port". With no
        // slash, indexOf gives -1, so mid(0) keeps the whole path as the key.
        const int slash = path.indexOf(QLatin1Char('/'));
        const QString group = slash < 0 ? QString() : path.left(slash);
        const QString key = path.mid(slash + 1);
        entries.append({group, key, settings.value(path, QString()).toString()});
    }
    return entries;
}

bool writeIniFile(const QString& fileName, const QList<IniEntry>& entries) {
    // The local store is destroyed on return, which saves the file.
    IniSettings store(fileName);
    for (const IniEntry& entry : entries) store.setValue(entry.group, entry.key, entry.value);
    return true;
}

/*
 * Reads and writes the program, language and path keys of settings.ini through IniSettings. A
 * missing or short program list is replaced with sixteen default names.
 */
#include "app/settings_keys.h"

namespace {

constexpr int programCount = 16;
// A stored list shorter than this is replaced by the default names.
constexpr int shortestProgramList = 10;

QStringList defaultProgramNames() {
    QStringList names;
    for (int i = 0; i < programCount; ++i) names << QStringLiteral("SettingNo.%1").arg(i);
    return names;
}

}  // namespace

QStringList readSettingList(IniSettings& store) {
    QString text = store.getString(settings_keys::programNames);
    // The limit counts characters of the joined text, not names: "a,b" is replaced, while a single
    // 10-character name is kept.
    if (text.size() < shortestProgramList) {
        writeSettingList(defaultProgramNames(), store);
        // Reading back after the write returns what the store now holds, in the same form as any
        // stored list.
        text = store.getString(settings_keys::programNames);
    }
    // "a,,b" gives three names, the middle one empty.
    return text.split(QLatin1Char(','), Qt::KeepEmptyParts);
}

void writeSettingList(const QStringList& names, IniSettings& store) {
    store.setValue(settings_keys::programNames, names.join(QLatin1Char(',')));
}

void selectedSettingName(int& index, QString& name, IniSettings& store) {
    index = readSelectedProgram(store);
    const QStringList names = readSettingList(store);
    // A negative or too large index leaves name as the caller set it.
    if (index >= 0 && index < names.size()) name = names.at(index);
}

int readSelectedProgram(IniSettings& store) { return store.getInt(settings_keys::selectedProgram); }

void writeSelectedProgram(int program, IniSettings& store) {
    store.setValue(settings_keys::selectedProgram, QString::number(program));
}

int readLanguageIndex(IniSettings& store) { return store.getInt(settings_keys::language); }

void writeLanguageIndex(int index, IniSettings& store) {
    store.setValue(settings_keys::language, QString::number(index));
}

void readSettingPaths(QString& pathdir, QString& defaultName, IniSettings& store) {
    pathdir = store.getString(settings_keys::settingDirectory);
    defaultName = store.getString(settings_keys::defaultSettingFile);
}

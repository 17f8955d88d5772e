/*
 * Keeps the setting-program names in memory and writes the whole list back after each rename. It
 * also holds the rules and texts the program tables use for names.
 */
#include "settings/program_list.h"

#include "app/settings_keys.h"

// The list is read once, on construction; later changes to the stored list are not seen by this
// instance.
ProgramList::ProgramList() : names_(readSettingList()) {}

bool ProgramList::rename(int no, const QString& name) {
    if (no < 0 || no >= names_.size()) return false;
    names_[no] = name;
    // Every rename rewrites the whole joined list, not just one entry.
    writeSettingList(names_);
    return true;
}

// An empty name or a one-character name is not listed.
bool ProgramList::listed(const QString& name) { return name.size() > 1; }

bool ProgramList::acceptableName(const QString& name) {
    return listed(name) && !name.contains(QLatin1Char(','));
}

// Program 3 gets "SettingNo.3".
QString ProgramList::defaultName(int no) { return QStringLiteral("SettingNo.%1").arg(no); }

QString ProgramList::entryText(int no, const QString& name) {
    // Program 3 named "A1" gives "[No.3]A1".
    return QStringLiteral("[No.%1]%2").arg(no).arg(name);
}

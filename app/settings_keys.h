// Every group and key of settings.ini, and the functions that own the program and language keys.
#pragma once

#include <QString>
#include <QStringList>

#include "app/ini_settings.h"

namespace settings_keys {

// Names of the 16 setting programs joined by ",".
inline constexpr SettingsKey programNames{"SETTINGPATH", "selectList", ""};
inline constexpr SettingsKey selectedProgram{"SETTINGPATH", "select", "0"};
inline constexpr SettingsKey settingDirectory{"SETTINGPATH", "pathdir", "realsettings"};
inline constexpr SettingsKey defaultSettingFile{"SETTINGPATH", "defaultjosn", "default.ini"};
// 1 English, any other value Chinese.
inline constexpr SettingsKey language{"SHOWLANGUAGE", "Index", "0"};
// 0 hides the raw-register button of the settings dialog.
inline constexpr SettingsKey rawRegisterButton{"system", "supperSetEn", "0"};
inline constexpr SettingsKey lastHeightExport{"system", "hisoutcsv", "heightline_mm.csv"};
inline constexpr SettingsKey sensorAddress{"ConnectSetDialog", "ip", "192.168.0.10"};
inline constexpr SettingsKey sensorPort{"ConnectSetDialog", "port", "7"};
// The height-map filter of the 3D view; its numbers are read as doubles.
inline constexpr SettingsKey heightFilterOn{"d3dy", "open", "0"};
inline constexpr SettingsKey heightFilterWindow{"d3dy", "d3dy_win_size", "32"};
// Written only: the 3D dialog derives this value from the head model.
inline constexpr SettingsKey heightFilterDz{"d3dy", "d3dy_dz", ""};
inline constexpr SettingsKey heightFilterK{"d3dy", "d3dy_k", "1"};
inline constexpr SettingsKey heightFilterRemoveRadius{"d3dy", "d3dy_remove_r", "0"};
inline constexpr SettingsKey heightFilterOutliers{"d3dy", "d3dy_n_outlier", "5"};
inline constexpr SettingsKey heightFilterInterpolation{"d3dy", "d3dy_n_interp", "0"};
// Pause between mask-area transfers; 0 stands for "not set".
inline constexpr SettingsKey maskSendPause{"FullViewIgnoreSettingWidget", "sleep_send", "0"};

}  // namespace settings_keys

// The program names; a stored list shorter than 10 characters is replaced by the 16 defaults
// "SettingNo.0" to "SettingNo.15" first. Empty names between two commas are kept.
QStringList readSettingList(IniSettings& store = *settingsInstance());
void writeSettingList(const QStringList& names, IniSettings& store = *settingsInstance());

// The selected program's number and, when it names one of the programs, its name; an index
// out of range leaves the name unchanged.
void selectedSettingName(int& index, QString& name, IniSettings& store = *settingsInstance());

int readSelectedProgram(IniSettings& store = *settingsInstance());
void writeSelectedProgram(int program, IniSettings& store = *settingsInstance());

int readLanguageIndex(IniSettings& store = *settingsInstance());
void writeLanguageIndex(int index, IniSettings& store = *settingsInstance());

void readSettingPaths(QString& pathdir, QString& defaultName,
                      IniSettings& store = *settingsInstance());

/*
 * Tests IniSettings and the free functions built on it against real settings.ini files in a
 * temporary working directory for each test. A test either writes through an IniSettings object
 * and then reads the file with a separate QSettings, or fills the file first and reads it back
 * through the store, so values are checked as stored text. The cases cover the keys' groups, names
 * and defaults, number parsing, group reads and whole-file copies, the program-name list and its
 * replacement rule, the selected-program range and the process-wide store returned by appSettings.
 */
#include "app/ini_settings.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <memory>

#include "app/settings_keys.h"
#include "support/qt_print.h"
#include "support/temp_dir.h"

namespace {

// "group/key=value" per entry, sorted: files and groups keep no order of their own.
QStringList described(const QList<IniEntry>& entries) {
    QStringList lines;
    // An entry without a group gives a line that starts with '/', e.g. "/outside=no group".
    for (const IniEntry& e : entries) lines << e.group + '/' + e.key + '=' + e.value;
    lines.sort();
    return lines;
}

// Every test runs in its own working directory, where "settings.ini" is resolved.
class IniSettingsTest : public ::testing::Test {
  protected:
    // Entering the directory in the constructor makes every relative "settings.ini" in the test
    // body resolve inside it.
    IniSettingsTest() { dir.enter(); }

    // What a fresh settings object finds in the file.
    static QVariant inFile(const QString& path) {
        // A temporary QSettings in INI format reads the value by its "group/key" path, apart from
        // the IniSettings object under test.
        return QSettings("settings.ini", QSettings::IniFormat).value(path);
    }
    static void putInFile(const QString& path, const QString& value) {
        // The temporary QSettings saves when it is destroyed at the end of the statement, so the
        // file holds the value before the next line runs.
        QSettings("settings.ini", QSettings::IniFormat).setValue(path, value);
    }

    temp_dir dir;
};

// Each SettingsKey carries a group, a name and a default: a fresh store returns the default, and
// after "set <name>" is stored and the store destroyed, the file holds it under group/name.
TEST_F(IniSettingsTest, EveryKeyHasItsGroupNameAndDefault) {
    const struct {
        SettingsKey key;
        const char* group;
        const char* name;
        const char* defaultValue;
    } cases[] = {
        {settings_keys::programNames, "SETTINGPATH", "selectList", ""},
        {settings_keys::selectedProgram, "SETTINGPATH", "select", "0"},
        {settings_keys::settingDirectory, "SETTINGPATH", "pathdir", "realsettings"},
        {settings_keys::defaultSettingFile, "SETTINGPATH", "defaultjosn", "default.ini"},
        {settings_keys::language, "SHOWLANGUAGE", "Index", "0"},
        {settings_keys::rawRegisterButton, "system", "supperSetEn", "0"},
        {settings_keys::lastHeightExport, "system", "hisoutcsv", "heightline_mm.csv"},
        {settings_keys::sensorAddress, "ConnectSetDialog", "ip", "192.168.0.10"},
        {settings_keys::sensorPort, "ConnectSetDialog", "port", "7"},
        {settings_keys::heightFilterOn, "d3dy", "open", "0"},
        {settings_keys::heightFilterWindow, "d3dy", "d3dy_win_size", "32"},
        {settings_keys::heightFilterDz, "d3dy", "d3dy_dz", ""},
        {settings_keys::heightFilterK, "d3dy", "d3dy_k", "1"},
        {settings_keys::heightFilterRemoveRadius, "d3dy", "d3dy_remove_r", "0"},
        {settings_keys::heightFilterOutliers, "d3dy", "d3dy_n_outlier", "5"},
        {settings_keys::heightFilterInterpolation, "d3dy", "d3dy_n_interp", "0"},
        {settings_keys::maskSendPause, "FullViewIgnoreSettingWidget", "sleep_send", "0"},
    };
    {
        // The store lives only in this block; its destruction is what saves the values that the
        // loop below reads from the file.
        IniSettings store("settings.ini");
        for (const auto& c : cases) {
            EXPECT_EQ(store.getString(c.key), c.defaultValue) << c.name;
            store.setValue(c.key, QStringLiteral("set %1").arg(c.name));
        }
    }  // saved here
    for (const auto& c : cases) {
        EXPECT_EQ(inFile(QStringLiteral("%1/%2").arg(c.group, c.name)),
                  QStringLiteral("set %1").arg(c.name))
            << c.name;
    }
}

// Numbers are parsed from the stored text: "2.5" is not a whole number, so getInt gives 0, and
// "abc" and "" give 0 either way; only a missing key returns the given fallback (99, 9.5 or
// "fallback").
TEST_F(IniSettingsTest, NumbersAreReadFromTheStoredTextAndAbsentKeysGiveTheDefault) {
    putInFile("g/whole", "12");
    putInFile("g/real", "2.5");
    putInFile("g/negative", "-7");
    putInFile("g/word", "abc");
    putInFile("g/empty", "");
    const struct {
        const char* key;
        int asInt;
        double asDouble;
        const char* asText;
    } cases[] = {
        {"whole", 12, 12.0, "12"}, {"real", 0, 2.5, "2.5"}, {"negative", -7, -7.0, "-7"},
        {"word", 0, 0.0, "abc"},   {"empty", 0, 0.0, ""},   {"absent", 99, 9.5, "fallback"},
    };
    IniSettings store("settings.ini");
    for (const auto& c : cases) {
        EXPECT_EQ(store.getInt("g", c.key, 99), c.asInt) << c.key;
        EXPECT_EQ(store.getDouble("g", c.key, 9.5), c.asDouble) << c.key;
        EXPECT_EQ(store.getString("g", c.key, "fallback"), c.asText) << c.key;
    }
    // Getters taking a key fall back to that key's default: 32 for d3dy_win_size and 5 for
    // d3dy_n_outlier.
    EXPECT_EQ(store.getDouble(settings_keys::heightFilterWindow), 32.0);
    EXPECT_EQ(store.getInt(settings_keys::heightFilterOutliers), 5);
}

// Entries with commas and a semicolon in a value, trailing zeros in a number, an empty group and
// non-ASCII group, key and value survive writeIniFile and readIniFile unchanged as text.
TEST_F(IniSettingsTest, ReadsAGroupAndCopiesWholeFiles) {
    const QList<IniEntry> entries = {
        {"SETTINGPATH", "selectList", "a,b;c"},  {"SETTINGPATH", "select", "3"},
        {"ConnectSetDialog", "ip", "127.0.0.2"}, {"", "outside", "no group"},
        {"d3dy", "d3dy_k", "1.5000000"},         {"名称", "键", "设置"},
    };
    EXPECT_TRUE(writeIniFile("copy.ini", entries));

    // Compared through described, so the order in the file does not matter.
    EXPECT_EQ(described(readIniFile("copy.ini")), described(entries));

    IniSettings store("copy.ini");
    // Only the two SETTINGPATH entries come back; a missing group and a missing file both give an
    // empty list.
    EXPECT_EQ(described(store.readGroup("SETTINGPATH")), described(entries.mid(0, 2)));
    EXPECT_TRUE(store.readGroup("missing").isEmpty());
    EXPECT_TRUE(readIniFile("missing.ini").isEmpty());
}

// The sixteen names, SettingNo.0 to SettingNo.15, that replace a stored program list that is too
// short.
const QString defaultNames =
    "SettingNo.0,SettingNo.1,SettingNo.2,SettingNo.3,SettingNo.4,SettingNo.5,SettingNo.6,"
    "SettingNo.7,SettingNo.8,SettingNo.9,SettingNo.10,SettingNo.11,SettingNo.12,SettingNo.13,"
    "SettingNo.14,SettingNo.15";

// readSettingList keeps a stored list of ten or more characters, split on commas with empty items
// kept, and otherwise returns the defaults; "a,b,c,d,e" has nine characters and is replaced,
// "ab,cd,ef,g" has ten and is kept.
TEST_F(IniSettingsTest, ProgramListsShorterThanTenCharactersAreReplacedByTheDefaults) {
    const struct {
        const char* stored;  // null: absent
        QStringList names;
    } cases[] = {
        {nullptr, defaultNames.split(',')},       {"", defaultNames.split(',')},
        {"a,b,c,d,e", defaultNames.split(',')},   // 9 characters
        {"ab,cd,ef,g", {"ab", "cd", "ef", "g"}},  // 10 characters
        {"first,,third", {"first", "", "third"}}, {"one long name only", {"one long name only"}},
    };
    for (const auto& c : cases) {
        {
            IniSettings store("settings.ini");
            // A null entry leaves the key absent, so the absent case is tested alongside the empty
            // one.
            if (c.stored) store.setValue("SETTINGPATH", "selectList", c.stored);
            EXPECT_EQ(readSettingList(store), c.names) << (c.stored ? c.stored : "absent");
        }
        // After the store is gone the file holds the returned list joined by commas, so replaced
        // lists were written back as defaults.
        EXPECT_EQ(inFile("SETTINGPATH/selectList").toString(), c.names.join(','));
        // Clearing the file makes each case start with no keys.
        QSettings("settings.ini", QSettings::IniFormat).clear();
    }
}

// The index is the parsed "select" value, 0 when absent or not a number ("abc"); the name is set
// only for an index from 0 to 15, so 16, 20 and -1 still set the index but leave the name as it
// was.
TEST_F(IniSettingsTest, SelectedProgramNamesAnEntryOnlyWhenInRange) {
    const struct {
        const char* select;  // null: absent
        int index;
        const char* name;
    } cases[] = {
        {nullptr, 0, "p0"},      {"3", 3, "p3"},          {"15", 15, "p15"},
        {"16", 16, "unchanged"}, {"20", 20, "unchanged"}, {"-1", -1, "unchanged"},
        {"abc", 0, "p0"},
    };
    for (const auto& c : cases) {
        IniSettings store("settings.ini");
        QStringList names;
        // Sixteen names p0 to p15 make indices 0 to 15 valid, and the list is long enough to be
        // kept as stored.
        for (int i = 0; i < 16; ++i) names << QStringLiteral("p%1").arg(i);
        writeSettingList(names, store);
        if (c.select) store.setValue("SETTINGPATH", "select", c.select);

        // The sentinels -99 and "unchanged" show which outputs the call overwrote.
        int index = -99;
        QString name = "unchanged";
        selectedSettingName(index, name, store);
        EXPECT_EQ(index, c.index) << (c.select ? c.select : "absent");
        EXPECT_EQ(name, c.name) << (c.select ? c.select : "absent");
        EXPECT_EQ(readSelectedProgram(store), c.index);
        QSettings("settings.ini", QSettings::IniFormat).clear();
    }
}

// With an empty file the readers give their defaults: program 0, language 0, "realsettings" and
// "default.ini".
TEST_F(IniSettingsTest, KeyFunctionsWriteDecimalTextAndReadTheirDefaults) {
    {
        IniSettings store("settings.ini");
        EXPECT_EQ(readSelectedProgram(store), 0);
        EXPECT_EQ(readLanguageIndex(store), 0);
        QString pathdir, defaultName;
        readSettingPaths(pathdir, defaultName, store);
        EXPECT_EQ(pathdir, "realsettings");
        EXPECT_EQ(defaultName, "default.ini");

        writeSelectedProgram(12, store);
        writeLanguageIndex(1, store);
        writeSettingList({"x", "y", "z"}, store);
        EXPECT_EQ(readSelectedProgram(store), 12);
        EXPECT_EQ(readLanguageIndex(store), 1);
    }
    // The values, written by a store now destroyed, are in the file as decimal text and as the
    // comma-joined list.
    EXPECT_EQ(inFile("SETTINGPATH/select"), "12");
    EXPECT_EQ(inFile("SHOWLANGUAGE/Index"), "1");
    EXPECT_EQ(inFile("SETTINGPATH/selectList"), "x,y,z");

    // Values put in the file from outside are read back, not just the defaults.
    putInFile("SETTINGPATH/pathdir", "elsewhere");
    putInFile("SETTINGPATH/defaultjosn", "template.ini");
    IniSettings store("settings.ini");
    QString pathdir, defaultName;
    readSettingPaths(pathdir, defaultName, store);
    EXPECT_EQ(pathdir, "elsewhere");
    EXPECT_EQ(defaultName, "template.ini");
}

// appSettings returns the same store on every call, the one settingsInstance returns too.
TEST_F(IniSettingsTest, TheProcessStoreLivesInTheWorkingDirectoryOfItsFirstUse) {
    IniSettings* store = appSettings();
    EXPECT_EQ(settingsInstance(), store);
    EXPECT_EQ(appSettings(), store);

    // Without a store argument the process store is used; its list is absent here, so the defaults
    // come back and are written to this test's settings.ini, which the checks below only see if
    // the store was first used in this directory.
    EXPECT_EQ(readSettingList(), defaultNames.split(','));
    writeLanguageIndex(1);
    // Another settings object on the same file in this process sees the store's changes.
    EXPECT_EQ(inFile("SETTINGPATH/selectList"), defaultNames);
    EXPECT_EQ(inFile("SHOWLANGUAGE/Index"), "1");
}

}  // namespace

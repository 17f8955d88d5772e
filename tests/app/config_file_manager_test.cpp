/*
 * Tests the shared ConfigFileManager instance inside a temporary application directory: how it
 * names each program's setting file, how it copies the default.ini template into missing files,
 * and how it creates directories. The fixture points the instance at "realsettings" before each
 * test, so every test starts from the same directory name whatever an earlier test set. Files are
 * written and read back through the support helpers, and logging is checked through the logs
 * directory.
 */
#include "app/config_file_manager.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/log_helper.h"
#include "support/qt_files.h"
#include "support/qt_print.h"
#include "support/temp_app_dir.h"

namespace {

class ConfigFileManagerTest : public ::testing::Test {
  protected:
    ConfigFileManagerTest() { manager->setDirectory("realsettings"); }

    QStringList settingFiles() const {
        // Matches only setting_*.ini, so the default.ini template itself is never counted.
        return QDir(dir.file("realsettings")).entryList({"setting_*.ini"}, QDir::Files);
    }

    temp_app_dir dir;
    ConfigFileManager* manager = ConfigFileManager::instance();
    const QByteArray templateText = "[trigger]\nmode=2\n";
};

TEST_F(ConfigFileManagerTest, NamesProgramFilesInsideTheExecutablesDirectory) {
    const struct {
        int program;
        const char* name;
    } cases[] = {{0, "setting_0.ini"}, {3, "setting_3.ini"}, {12, "setting_12.ini"}};
    for (const auto& c : cases) EXPECT_EQ(ConfigFileManager::fileNameFor(c.program), c.name);

    EXPECT_TRUE(manager->selectProgram(12));
    // currentPath joins the directory set by the fixture with the selected file name, under the
    // temporary application directory.
    EXPECT_EQ(manager->currentPath(), dir.file("realsettings/setting_12.ini"));
    manager->setFileName("other.ini");
    EXPECT_EQ(manager->currentPath(), dir.file("realsettings/other.ini"));
}

TEST_F(ConfigFileManagerTest, CopiesTheTemplateToMissingFilesOnly) {
    ASSERT_TRUE(ConfigFileManager::ensureDirectory(dir.file("realsettings")));
    writeFile(dir.file("realsettings/default.ini"), templateText);
    // A program file that already exists with other content must come through initDefault
    // unchanged.
    writeFile(dir.file("realsettings/setting_2.ini"), "[trigger]\nmode=5\n");

    // A count of 16 means programs 0 to 15: fifteen files copied from the template, with
    // setting_2.ini kept as it was.
    EXPECT_TRUE(manager->initDefault(16));
    EXPECT_EQ(settingFiles().size(), 16);
    for (int program = 0; program < 16; ++program) {
        const QByteArray expected = program == 2 ? "[trigger]\nmode=5\n" : templateText;
        EXPECT_EQ(contentOf(dir.file("realsettings/" + ConfigFileManager::fileNameFor(program))),
                  expected)
            << program;
    }
}

TEST_F(ConfigFileManagerTest, CreatesNothingWithoutTemplateOrCount) {
    ASSERT_TRUE(ConfigFileManager::ensureDirectory(dir.file("realsettings")));
    ASSERT_TRUE(LogHelper::initLog({true, CLOG_LEVEL::DEBUG}));

    // Without default.ini the call fails and creates no setting file.
    EXPECT_FALSE(manager->initDefault(16));
    EXPECT_TRUE(settingFiles().isEmpty());

    writeFile(dir.file("realsettings/default.ini"), templateText);
    // With a template but a count of 0, the call succeeds and still writes no file.
    EXPECT_TRUE(manager->initDefault(0));
    EXPECT_TRUE(settingFiles().isEmpty());

    // Both calls are in the application log.
    const QStringList logs = QDir(dir.file("logs")).entryList(QDir::Files);
    ASSERT_EQ(logs.size(), 1);
    // Each of the two initDefault calls, the failed one and the successful one, leaves one such
    // info line in the single log file.
    EXPECT_EQ(QString(contentOf(dir.file("logs/" + logs[0]))).count("[RINFO]initDefault::\n"), 2);
}

TEST_F(ConfigFileManagerTest, EnsuresDirectoriesWithTheirParents) {
    EXPECT_TRUE(ConfigFileManager::ensureDirectory(dir.file("a/b/c")));
    EXPECT_TRUE(QDir(dir.file("a/b/c")).exists());
    EXPECT_TRUE(ConfigFileManager::ensureDirectory(dir.file("a/b/c")));
    writeFile(dir.file("plain"), "x");
    // Creation fails when a component of the path is an existing plain file, while asking again
    // for an existing directory succeeds.
    EXPECT_FALSE(ConfigFileManager::ensureDirectory(dir.file("plain/below")));
}

}  // namespace

// The height view's export: the dialog, the remembered path, the file each suffix writes through
// the real saver, failures, and a worker that outlives the batch it copied, its button or the
// client's life.
#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "app/client/client_test_access.h"
#include "app/client/own_client.h"
#include "app/ini_settings.h"
#include "app/settings_keys.h"
#include "settings_in_temp_folder.h"
#include "support/client_fixture.h"
#include "support/modal_answer.h"
#include "support/temp_dir.h"
#include "views/height/batch_export.h"
#include "views/height/height_export_control.h"

namespace fs = std::filesystem;

namespace {

// Upper bound in milliseconds for each export to end before finish() gives up.
constexpr int wait_ms = 20000;

// Lists only regular files, so a folder inside dir does not count as written output.
std::set<std::string> files_in(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.is_regular_file()) names.insert(entry.path().filename().string());
    return names;
}

// Yields no lines when the file is missing, since the stream just fails to open.
std::vector<std::string> lines_of(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Each test gets a fresh owner widget but the same singleton client, filled anew in SetUp.
class BatchExportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Keeps the remembered export path out of the real settings.
        keep_settings_in_temp_folder();
        // Three rows of four points with height row + 0.25 * point, so row 2 point 3 holds 2.75.
        fill_batch_store(client, 3, 4, [](int row, int point) { return row + 0.25 * point; });
    }
    // The client is a singleton shared by every test, so its rows are cleared after each one.
    void TearDown() override { reset_view_records(client); }

    // Runs the view's ticks until the indicator has closed.
    bool finish(HeightExportControl& control) {
        // Calling closeIfFinished inside the wait stands in for the view's timer; false means the
        // export was still running after wait_ms.
        return QTest::qWaitFor(
            [&] {
                control.closeIfFinished();
                return !control.running();
            },
            wait_ms);
    }

    LinelaserClient& client = LinelaserClient::instance();
    // Parent for the dialogs and message boxes the control opens.
    QWidget owner;
};

// A name with none of the suffixes the saver writes is told as a failed save.
TEST_F(BatchExportTest, SuffixDecidesTheFileWrittenAndTheNameIsRemembered) {
    // Pseudo-suffixes such as row_csv become an underscore tag plus a real suffix, so scan.row_csv
    // gives scan_row.csv; suffixes match case-sensitively, so .CSV and .PCD fail.
    const struct {
        const char* chosen;
        const char* written;  // null: nothing is written and the failure notice shows
    } cases[] = {
        {"scan.csv", "scan.csv"},
        {"scan.row_csv", "scan_row.csv"},
        {"scan.tiff", "scan.tiff"},
        {"scan.pcd", "scan.pcd"},
        {"scan.ascii_pcd", "scan_ascii.pcd"},
        {"scan.ply", "scan.ply"},
        {"scan.ascii_ply", "scan_ascii.ply"},
        {"scan.txt", "scan.txt"},
        {"scan.ypitch_txt", "scan_ypitch.txt"},
        {"scan", "scan.csv"},  // the selected (first) filter's suffix
        {"scan.dat", nullptr},
        {"scan.CSV", nullptr},
        {"UP.PCD", nullptr},
    };
    for (const auto& c : cases) {
        temp_dir dir;
        const QString chosen = QString::fromStdString((dir.path() / c.chosen).string());
        HeightExportControl control(&owner, client);
        // The first modal, the file dialog, gets the path; the second, any notice, gets Ok.
        modal_answerer answers(
            {modal_answer::file(chosen), modal_answer::button(QMessageBox::Ok)});
        control.start();
        ASSERT_TRUE(control.running()) << c.chosen;
        ASSERT_TRUE(finish(control)) << c.chosen << ": the export did not end";
        EXPECT_TRUE(answers.problems().isEmpty()) << answers.problems().join('\n').toStdString();
        // Success shows only the file dialog; a failure adds the notice box.
        ASSERT_EQ(answers.boxes().size(), c.written ? 1u : 2u) << c.chosen;
        // Nine filters, one for each suffix the saver writes.
        EXPECT_EQ(answers.boxes()[0].nameFilters.size(), 9) << c.chosen;
        EXPECT_EQ(answers.boxes()[0].acceptMode, QFileDialog::AcceptSave);

        if (c.written) {
            EXPECT_EQ(files_in(dir.path()), std::set<std::string>{c.written}) << c.chosen;
            EXPECT_GT(fs::file_size(dir.path() / c.written), 0u) << c.chosen;
        } else {
            EXPECT_TRUE(files_in(dir.path()).empty()) << c.chosen;
            EXPECT_EQ(answers.boxes()[1].title, "提示") << c.chosen;
            EXPECT_EQ(answers.boxes()[1].text, "保存失败!") << c.chosen;
        }
        // The chosen path is remembered even when the save fails.
        const QString remembered = appSettings()->getString(settings_keys::lastHeightExport);
        EXPECT_EQ(fs::path(remembered.toStdString()).parent_path(), dir.path()) << c.chosen;
    }
}

TEST_F(BatchExportTest, AFolderNamedLikeAPseudoExtensionIsKept) {
    temp_dir dir;
    // The dot-named folder must survive the rewrite, which touches only the file name.
    const fs::path folder = dir.path() / "x.row_csv";
    fs::create_directory(folder);
    HeightExportControl control(&owner, client);
    modal_answerer answers(
        modal_answer::file(QString::fromStdString((folder / "scan.row_csv").string())));
    control.start();
    ASSERT_TRUE(finish(control));
    EXPECT_EQ(files_in(folder), std::set<std::string>{"scan_row.csv"});
    // Three lines, one for each stored row.
    EXPECT_EQ(lines_of(folder / "scan_row.csv").size(), 3u);
}

TEST_F(BatchExportTest, StartFolderAndSelectedSuffix) {
    // The start path is the last export's folder plus heightline_mm; a dot in a folder name is not
    // a suffix, and a path with no folder leaves the bare name.
    EXPECT_EQ(exportStartPath("/out/a.csv"), "/out/heightline_mm");
    EXPECT_EQ(exportStartPath("/out/sub.dir/a"), "/out/sub.dir/heightline_mm");
    EXPECT_EQ(exportStartPath(QString::fromUtf8(settings_keys::lastHeightExport.defaultValue)),
              "heightline_mm");
    EXPECT_EQ(exportStartPath(""), "heightline_mm");

    // The filter's suffix is added only when the chosen name has none; an unknown or upper-case
    // suffix stays, and an empty filter or empty name changes nothing.
    const struct {
        const char* chosen;
        const char* filter;
        const char* expected;
    } cases[] = {
        {"/out/scan", "pcd点云数据 (*.pcd)", "/out/scan.pcd"},
        {"/out/scan", "ascii_ply点云数据 (*.ascii_ply)", "/out/scan.ascii_ply"},
        {"/out/scan.dat", "pcd点云数据 (*.pcd)", "/out/scan.dat"},
        {"/out/scan.CSV", "csv高度数据(毫米) (*.csv)", "/out/scan.CSV"},
        {"/out/scan", "", "/out/scan"},
        {"", "pcd点云数据 (*.pcd)", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withSelectedSuffix(QString::fromUtf8(c.chosen), QString::fromUtf8(c.filter)),
                  QString::fromUtf8(c.expected))
            << c.chosen << " / " << c.filter;
}

TEST_F(BatchExportTest, TheNextDialogOpensBesideTheLastExport) {
    temp_dir dir;
    const QString chosen = QString::fromStdString((dir.path() / "a.csv").string());
    appSettings()->setValue(settings_keys::lastHeightExport, chosen);
    HeightExportControl control(&owner, client);
    // Cancelling the dialog ends the export before any worker starts.
    modal_answerer answers(modal_answer::cancel());
    control.start();
    EXPECT_FALSE(control.running());
    ASSERT_EQ(answers.boxes().size(), 1u);
    // Cancelling changes nothing, not even the saved path.
    EXPECT_EQ(appSettings()->getString(settings_keys::lastHeightExport), chosen);
    EXPECT_EQ(exportStartPath(chosen),
              QString::fromStdString((dir.path() / "heightline_mm").string()));
}

TEST_F(BatchExportTest, NoRowsAndFailedSavesAreTold) {
    {
        // With no rows, the no-data notice shows instead of the file dialog.
        reset_view_records(client);
        HeightExportControl control(&owner, client);
        modal_answerer answers(modal_answer::button(QMessageBox::Ok));
        control.start();
        EXPECT_FALSE(control.running());
        ASSERT_EQ(answers.boxes().size(), 1u);
        // The no-data notice uses the same title as the failure notice.
        EXPECT_EQ(answers.boxes()[0].text, "没有数据!");
        EXPECT_EQ(answers.boxes()[0].title, "提示");
    }
    // A short row makes the rows no grid: the saver fails and the user hears of it.
    fill_batch_store(client, 3, 4, [](int, int) { return 1.0; });
    // Row 1 is cut to two points while the other rows keep four.
    ClientTestAccess(client).changeBatchStore(
        [](BatchStore& store) { store.heights[1].resize(2); });
    temp_dir dir;
    HeightExportControl control(&owner, client);
    modal_answerer answers(
        {modal_answer::file(QString::fromStdString((dir.path() / "s.csv").string())),
         modal_answer::button(QMessageBox::Ok)});
    control.start();
    // The worker ends even though the saver fails.
    ASSERT_TRUE(finish(control));
    ASSERT_EQ(answers.boxes().size(), 2u);
    EXPECT_EQ(answers.boxes()[1].text, "保存失败!");
    EXPECT_TRUE(answers.problems().isEmpty()) << answers.problems().join('\n').toStdString();
}

TEST_F(BatchExportTest, ABatchStartedDuringTheExportDoesNotMixIn) {
    temp_dir dir;
    HeightExportControl control(&owner, client);
    // A new, longer batch overwrites the store between the worker's copy and its save.
    control.beforeSave = [this] { fill_batch_store(client, 5, 4, [](int, int) { return 99.0; }); };
    modal_answerer answers(
        modal_answer::file(QString::fromStdString((dir.path() / "b.row_csv").string())));
    control.start();
    // A second start while one runs does nothing: no dialog.
    control.start();
    ASSERT_TRUE(finish(control));
    // The ignored second start opened no dialog, so only one box was shown.
    EXPECT_EQ(answers.boxes().size(), 1u);
    // Three lines with no 99 in them show that the save used the worker's copy, not the five-row
    // batch.
    const std::vector<std::string> lines = lines_of(dir.path() / "b_row.csv");
    ASSERT_EQ(lines.size(), 3u);
    for (const std::string& line : lines) EXPECT_EQ(line.find("99"), std::string::npos) << line;
}

TEST_F(BatchExportTest, TheWorkerOutlivesItsViewAndShutdownWaitsForIt) {
    temp_dir dir;
    own_client own;
    // A client of the test's own, which the test can shut down; 200 rows of 64 points.
    fill_batch_store(own, 200, 64, [](int row, int point) { return row * 0.01 + point; });
    std::atomic<bool> release{false};
    {
        auto control = std::make_unique<HeightExportControl>(&owner, own);
        // The worker spins here until release is set, between its copy and its save.
        control->beforeSave = [&release] {
            while (!release) std::this_thread::yield();
        };
        modal_answerer answers(
            modal_answer::file(QString::fromStdString((dir.path() / "late.row_csv").string())));
        control->start();
        ASSERT_TRUE(control->running());
        control.reset();  // the view goes while its worker still waits to save
    }
    // Released before shutdown, whose join would otherwise wait on a worker that never leaves the
    // spin.
    release = true;
    own.shutdown();  // joins the export before it returns
    // All 200 rows were saved although the control was gone.
    EXPECT_EQ(lines_of(dir.path() / "late_row.csv").size(), 200u);

    // After shutdown an export runs on the caller's thread instead of a thread nobody joins.
    auto finished = std::make_shared<std::atomic<bool>>(false);
    auto failed = std::make_shared<std::atomic<bool>>(false);
    // Runs on this thread after shutdown, so both flags are final when it returns.
    startHeightExport(own, QString::fromStdString((dir.path() / "after.csv").string()),
                      BatchExportParameters{}, finished, failed);
    EXPECT_TRUE(*finished);
    EXPECT_FALSE(*failed);
    EXPECT_TRUE(fs::exists(dir.path() / "after.csv"));
}

}  // namespace

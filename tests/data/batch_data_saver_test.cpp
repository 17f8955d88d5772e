/*
 * Checks BatchDataSaver's writers against BatchStore rows that each hold per-row info, heights and
 * intensities. Text writers are compared byte for byte, while grid and cloud writers are read back
 * with OpenCV and PCL. save is checked for choosing a writer from the file name's last suffix and
 * for turning pseudo suffixes such as row_csv into an underscore tag plus a real extension. It is
 * also checked for writing a bmp of intensities beside csv and tiff output when asked. Stores
 * built by batchOf and gridBatch feed every case, and output goes into a temp_dir.
 */
#include "data/batch_data_saver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <pcl/io/pcd_io.h>
#include <pcl/io/ply_io.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/ml.hpp>

#include "support/file_text.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// One input row as the tests describe it; batchOf copies its three parts into the store slot of
// the same index.
struct Row {
    BatchRowInfo info;
    std::vector<double> heights;
    std::vector<std::uint8_t> intensities;
};

// Fills slots 0 to n - 1 and sets storedRows to n; slots from n on are left as the store made
// them.
std::unique_ptr<BatchStore> batchOf(const std::vector<Row>& rows) {
    auto store = std::make_unique<BatchStore>();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        store->rowInfo[r] = rows[r].info;
        store->heights[r] = rows[r].heights;
        store->intensities[r] = rows[r].intensities;
    }
    store->storedRows = static_cast<int>(rows.size());
    return store;
}

// Two rows of two points: the reference batch of the text formats.
std::unique_ptr<BatchStore> referenceBatch() {
    // Row 1's second height equals the saver's invalid value -9999, which the text writers still
    // print.
    return batchOf(
        {{{1, 100, 5000}, {1.5, -9999.0}, {7, 8}}, {{2, 110, 6000}, {2.25, 3.0}, {9, 10}}});
}

// rows x cols heights r + c / 100, the first cell of every even row below zmin 0.
std::unique_ptr<BatchStore> gridBatch(int rows, int cols) {
    // For example, gridBatch(2, 3) gives row 0 heights -9999, 0.01, 0.02 and row 1 heights 1,
    // 1.01, 1.02. Intensities run 0 to 5 in row-major order, and the info is {r, 10r, 100r}. (rows
    // + 1) / 2 cells fall below zmin 0.
    std::vector<Row> batch;
    for (int r = 0; r < rows; ++r) {
        Row row{{r, 10 * r, 100 * r}, {}, {}};
        for (int c = 0; c < cols; ++c) {
            row.heights.push_back(r + c / 100.0);
            row.intensities.push_back(static_cast<std::uint8_t>(r * cols + c));
        }
        if (r % 2 == 0) row.heights[0] = -9999.0;
        batch.push_back(row);
    }
    return batchOf(batch);
}

// As the toCloud checks below show, the arguments are y pitch 0.1, x pitch 0.5, zmax 10, zmin 0
// and invalid -9999.
const BatchDataSaver referenceSaver(0.1f, 0.5f, 10.0f, 0.0f, -9999.0f);

// The rows csv prints the three info fields, then the heights. The point text prints info's second
// field, x and the height per point, and the ypitch text replaces that field with the row times
// 0.1. x is (column - columns / 2) times 0.5, so two columns give -0.5 and 0.
TEST(BatchDataSaverText, ReferenceBatchGivesExactlyTheseLines) {
    const auto store = referenceBatch();
    temp_dir dir;
    using Writer = SaveStatus (BatchDataSaver::*)(const BatchStore&, int, bool, std::string) const;
    const struct {
        const char* name;
        Writer writer;
        const char* text;
    } cases[] = {
        {"rows.csv", &BatchDataSaver::saveRowCsv,
         "1,100,5000,1.500000,-9999.000000\n2,110,6000,2.250000,3.000000\n"},
        {"points.txt", &BatchDataSaver::saveTxt,
         "100,-0.500000,1.500000\n100,0.000000,-9999.000000\n"
         "110,-0.500000,2.250000\n110,0.000000,3.000000\n"},
        {"ypitch.txt", &BatchDataSaver::saveYpitchTxt,
         "0.000000,-0.500000,1.500000\n0.000000,0.000000,-9999.000000\n"
         "0.100000,-0.500000,2.250000\n0.100000,0.000000,3.000000\n"},
    };
    for (const auto& c : cases) {
        const fs::path path = dir.path() / c.name;
        // Calls through a member pointer so one loop covers three writers that share one
        // signature.
        EXPECT_EQ((referenceSaver.*c.writer)(*store, 2, true, path.string()), SaveStatus::saved);
        EXPECT_EQ(read_file_text(path), c.text) << c.name;
    }
}

// The rows csv narrows heights to float, so 1234.567891 comes back as 1234.567871, while both
// point texts print the double unchanged. With a single column, x is (0 - 0.5) times 0.5 = -0.25.
// Negative info values are printed as given.
TEST(BatchDataSaverText, RowCsvNarrowsHeightsToFloatPointTextsDoNot) {
    const auto store = batchOf({{{-7, -100, -2000000000}, {1234.567891}, {0}}});
    temp_dir dir;
    const fs::path rows = dir.path() / "rows.csv";
    const fs::path points = dir.path() / "points.txt";
    const fs::path ypitch = dir.path() / "ypitch.txt";
    ASSERT_EQ(referenceSaver.saveRowCsv(*store, 1, false, rows.string()), SaveStatus::saved);
    ASSERT_EQ(referenceSaver.saveTxt(*store, 1, false, points.string()), SaveStatus::saved);
    ASSERT_EQ(referenceSaver.saveYpitchTxt(*store, 1, false, ypitch.string()), SaveStatus::saved);
    EXPECT_EQ(read_file_text(rows), "-7,-100,-2000000000,1234.567871\n");
    EXPECT_EQ(read_file_text(points), "-100,-0.250000,1234.567891\n");
    EXPECT_EQ(read_file_text(ypitch), "0.000000,-0.250000,1234.567891\n");
}

TEST(BatchDataSaverText, YGrowsByThePitchPerRowAndXIsCentred) {
    const auto store =
        batchOf({{{}, {0, 0, 0, 0}, {}}, {{}, {0, 0, 0, 0}, {}}, {{}, {0, 0, 0, 0}, {}}});
    const BatchDataSaver saver(0.25f, 0.02f, 1.0f, 0.0f, -9999.0f);
    temp_dir dir;
    const fs::path path = dir.path() / "y.txt";
    ASSERT_EQ(saver.saveYpitchTxt(*store, 3, false, path.string()), SaveStatus::saved);
    std::vector<std::string> ys;
    std::vector<std::string> xs;
    std::istringstream lines(read_file_text(path));
    for (std::string line; std::getline(lines, line);) {
        ys.push_back(line.substr(0, line.find(',')));
        // The x field is the text between the first and the last comma of each line.
        xs.push_back(line.substr(line.find(',') + 1, line.rfind(',') - line.find(',') - 1));
    }
    ASSERT_EQ(ys.size(), 12u);
    EXPECT_EQ(ys[0], "0.000000");
    EXPECT_EQ(ys[4], "0.250000");
    EXPECT_EQ(ys[11], "0.500000");
    EXPECT_THAT(std::vector<std::string>(xs.begin(), xs.begin() + 4),
                testing::ElementsAre("-0.040000", "-0.020000", "0.000000", "0.020000"));
}

// With zero rows the rows csv still creates an empty file and reports saved. Every other writer
// returns noRows without creating its file, even with intensities requested.
TEST(BatchDataSaverText, ZeroRowsLeaveAnEmptyRowCsvAndNoOtherFile) {
    const auto store = referenceBatch();
    temp_dir dir;
    EXPECT_EQ(referenceSaver.saveRowCsv(*store, 0, false, (dir.path() / "r.csv").string()),
              SaveStatus::saved);
    EXPECT_EQ(read_file_text(dir.path() / "r.csv"), "");
    using Writer = SaveStatus (BatchDataSaver::*)(const BatchStore&, int, bool, std::string) const;
    const struct {
        const char* name;
        Writer writer;
    } cases[] = {
        {"a.txt", &BatchDataSaver::saveTxt}, {"b.txt", &BatchDataSaver::saveYpitchTxt},
        {"c.csv", &BatchDataSaver::saveCsv}, {"d.tiff", &BatchDataSaver::saveTiff},
        {"e.pcd", &BatchDataSaver::savePcd}, {"f.pcd", &BatchDataSaver::saveAsciiPcd},
        {"g.ply", &BatchDataSaver::savePly}, {"h.ply", &BatchDataSaver::saveAsciiPly},
    };
    for (const auto& c : cases) {
        EXPECT_EQ((referenceSaver.*c.writer)(*store, 0, true, (dir.path() / c.name).string()),
                  SaveStatus::noRows)
            << c.name;
        EXPECT_FALSE(fs::exists(dir.path() / c.name)) << c.name;
    }
}

// A file in a folder that does not exist cannot be opened. Both point texts print the fixed
// message to standard error, return failed and do not create the folder. The rows csv fails
// likewise under /proc, where files cannot be created.
TEST(BatchDataSaverText, UnopenablePointTextIsReportedOnStandardError) {
    const auto store = referenceBatch();
    temp_dir dir;
    for (const auto writer : {&BatchDataSaver::saveTxt, &BatchDataSaver::saveYpitchTxt}) {
        const fs::path path = dir.path() / "missing" / "p.txt";
        testing::internal::CaptureStderr();
        EXPECT_EQ((referenceSaver.*writer)(*store, 2, false, path.string()), SaveStatus::failed);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "无法打开目标文件\n");
        EXPECT_FALSE(fs::exists(path.parent_path()));
    }
    EXPECT_EQ(referenceSaver.saveRowCsv(*store, 2, false, "/proc/rows.csv"), SaveStatus::failed);
}

// A 4 x 5 grid with y pitch 0.2 and x pitch 0.1 is written in each format and read back
// independently. tiff and csv keep the full grid, -9999 cells included. The clouds drop cells
// below zmin 0 and leave 20 - 2 = 18 points in row-major order, with x the column times 0.1,
// uncentred unlike the texts, and y the row times 0.2.
TEST(BatchDataSaverCloud, EveryFormatReadsBackWithAnIndependentReader) {
    const int rows = 4;
    const int cols = 5;
    const auto store = gridBatch(rows, cols);
    const BatchDataSaver saver(0.2f, 0.1f, 10.0f, 0.0f, -9999.0f);
    temp_dir dir;
    const std::string base = (dir.path() / "scan").string();

    ASSERT_EQ(saver.saveTiff(*store, rows, false, base + ".tiff"), SaveStatus::saved);
    const cv::Mat tiff = cv::imread(base + ".tiff", cv::IMREAD_UNCHANGED);
    EXPECT_EQ(tiff.type(), CV_32FC1);
    EXPECT_EQ(tiff.size(), cv::Size(cols, rows));
    EXPECT_EQ(tiff.at<float>(0, 0), -9999.0f) << "the grid keeps invalid cells";
    // Cell (3, 2) holds 3 + 2 / 100 narrowed to float, compared exactly.
    EXPECT_EQ(tiff.at<float>(3, 2), static_cast<float>(3.02));

    ASSERT_EQ(saver.saveCsv(*store, rows, false, base + ".csv"), SaveStatus::saved);
    // Reads the csv as a numeric table with no header line and no response column, so its sample
    // matrix must be cols x rows.
    const auto table = cv::ml::TrainData::loadFromCSV(base + ".csv", 0, -2, 0, "", ',', '?');
    ASSERT_TRUE(table);
    EXPECT_EQ(table->getTrainSamples().size(), cv::Size(cols, rows));
    // Without intensities requested, no bmp companion appears.
    EXPECT_FALSE(fs::exists(base + ".bmp"));

    using Writer = SaveStatus (BatchDataSaver::*)(const BatchStore&, int, bool, std::string) const;
    const struct {
        Writer writer;
        const char* name;
    } clouds[] = {
        {&BatchDataSaver::savePcd, "b.pcd"},
        {&BatchDataSaver::saveAsciiPcd, "a.pcd"},
        {&BatchDataSaver::savePly, "b.ply"},
        {&BatchDataSaver::saveAsciiPly, "a.ply"},
    };
    for (const auto& c : clouds) {
        const std::string path = (dir.path() / c.name).string();
        ASSERT_EQ((saver.*c.writer)(*store, rows, false, path), SaveStatus::saved) << c.name;
        pcl::PointCloud<pcl::PointXYZ> points;
        const bool pcd = path.substr(path.size() - 4) == ".pcd";
        ASSERT_EQ(pcd ? pcl::io::loadPCDFile(path, points) : pcl::io::loadPLYFile(path, points), 0);
        // Rows 0 and 2 each lose their first cell, the -9999 set by gridBatch.
        ASSERT_EQ(points.size(), static_cast<std::size_t>(rows * cols - rows / 2)) << c.name;
        std::size_t k = 0;
        for (int r = 0; r < rows; ++r)
            for (int col = 0; col < cols; ++col) {
                // Walks the store in the writer's order and skips the same below-zero cells, so k
                // indexes the next point read back.
                if (store->heights[r][col] < 0.0) continue;
                EXPECT_FLOAT_EQ(points[k].x, col * 0.1f) << c.name;
                EXPECT_FLOAT_EQ(points[k].y, r * 0.2f) << c.name;
                EXPECT_EQ(points[k].z, static_cast<float>(store->heights[r][col])) << c.name;
                ++k;
            }
    }
}

// With intensities requested, saveCsv adds scan.bmp with one byte per cell, and savePcd adds an
// intensity field. Of gridBatch(2, 3)'s five valid cells, point 4 is row 1, column 2, with
// intensity 1 * 3 + 2 = 5.
TEST(BatchDataSaverCloud, IntensitiesGoWithTheCloudWhenAsked) {
    const auto store = gridBatch(2, 3);
    temp_dir dir;
    const std::string base = (dir.path() / "scan").string();
    ASSERT_EQ(referenceSaver.saveCsv(*store, 2, true, base + ".csv"), SaveStatus::saved);
    const cv::Mat bmp = cv::imread(base + ".bmp", cv::IMREAD_UNCHANGED);
    ASSERT_EQ(bmp.size(), cv::Size(3, 2));
    EXPECT_EQ(bmp.at<std::uint8_t>(1, 2), 5);

    ASSERT_EQ(referenceSaver.savePcd(*store, 2, true, base + ".pcd"), SaveStatus::saved);
    pcl::PointCloud<pcl::PointXYZI> points;
    ASSERT_EQ(pcl::io::loadPCDFile(base + ".pcd", points), 0);
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(points[4].intensity, 5.0f);
}

// Writes under /proc fail, and saveTiff also fails for a .tif name in a writable folder. When
// every height lies below zmin 0 (-9999 and -1), savePcd has no points, so it fails and creates no
// file.
TEST(BatchDataSaverCloud, FailuresAreReported) {
    const auto store = gridBatch(2, 3);
    temp_dir dir;
    EXPECT_EQ(referenceSaver.saveTiff(*store, 2, false, "/proc/scan.tiff"), SaveStatus::failed);
    EXPECT_EQ(referenceSaver.savePly(*store, 2, false, "/proc/scan.ply"), SaveStatus::failed);
    EXPECT_EQ(referenceSaver.saveTiff(*store, 2, false, (dir.path() / "x.tif").string()),
              SaveStatus::failed);

    const auto allInvalid = batchOf({{{}, {-9999.0, -1.0}, {}}});
    EXPECT_EQ(referenceSaver.savePcd(*allInvalid, 1, false, (dir.path() / "x.pcd").string()),
              SaveStatus::failed);
    EXPECT_FALSE(fs::exists(dir.path() / "x.pcd"));
}

// The second row has two heights against three intensities, and row one has three heights; csv,
// rows csv and point text all refuse it and create no file. Also refused are intensities requested
// where a row has none, and a row count above BatchStore::maxRows. The same one-row store is saved
// when neither applies.
TEST(BatchDataSaverCloud, RowsThatAreNotAFullGridAreRefused) {
    temp_dir dir;
    const auto shortRow = batchOf({{{}, {1, 2, 3}, {1, 2, 3}}, {{}, {1, 2}, {1, 2, 3}}});
    const auto noIntensity = batchOf({{{}, {1, 2, 3}, {}}});
    const auto fine = batchOf({{{}, {1, 2, 3}, {}}});
    const std::string csv = (dir.path() / "x.csv").string();
    EXPECT_EQ(referenceSaver.saveCsv(*shortRow, 2, false, csv), SaveStatus::failed);
    EXPECT_EQ(referenceSaver.saveRowCsv(*shortRow, 2, false, csv), SaveStatus::failed);
    EXPECT_EQ(referenceSaver.saveTxt(*shortRow, 2, false, csv), SaveStatus::failed);
    EXPECT_FALSE(fs::exists(csv));
    EXPECT_EQ(referenceSaver.saveCsv(*noIntensity, 1, true, csv), SaveStatus::failed);
    EXPECT_EQ(referenceSaver.saveCsv(*fine, BatchStore::maxRows + 1, false, csv),
              SaveStatus::failed);
    EXPECT_EQ(referenceSaver.saveCsv(*fine, 1, false, csv), SaveStatus::saved);
}

// save picks the writer from the suffix. The pseudo suffixes row_csv, ascii_pcd, ascii_ply and
// ypitch_txt become an underscore tag plus the real extension, so scan.ascii_pcd is written as
// scan_ascii.pcd. Matching is case-sensitive and .tif is not accepted. An unknown or missing
// suffix returns unknownFormat and leaves the folder empty.
TEST(BatchDataSaverDispatch, SuffixChoosesTheWriterAndPseudoExtensionsBecomeReal) {
    const auto store = gridBatch(2, 3);
    const struct {
        const char* chosen;
        const char* written;  // null: nothing is written
        const char* firstBytes;
    } cases[] = {
        {"scan.row_csv", "scan_row.csv", "0,0,0,"},
        {"scan.csv", "scan.csv", "-9999"},
        {"scan.tiff", "scan.tiff", "II*"},
        {"scan.pcd", "scan.pcd", "# .PCD"},
        {"scan.ascii_pcd", "scan_ascii.pcd", "# .PCD"},
        {"scan.ply", "scan.ply", "ply\nformat binary"},
        {"scan.ascii_ply", "scan_ascii.ply", "ply\nformat ascii"},
        {"scan.txt", "scan.txt", "0,-0.750000,-9999.000000\n"},
        {"scan.ypitch_txt", "scan_ypitch.txt", "0.000000,-0.750000,-9999.000000\n"},
        {"scan.PCD", nullptr, nullptr},
        {"scan.tif", nullptr, nullptr},
        {"scan", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        temp_dir dir;
        const SaveStatus status =
            referenceSaver.save(*store, 2, false, (dir.path() / c.chosen).string());
        if (!c.written) {
            EXPECT_EQ(status, SaveStatus::unknownFormat) << c.chosen;
            EXPECT_TRUE(fs::is_empty(dir.path())) << c.chosen;
            continue;
        }
        EXPECT_EQ(status, SaveStatus::saved) << c.chosen;
        const std::string text = read_file_text(dir.path() / c.written);
        // The expected openings come from gridBatch. Row 0's info 0,0,0 starts the rows csv, and
        // its invalid first cell -9999 starts the grid csv. II* is the little-endian TIFF
        // signature, and x -0.75 is (0 - 1.5) times 0.5.
        EXPECT_EQ(text.substr(0, std::string(c.firstBytes).size()), c.firstBytes) << c.chosen;
        // Exactly one file confirms that no intensity companion is written when none was asked
        // for.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
            << c.chosen;
    }
    temp_dir dir;
    EXPECT_EQ(referenceSaver.save(*store, 2, false, (dir.path() / "a.ascii_pcd").string()),
              SaveStatus::saved);
    // The ascii pcd variant really stores its points as text, not just under another name.
    EXPECT_NE(read_file_text(dir.path() / "a_ascii.pcd").find("DATA ascii"), std::string::npos);

    // A folder named like a pseudo extension is not renamed.
    const fs::path folder = dir.path() / "x.row_csv";
    fs::create_directory(folder);
    EXPECT_EQ(referenceSaver.save(*store, 2, false, (folder / "scan.row_csv").string()),
              SaveStatus::saved);
    EXPECT_TRUE(fs::exists(folder / "scan_row.csv"));
}

// Names with more than one point, in a folder with a point: every writer takes the suffix, and
// the grid forms their intensity companion, from the last point of the file name.
TEST(BatchDataSaverDispatch, ANameWithSeveralPointsKeepsAllButItsLastSuffix) {
    const auto store = gridBatch(2, 3);
    const struct {
        const char* chosen;
        std::vector<const char*> written;  // the first is the data file
        const char* firstBytes;
    } cases[] = {
        {"scan.2024.row_csv", {"scan.2024_row.csv"}, "0,0,0,"},
        {"scan.2024.csv", {"scan.2024.csv", "scan.2024.bmp"}, "-9999"},
        {"scan.2024.tiff", {"scan.2024.tiff", "scan.2024.bmp"}, "II*"},
        {"scan.2024.pcd", {"scan.2024.pcd"}, "# .PCD"},
        {"scan.2024.ascii_pcd", {"scan.2024_ascii.pcd"}, "# .PCD"},
        {"scan.2024.ply", {"scan.2024.ply"}, "ply\nformat binary"},
        {"scan.2024.ascii_ply", {"scan.2024_ascii.ply"}, "ply\nformat ascii"},
        {"scan.2024.txt", {"scan.2024.txt"}, "0,-0.750000,-9999.000000\n"},
        {"scan.2024.ypitch_txt", {"scan.2024_ypitch.txt"}, "0.000000,-0.750000,-9999.000000\n"},
        {"scan.tiff.csv", {"scan.tiff.csv", "scan.tiff.bmp"}, "-9999"},
        {"scan.csv.tiff", {"scan.csv.tiff", "scan.csv.bmp"}, "II*"},
        {"scan.row_csv.txt", {"scan.row_csv.txt"}, "0,-0.750000,-9999.000000\n"},
        {"scan.txt.ascii_ply", {"scan.txt_ascii.ply"}, "ply\nformat ascii"},
        {"scan.csv.2024", {}, nullptr},
        {"scan.tiff.", {}, nullptr},
    };
    for (const auto& c : cases) {
        temp_dir dir;
        const fs::path folder = dir.path() / "run.1";
        fs::create_directory(folder);
        const SaveStatus status =
            referenceSaver.save(*store, 2, true, (folder / c.chosen).string());
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(folder))
            files.push_back(entry.path().filename().string());
        if (c.written.empty()) {
            EXPECT_EQ(status, SaveStatus::unknownFormat) << c.chosen;
            EXPECT_THAT(files, testing::IsEmpty()) << c.chosen;
            continue;
        }
        EXPECT_EQ(status, SaveStatus::saved) << c.chosen;
        EXPECT_THAT(files, testing::UnorderedElementsAreArray(
                               std::vector<std::string>(c.written.begin(), c.written.end())))
            << c.chosen;
        const std::string text = read_file_text(folder / c.written[0]);
        EXPECT_EQ(text.substr(0, std::string(c.firstBytes).size()), c.firstBytes) << c.chosen;
        // The companion holds gridBatch's intensities, so cell (1, 2) is 1 * 3 + 2 = 5.
        if (c.written.size() > 1) {
            const cv::Mat bmp = cv::imread((folder / c.written[1]).string(), cv::IMREAD_UNCHANGED);
            ASSERT_EQ(bmp.size(), cv::Size(3, 2)) << c.chosen;
            EXPECT_EQ(bmp.at<std::uint8_t>(1, 2), 5) << c.chosen;
        }
    }
}

// toCloud copies the heights, narrowed to float, into z and leaves a empty. It takes the pitches
// and limits from the constructor: y pitch 0.2, x pitch 0.1, zmax 10 and zmin -1.
TEST(BatchDataSaverToCloud, HoldsTheNarrowedHeightsAndTheSaversScalars) {
    const auto store = gridBatch(2, 3);
    const BatchDataSaver saver(0.2f, 0.1f, 10.0f, -1.0f, -9999.0f);
    const auto cloud = saver.toCloud(*store, 2);
    ASSERT_EQ(cloud->z.size(), cv::Size(3, 2));
    EXPECT_EQ(cloud->z.at<float>(1, 2), static_cast<float>(1.02));
    EXPECT_TRUE(cloud->a.empty());
    EXPECT_EQ(cloud->xpitch, 0.1f);
    EXPECT_EQ(cloud->ypitch, 0.2f);
    EXPECT_EQ(cloud->zmin, -1.0f);
    EXPECT_EQ(cloud->zmax, 10.0f);

    // With zero rows the grid is empty and the x pitch is 0, yet the invalid value is still set.
    const auto empty = saver.toCloud(*store, 0);
    EXPECT_TRUE(empty->z.empty());
    EXPECT_EQ(empty->invalid, -9999.0f);
    EXPECT_EQ(empty->xpitch, 0.0f);
}

}  // namespace

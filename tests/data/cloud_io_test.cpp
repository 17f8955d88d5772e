/*
 * Round-trip and refusal tests for writeCloud and readCloud across TIFF, CSV, PCD and PLY files. A
 * shared 3 x 4 sample cloud is written by type code (0 none, 1 TIFF, 2 CSV, 3 and 4 binary and
 * ascii PCD, 5 and 6 binary and ascii PLY) and loaded back either through readCloud or directly
 * with OpenCV or PCL to check what is on disk. Channel code 1 adds an intensity BMP beside the
 * main file and code 2 a colour JPEG, while organise code 1 leaves out cells below zmin. Each test
 * works in its own temporary directory, and failures must return -1, with several cases also
 * checking that no file was left behind.
 */
#include "corvane/cloud_io.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <pcl/io/pcd_io.h>
#include <pcl/io/ply_io.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/ml.hpp>

#include "corvane/cloud_conversion.h"
#include "support/file_text.h"
#include "support/same_grid.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace kv::common;

// /proc takes no new files, whoever runs the tests.
const std::string kUnwritableDir = "/proc";

// 3 x 4 grid, z = row + column / 10, with two cells below zmin 0; intensity 10 * row + column.
kvCloud sampleCloud() {
    // Cell (1, 2) holds 1.2; cell (0, 1) is the invalid value and cell (2, 3) is a real height
    // below zmin 0, so leaving out low cells keeps 12 - 2 = 10 points.
    cv::Mat z(3, 4, CV_32F);
    cv::Mat a(3, 4, CV_8U);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
            z.at<float>(r, c) = static_cast<float>(r) + static_cast<float>(c) / 10.0f;
            a.at<std::uint8_t>(r, c) = static_cast<std::uint8_t>(10 * r + c);
        }
    z.at<float>(0, 1) = -9999.0f;
    z.at<float>(2, 3) = -0.5f;
    // The pitches 0.5 and 0.25 differ, so swapped axes would show in the coordinate checks, and
    // zmax 5 lies above every height (the largest is 2.2).
    return kvCloud(z, a, 0.5f, 0.25f, 0.0f, 5.0f, -9999.0f);
}

// Casts the integer codes to the library's enums so the case tables can list plain numbers; the
// defaults mean no companion and an organised grid.
int write(const kvCloud& cloud, const std::string& path, int type, int channel = 0,
          int organize = 0) {
    return writeCloud(cloud, path, static_cast<cloudFileType>(type),
                      static_cast<cloudChannelType>(channel),
                      static_cast<cloudOrganizeType>(organize));
}

// Note that cols comes before rows here, and the invalid value is always -9999.
int read(const std::string& path, int type, kvCloud& cloud, float xpitch, float ypitch, int cols,
         int rows, float zmin, float zmax, int channel = 0) {
    return readCloud(path, static_cast<cloudFileType>(type), cloud, xpitch, ypitch, cols, rows,
                     zmin, zmax, -9999.0f, static_cast<cloudChannelType>(channel));
}

TEST(WriteCloudChecks, RefusesBadPathsTypesAndEmptyClouds) {
    temp_dir dir;
    // The trailing slash lets each case append a bare file name.
    const std::string in = dir.path().string() + "/";
    // Case order matters: the first case writes ok.tiff, which the later "parent is a file" case
    // then uses as a directory. The extension must match the type exactly and in lower case, so
    // ".tif" and ".TIFF" are refused.
    const struct {
        const char* what;
        std::string path;
        int type;
        int channel;
        int result;
    } cases[] = {
        {"tiff", in + "ok.tiff", 1, 0, 0},
        {"short tiff extension", in + "scan.tif", 1, 0, -1},
        {"upper-case extension", in + "scan.TIFF", 1, 0, -1},
        {"csv as tiff", in + "scan.csv", 1, 0, -1},
        {"upper-case csv", in + "scan.CSV", 2, 0, -1},
        {"tiff as pcd", in + "scan.tiff", 3, 0, -1},
        {"ply as pcd", in + "scan.ply", 4, 0, -1},
        {"pcd as ply", in + "scan.pcd", 5, 0, -1},
        {"no extension", in + "scan", 1, 0, -1},
        {"bare file name", "scan.tiff", 1, 0, -1},
        {"missing directory", in + "missing/scan.tiff", 1, 0, -1},
        {"parent is a file", in + "ok.tiff/scan.tiff", 1, 0, -1},
        {"empty path", "", 1, 0, -1},
        {"type 7", in + "scan7.tiff", 7, 0, -1},
        {"channel 5", in + "channel5.ply", 5, 5, -1},
        {"channel -1", in + "channel-1.tiff", 1, -1, -1},
        {"unwritable directory", kUnwritableDir + "/scan.tiff", 1, 0, -1},
        {"unwritable pcd", kUnwritableDir + "/scan.pcd", 3, 0, -1},
        {"unwritable ply", kUnwritableDir + "/scan.ply", 5, 0, -1},
        {"unwritable csv", kUnwritableDir + "/scan.csv", 2, 0, -1},
    };
    const kvCloud cloud = sampleCloud();
    for (const auto& c : cases) {
        EXPECT_EQ(write(cloud, c.path, c.type, c.channel), c.result) << c.what;
        // rfind(in, 0) == 0 tests that the path starts with the temp directory; only those paths
        // are checked for leftover files.
        if (c.result != 0 && c.path.rfind(in, 0) == 0) {
            EXPECT_FALSE(fs::exists(c.path)) << c.what;
        }
    }
    // A default kvCloud has an empty z grid, which is refused before any file is created.
    EXPECT_EQ(write(kvCloud(), in + "empty.tiff", 1), -1);
    EXPECT_FALSE(fs::exists(in + "empty.tiff"));
}

TEST(WriteCloudChecks, TypeNoneWritesNothing) {
    temp_dir dir;
    const std::string path = (dir.path() / "scan.tiff").string();
    // Type 0 accepts a valid name and returns 0 but creates nothing.
    EXPECT_EQ(write(sampleCloud(), path, 0), 0);
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(WriteCloudChecks, LibraryExceptionsBecomeFailures) {
    temp_dir dir;
    kvCloud cloud = sampleCloud();
    // Channel 2 writes the rgb grid as a JPEG; writeCloud must catch OpenCV's exception and return
    // -1 rather than let it escape.
    cloud.rgb = cv::Mat(3, 4, CV_8UC2, cv::Scalar(1, 2));  // OpenCV throws on a 2-channel JPEG
    EXPECT_EQ(write(cloud, (dir.path() / "scan.tiff").string(), 1, 2), -1);
}

TEST(TiffCloud, IsAFloatImageWithAnIntensityCompanion) {
    temp_dir dir;
    const std::string path = (dir.path() / "scan.tiff").string();
    const kvCloud cloud = sampleCloud();
    // Channel 1 writes intensity as scan.bmp beside scan.tiff and writes no JPEG.
    ASSERT_EQ(write(cloud, path, 1, 1), 0);

    const cv::Mat image = cv::imread(path, cv::IMREAD_UNCHANGED);
    EXPECT_EQ(image.type(), CV_32FC1);
    EXPECT_TRUE(sameGrid(image, cloud.z)) << "invalid cells are written as they are";
    const cv::Mat companion = cv::imread((dir.path() / "scan.bmp").string(), cv::IMREAD_UNCHANGED);
    EXPECT_TRUE(sameGrid(companion, cloud.a));
    EXPECT_FALSE(fs::exists(dir.path() / "scan.jpg"));

    kvCloud back;
    back.name = "kept";
    // Reading with channel 1 loads the BMP back into a; the zmin of -1 is kept as given, and the
    // target's name is not touched by reading.
    ASSERT_EQ(read(path, 1, back, 0.5f, 0.25f, 0, 0, -1.0f, 5.0f, 1), 0);
    EXPECT_TRUE(sameGrid(back.z, cloud.z));
    EXPECT_TRUE(sameGrid(back.a, cloud.a));
    EXPECT_EQ(back.xpitch, 0.5f);
    EXPECT_EQ(back.zmin, -1.0f);
    EXPECT_EQ(back.name, "kept");

    const std::string zOnly = (dir.path() / "z.tiff").string();
    // Channel 0 writes the heights alone, with no companion.
    ASSERT_EQ(write(cloud, zOnly, 1, 0), 0);
    EXPECT_FALSE(fs::exists(dir.path() / "z.bmp"));
}

// The extension runs from the file name's last point; the companions replace only that part,
// and a point in a folder's name is no extension.
TEST(CloudFileNames, TheLastPointOfTheFileNameDecides) {
    temp_dir dir;
    const fs::path folder = dir.path() / "run.2024.tiff";
    fs::create_directory(folder);
    kvCloud cloud = sampleCloud();
    // A colour grid gives channel 2 something to write.
    cloud.rgb = cv::Mat(3, 4, CV_8UC3, cv::Scalar(200, 100, 20));
    // '.tiff', whose stem is empty, is accepted and gets '.bmp', while 'scan.tiff.' has an empty
    // last extension and is refused; type 0 still refuses names with no extension.
    const struct {
        const char* name;
        int type;
        int channel;
        int result;
        std::vector<const char*> written;
    } cases[] = {
        {"scan.2024.tiff", 1, 1, 0, {"scan.2024.tiff", "scan.2024.bmp"}},
        {"scan.2024.csv", 2, 1, 0, {"scan.2024.csv", "scan.2024.bmp"}},
        {"scan.2024.tiff", 1, 2, 0, {"scan.2024.tiff", "scan.2024.jpg"}},
        {"scan.2024.csv", 2, 2, 0, {"scan.2024.csv", "scan.2024.jpg"}},
        {"scan.2024.pcd", 3, 1, 0, {"scan.2024.pcd"}},
        {"scan.2024.pcd", 4, 0, 0, {"scan.2024.pcd"}},
        {"scan.2024.ply", 5, 1, 0, {"scan.2024.ply"}},
        {"scan.2024.ply", 6, 0, 0, {"scan.2024.ply"}},
        {"a.b.c.d.tiff", 1, 1, 0, {"a.b.c.d.tiff", "a.b.c.d.bmp"}},
        {".tiff", 1, 1, 0, {".tiff", ".bmp"}},
        {"scan.tiff.csv", 1, 1, -1, {}},
        {"scan.csv.tiff", 2, 1, -1, {}},
        {"scan.pcd.ply", 3, 0, -1, {}},
        {"scan.ply.pcd", 5, 0, -1, {}},
        {"scan.tiff.2024", 1, 0, -1, {}},
        {"scan.tiff.", 1, 0, -1, {}},
        {"scan", 1, 0, -1, {}},
        // Type none checks the name and writes nothing.
        {"scan.2024", 0, 0, 0, {}},
        {"scan", 0, 0, -1, {}},
        {".", 0, 0, -1, {}},
        {"..", 0, 0, -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " type " + std::to_string(c.type) + " channel " +
                     std::to_string(c.channel));
        // Recreating the folder for each case means the listing shows only that case's files.
        fs::remove_all(folder);
        fs::create_directory(folder);
        EXPECT_EQ(write(cloud, (folder / c.name).string(), c.type, c.channel), c.result);
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(folder))
            files.push_back(entry.path().filename().string());
        EXPECT_THAT(files, testing::UnorderedElementsAreArray(
                               std::vector<std::string>(c.written.begin(), c.written.end())));
    }

    // Reading takes the companion of the same name back.
    fs::remove_all(folder);
    fs::create_directory(folder);
    const std::string path = (folder / "scan.2024.tiff").string();
    ASSERT_EQ(write(cloud, path, 1, 1), 0);
    // This decoy, filled with 77, sits beside the file under the stem before the first point; the
    // read must take scan.2024.bmp instead, so back.a matches the original intensities.
    cv::imwrite((folder / "scan.bmp").string(), cv::Mat(3, 4, CV_8U, cv::Scalar(77)));
    kvCloud back;
    ASSERT_EQ(read(path, 1, back, 0.5f, 0.25f, 0, 0, -1.0f, 5.0f, 1), 0);
    EXPECT_TRUE(sameGrid(back.a, cloud.a));
}

// The cases are, in order: equal bounds, a zero xpitch, a negative ypitch, and zmin above zmax.
TEST(TiffCloud, ReadingNeedsPitchesAndARange) {
    temp_dir dir;
    const std::string path = (dir.path() / "scan.tiff").string();
    ASSERT_EQ(write(sampleCloud(), path, 1), 0);
    const struct {
        float xpitch, ypitch, zmin, zmax;
    } cases[] = {{0.5f, 0.5f, 2.0f, 2.0f},
                 {0.0f, 0.5f, 0.0f, 1.0f},
                 {0.5f, -1.0f, 0.0f, 1.0f},
                 {0.5f, 0.5f, 3.0f, 1.0f}};
    for (const auto& c : cases) {
        // The target starts filled, so an empty z and a afterwards show that a refused TIFF read
        // clears them.
        kvCloud back = sampleCloud();
        EXPECT_EQ(read(path, 1, back, c.xpitch, c.ypitch, 0, 0, c.zmin, c.zmax), -1);
        EXPECT_TRUE(back.z.empty());
        EXPECT_TRUE(back.a.empty());
    }
    kvCloud back;
    // A '.tif' name is refused for reading just as it is for writing.
    EXPECT_EQ(read((dir.path() / "scan.tif").string(), 1, back, 1, 1, 0, 0, 0, 1), -1);
}

TEST(TiffCloud, ColourCompanionKeepsTheChannelOrder) {
    temp_dir dir;
    const std::string path = (dir.path() / "scan.tiff").string();
    // A uniform 16 x 16 cloud coloured (200, 100, 20) with alpha 255, built in the constructor's
    // z, r, g, b, a order.
    kvCloud cloud(1.0f, 200, 100, 20, 255, 1.0f, 1.0f, 0.0f, 2.0f, 16, 16, -9999.0f);
    // Channel 2 writes only the JPEG, with no intensity BMP.
    ASSERT_EQ(write(cloud, path, 1, 2), 0);
    EXPECT_FALSE(fs::exists(dir.path() / "scan.bmp"));
    const cv::Mat jpeg = cv::imread((dir.path() / "scan.jpg").string(), cv::IMREAD_UNCHANGED);
    ASSERT_EQ(jpeg.type(), CV_8UC3);

    kvCloud back;
    ASSERT_EQ(read(path, 1, back, 1, 1, 0, 0, 0, 2, 2), 0);
    ASSERT_EQ(back.rgb.size(), cloud.rgb.size());
    // JPEG is lossy, so each channel may differ by up to 2; red staying near 200 in channel 0
    // shows the channel order survives the file.
    const cv::Vec3b colour = back.rgb.at<cv::Vec3b>(8, 8);
    EXPECT_NEAR(colour[0], 200, 2);
    EXPECT_NEAR(colour[1], 100, 2);
    EXPECT_NEAR(colour[2], 20, 2);
}

TEST(CsvCloud, IsATableOpenCvLoadsBack) {
    temp_dir dir;
    const std::string path = (dir.path() / "scan.csv").string();
    const kvCloud cloud = sampleCloud();
    ASSERT_EQ(write(cloud, path, 2, 1), 0);
    EXPECT_TRUE(fs::exists(dir.path() / "scan.bmp"));

    // OpenCV's own CSV loader must read back a table the size of z, with values within 1e-5 of the
    // heights.
    const cv::Ptr<cv::ml::TrainData> table =
        cv::ml::TrainData::loadFromCSV(path, 0, -2, 0, "", ',', '?');
    ASSERT_TRUE(table);
    const cv::Mat samples = table->getTrainSamples();
    EXPECT_EQ(samples.size(), cloud.z.size());
    EXPECT_LT(cv::norm(samples, cloud.z, cv::NORM_INF), 1e-5);

    kvCloud back;
    ASSERT_EQ(read(path, 2, back, 0.5f, 0.25f, 0, 0, 0.0f, 5.0f, 1), 0);
    EXPECT_EQ(back.z.size(), cloud.z.size());
    EXPECT_TRUE(sameGrid(back.a, cloud.a));

    // An empty CSV file is refused.
    std::ofstream(dir.path() / "empty.csv").close();
    EXPECT_EQ(read((dir.path() / "empty.csv").string(), 2, back, 1, 1, 0, 0, 0, 1), -1);
}

template <typename Point>
pcl::PointCloud<Point> loadWithPcl(const std::string& path) {
    pcl::PointCloud<Point> points;
    // Chooses the PCL reader by the last four characters of the path.
    const bool pcd = path.substr(path.size() - 4) == ".pcd";
    const int result =
        pcd ? pcl::PCDReader().read(path, points) : pcl::PLYReader().read(path, points);
    EXPECT_EQ(result, 0) << path;
    return points;
}

TEST(PointCloudFiles, DroppingWritesOnlyValidCellsAtTheirCoordinates) {
    temp_dir dir;
    const kvCloud cloud = sampleCloud();
    const struct {
        int type;
        const char* name;
        const char* dataLine;  // how the file declares its data
    } cases[] = {
        {3, "binary.pcd", "DATA binary"},
        {4, "ascii.pcd", "DATA ascii"},
        {5, "binary.ply", "format binary"},
        {6, "ascii.ply", "format ascii"},
    };
    for (const auto& c : cases) {
        const std::string path = (dir.path() / c.name).string();
        // Organise 1 leaves out invalid and low cells, and channel 1 adds intensity as a point
        // field.
        ASSERT_EQ(write(cloud, path, c.type, 1, 1), 0) << c.name;
        EXPECT_NE(read_file_text(path).find(c.dataLine), std::string::npos) << c.name;

        const auto points = loadWithPcl<pcl::PointXYZI>(path);
        // The 10 kept points form a single row, in row-major order, at x = column * 0.5 and y =
        // row * 0.25; for example, cell (2, 1) lies at (0.5, 0.5).
        ASSERT_EQ(points.size(), 10u) << c.name;
        EXPECT_EQ(points.height, 1u) << c.name;
        std::size_t k = 0;
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 4; ++col) {
                // The test < zmin skips both the -9999 cell and the -0.5 cell.
                if (cloud.z.at<float>(r, col) < cloud.zmin) continue;
                const pcl::PointXYZI& point = points[k++];
                EXPECT_FLOAT_EQ(point.x, col * 0.5f) << c.name;
                EXPECT_FLOAT_EQ(point.y, r * 0.25f) << c.name;
                EXPECT_FLOAT_EQ(point.z, cloud.z.at<float>(r, col)) << c.name;
                EXPECT_EQ(point.intensity, cloud.a.at<std::uint8_t>(r, col)) << c.name;
            }
    }
}

TEST(PointCloudFiles, ACloudWithNoPointLeftIsRefused) {
    temp_dir dir;
    // Every cell is -9999, below zmin 0, so leaving out low cells keeps no point, and each writer
    // must refuse without creating a file.
    const kvCloud allBelow(-9999.0f, 0.1f, 0.1f, 0.0f, 1.0f, 2, 2, -9999.0f);
    const struct {
        const char* name;
        int type;
    } cases[] = {{"b.pcd", 3}, {"a.pcd", 4}, {"b.ply", 5}, {"a.ply", 6}};
    for (const auto& c : cases) {
        const std::string path = (dir.path() / c.name).string();
        EXPECT_EQ(write(allBelow, path, c.type, 0, 1), -1) << c.name;
        EXPECT_FALSE(fs::exists(path)) << c.name;
    }
}

TEST(PointCloudFiles, OrganisedPcdGivesItsOwnSizeAndPitches) {
    temp_dir dir;
    const std::string path = (dir.path() / "grid.pcd").string();
    const kvCloud cloud = sampleCloud();
    // Organise 0 keeps the 3 x 4 shape, so the reader can take the size and the pitches from the
    // file.
    ASSERT_EQ(write(cloud, path, 3, 0, 0), 0);

    kvCloud back;
    // Zero pitches and equal zero bounds ask the reader to derive them: zmin becomes the -9999 of
    // the invalid cell, written as its value, and zmax becomes z(2, 2) = 2.2.
    ASSERT_EQ(read(path, 3, back, 0.0f, 0.0f, 0, 0, 0.0f, 0.0f), 0);
    EXPECT_TRUE(sameGrid(back.z, cloud.z));
    EXPECT_FLOAT_EQ(back.xpitch, 0.5f);
    EXPECT_FLOAT_EQ(back.ypitch, 0.25f);
    EXPECT_EQ(back.zmin, -9999.0f) << "equal bounds are taken from the data";
    EXPECT_FLOAT_EQ(back.zmax, 2.2f);

    pcl::PointCloud<pcl::PointXYZ> points;
    ASSERT_EQ(kvCloudToPointCloud(cloud, points, false, 0), 0);
    points[2].x = 5.0f;  // one step of the first row differs
    // With x going 0, 0.5, 5, 1.5 along the first row, the steps are uneven, so the read fails and
    // both pitches are cleared.
    ASSERT_EQ(pcl::io::savePCDFileBinary((dir.path() / "uneven.pcd").string(), points), 0);
    EXPECT_EQ(read((dir.path() / "uneven.pcd").string(), 3, back, 0, 0, 0, 0, 0, 0), -1);
    EXPECT_EQ(back.xpitch, 0.0f);
    EXPECT_EQ(back.ypitch, 0.0f);
}

TEST(PointCloudFiles, UnorganisedFilesNeedSizeAndPitches) {
    temp_dir dir;
    const std::string pcd = (dir.path() / "drop.pcd").string();
    const std::string ply = (dir.path() / "drop.ply").string();
    const kvCloud cloud = sampleCloud();
    ASSERT_EQ(write(cloud, pcd, 3, 0, 1), 0);
    ASSERT_EQ(write(cloud, ply, 5, 0, 1), 0);

    for (const auto& [path, type] : {std::pair{pcd, 3}, std::pair{ply, 5}}) {
        kvCloud back;
        // An unorganised file needs nonzero pitches and both counts: zero pitches fail, a zero
        // column count fails, and only the full set succeeds.
        EXPECT_EQ(read(path, type, back, 0.0f, 0.0f, 4, 3, 0.0f, 5.0f), -1) << path;
        EXPECT_EQ(read(path, type, back, 0.5f, 0.25f, 0, 3, 0.0f, 5.0f), -1) << path;
        ASSERT_EQ(read(path, type, back, 0.5f, 0.25f, 4, 3, 0.0f, 5.0f), 0) << path;
        EXPECT_EQ(back.z.at<float>(0, 1), -9999.0f) << "dropped cells read as invalid";
        EXPECT_EQ(back.z.at<float>(2, 3), -9999.0f);
        EXPECT_EQ(back.z.at<float>(1, 2), cloud.z.at<float>(1, 2));
        EXPECT_EQ(back.z.at<float>(2, 2), cloud.z.at<float>(2, 2));
    }
}

TEST(PointCloudFiles, PlyReadWithoutColumnsLeavesTheCloudAlone) {
    temp_dir dir;
    const std::string path = (dir.path() / "grid.ply").string();
    ASSERT_EQ(write(sampleCloud(), path, 6, 0, 0), 0);
    kvCloud back = sampleCloud();
    // With no column count the PLY read fails and, unlike the TIFF read, leaves the target's grids
    // as they were.
    EXPECT_EQ(read(path, 6, back, 0.5f, 0.25f, 0, 3, 0.0f, 5.0f), -1);
    EXPECT_FALSE(back.z.empty());
    EXPECT_FALSE(back.a.empty());

    // A vertex count of cols x rows lets the pitches be inferred from the organised cloud.
    ASSERT_EQ(read(path, 6, back, 0.0f, 0.0f, 4, 3, 0.0f, 5.0f), 0);
    EXPECT_TRUE(sameGrid(back.z, sampleCloud().z));
    EXPECT_FLOAT_EQ(back.xpitch, 0.5f);
}

TEST(PointCloudFiles, ColourAndAlphaSurviveAPcdRoundTrip) {
    temp_dir dir;
    const std::string path = (dir.path() / "colour.pcd").string();
    // A 2 x 3 cloud with colour (10, 20, 30) and alpha 40, so rgb and a are both written.
    const kvCloud cloud(1.0f, 10, 20, 30, 40, 1.0f, 1.0f, 0.0f, 2.0f, 2, 3, -9999.0f);
    ASSERT_EQ(write(cloud, path, 3, 2, 0), 0);
    kvCloud back;
    // Channel 2 on reading restores both rgb and a from the PCD fields.
    ASSERT_EQ(read(path, 3, back, 0, 0, 0, 0, 0, 2, 2), 0);
    EXPECT_TRUE(sameGrid(back.rgb, cloud.rgb));
    EXPECT_TRUE(sameGrid(back.a, cloud.a));
}

TEST(ReadCloudChecks, RefusesMissingFilesAndLibraryFailures) {
    temp_dir dir;
    const std::string pcd = (dir.path() / "drop.pcd").string();
    ASSERT_EQ(write(sampleCloud(), pcd, 3, 0, 1), 0);
    kvCloud back;
    // An empty path and a missing file are refused, type 0 reads nothing and returns 0, an unknown
    // type 9 is refused, and PCD content read as PLY fails.
    EXPECT_EQ(read("", 1, back, 1, 1, 0, 0, 0, 1), -1);
    EXPECT_EQ(read((dir.path() / "missing.tiff").string(), 1, back, 1, 1, 0, 0, 0, 1), -1);
    EXPECT_EQ(read(pcd, 0, back, 1, 1, 0, 0, 0, 1), 0);
    EXPECT_EQ(read(pcd, 9, back, 1, 1, 0, 0, 0, 1), -1);
    EXPECT_EQ(read(pcd, 5, back, 1, 1, 4, 3, 0, 1), -1) << "pcd read as ply";

    // A file with no valid header must fail cleanly rather than crash.
    std::ofstream(dir.path() / "garbage.pcd") << "not a point cloud\n";
    EXPECT_EQ(read((dir.path() / "garbage.pcd").string(), 3, back, 1, 1, 4, 3, 0, 1), -1);
}

// Files found by fuzzing whose headers promise more than their data holds: the library copied
// or parsed past its buffers, tried to allocate gigabytes or looped for minutes on them.
TEST(ReadCloudChecks, RefusesFilesWhoseDataIsShorterThanTheirHeader) {
    const std::filesystem::path regressions =
        std::filesystem::path(CORVANE_TESTS_DIR) / "fuzz" / "regressions";
    const struct {
        const char* file;
        const char* extension;
        int type;
    } cases[] = {
        {"read_cloud_pcd_fuzz/short-data-declared-points", ".pcd", 3},
        {"read_cloud_pcd_fuzz/header-data-size-mismatch", ".pcd", 3},
        {"read_cloud_pcd_fuzz/negative-count-huge-point", ".pcd", 3},
        // A second header after an unknown DATA line, which the library reads on.
        {"read_cloud_pcd_fuzz/header-again-after-unknown-data", ".pcd", 3},
        // A header line read by the keyword it starts with ("POINTS\x1624").
        {"read_cloud_pcd_fuzz/keyword-glued-to-its-value", ".pcd", 3},
        {"read_cloud_ply_fuzz/huge-element-count", ".ply", 5},
        {"read_cloud_ply_fuzz/short-vertex-data", ".ply", 5},
    };
    temp_dir dir;
    for (const auto& c : cases) {
        const std::filesystem::path copy =
            dir.path() / (std::filesystem::path(c.file).filename().string() + c.extension);
        // Each copy gets the extension its type needs, since the reader checks the extension
        // against the type.
        std::filesystem::copy_file(regressions / c.file, copy);
        kvCloud back;
        // Pitches of 1 and a 6 x 4 size let the reader get as far as parsing the data, which must
        // then be refused.
        EXPECT_EQ(read(copy.string(), c.type, back, 1, 1, 6, 4, 0, 1), -1) << c.file;
    }
}

}  // namespace

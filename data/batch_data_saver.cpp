/*
 * Picks a writer from the path's last suffix, checks that the requested rows form a full grid,
 * then either writes text itself through TextOutput (row CSV, point text) or builds a kvCloud
 * height map and hands it to writeCloud. holdsGrid is the shared gate, and writers run it only for
 * rows > 0 because it reads row 0 unconditionally. The grid width always comes from row 0, and
 * longer rows are cut to that width. The saver's pitches, z limits and invalid value are used only
 * when point texts or clouds are built.
 */
#include "data/batch_data_saver.h"

#include <algorithm>
#include <iostream>
#include <vector>

#include "corvane/cloud_io.h"
#include "data/text_output.h"

using kv::common::cloudFileType;
using kv::common::cloudOrganizeType;
using kv::common::kvCloud;

namespace {

// Whether the first rows rows form a grid as wide as row 0, with intensities when asked.
bool holdsGrid(const BatchStore& store, int rows, bool withIntensity) {
    // Requires count > 0, since row 0 is read below to fix the width; both the heights and the row
    // infos must reach the last requested row.
    const std::size_t count = static_cast<std::size_t>(rows);
    if (store.heights.size() < count || store.rowInfo.size() < count) return false;
    if (withIntensity && store.intensities.size() < count) return false;
    const std::size_t cols = store.heights[0].size();
    for (std::size_t r = 0; r < count; ++r) {
        // Only shorter rows fail; a row longer than row 0 passes and its extra values are never
        // written.
        if (store.heights[r].size() < cols) return false;
        if (withIntensity && store.intensities[r].size() < cols) return false;
    }
    return true;
}

}  // namespace

BatchDataSaver::BatchDataSaver(float ypitch, float xpitch, float zmax, float zmin, float invalid)
    : ypitch(ypitch), xpitch(xpitch), zmax(zmax), zmin(zmin), invalid(invalid) {}

SaveStatus BatchDataSaver::save(const BatchStore& store, int rows, bool withIntensity,
                                const std::string& chosenPath) const {
    using Writer = SaveStatus (BatchDataSaver::*)(const BatchStore&, int, bool, std::string) const;
    // Built once on the first call. Suffixes are compared whole, so the order of entries does not
    // matter and "csv" never matches "row_csv".
    static const struct {
        const char* suffix;
        Writer writer;
        const char* realName;  // replaces the pseudo extension ".suffix", or null
    } writers[] = {
        {"row_csv", &BatchDataSaver::saveRowCsv, "_row.csv"},
        {"csv", &BatchDataSaver::saveCsv, nullptr},
        {"tiff", &BatchDataSaver::saveTiff, nullptr},
        {"pcd", &BatchDataSaver::savePcd, nullptr},
        {"ascii_pcd", &BatchDataSaver::saveAsciiPcd, "_ascii.pcd"},
        {"ply", &BatchDataSaver::savePly, nullptr},
        {"ascii_ply", &BatchDataSaver::saveAsciiPly, "_ascii.ply"},
        {"txt", &BatchDataSaver::saveTxt, nullptr},
        {"ypitch_txt", &BatchDataSaver::saveYpitchTxt, "_ypitch.txt"},
    };
    // With no point at all the whole path is the suffix, so a bare "row_csv" still picks a writer
    // and, since substr(0, npos) keeps everything, becomes "row_csv_row.csv".
    const std::string::size_type lastPoint = chosenPath.rfind('.');
    const std::string suffix =
        lastPoint == std::string::npos ? chosenPath : chosenPath.substr(lastPoint + 1);
    for (const auto& entry : writers) {
        if (suffix != entry.suffix) continue;
        // Only the file name's own suffix: a folder named like a pseudo extension stays.
        const std::string path =
            entry.realName ? chosenPath.substr(0, lastPoint) + entry.realName : chosenPath;
        // Calls the member writer on this saver; for example "scan.ascii_pcd" has become "scan" +
        // "_ascii.pcd" = "scan_ascii.pcd", while "scan.pcd" is passed unchanged.
        return (this->*entry.writer)(store, rows, withIntensity, path);
    }
    // Nothing is opened or created for an unmatched suffix, including an upper-case one such as
    // "CSV".
    return SaveStatus::unknownFormat;
}

SaveStatus BatchDataSaver::saveRowCsv(const BatchStore& store, int rows, bool,
                                      std::string path) const {
    // The grid check is skipped for zero or negative rows, so the file is still created, empty,
    // without reading row 0.
    if (rows > 0 && !holdsGrid(store, rows, false)) return SaveStatus::failed;
    TextOutput out(path);
    if (!out.isOpen()) return SaveStatus::failed;
    // holdsGrid has made sure every written row holds at least this many heights.
    const std::size_t cols = rows > 0 ? store.heights[0].size() : 0;
    for (int r = 0; r < rows; ++r) {
        const BatchRowInfo& info = store.rowInfo[r];
        out.integer(info.frameNumber);
        out.put(',');
        out.integer(info.encoderValue);
        out.put(',');
        out.integer(info.timeStamp);
        const std::vector<double>& heights = store.heights[r];
        for (std::size_t c = 0; c < cols; ++c) {
            out.put(',');
            // Narrowed to float before formatting, unlike the point texts, which write the double
            // heights.
            out.fixed(static_cast<float>(heights[c]));
        }
        out.put('\n');
    }
    // The status follows close(), so a failure while finishing the file still reports failed.
    return out.close() ? SaveStatus::saved : SaveStatus::failed;
}

SaveStatus BatchDataSaver::saveCsv(const BatchStore& store, int rows, bool withIntensity,
                                   std::string path) const {
    // CSV and TIFF pass organizeGrid, while the PCD and PLY writers below pass
    // organizeDropInvalid; everything else goes through saveCloud.
    return saveCloud(store, rows, withIntensity, path, kv::common::fileCsv,
                     kv::common::organizeGrid);
}

SaveStatus BatchDataSaver::saveTiff(const BatchStore& store, int rows, bool withIntensity,
                                    std::string path) const {
    return saveCloud(store, rows, withIntensity, path, kv::common::fileTiff,
                     kv::common::organizeGrid);
}

SaveStatus BatchDataSaver::savePcd(const BatchStore& store, int rows, bool withIntensity,
                                   std::string path) const {
    return saveCloud(store, rows, withIntensity, path, kv::common::filePcdBinary,
                     kv::common::organizeDropInvalid);
}

SaveStatus BatchDataSaver::saveAsciiPcd(const BatchStore& store, int rows, bool withIntensity,
                                        std::string path) const {
    return saveCloud(store, rows, withIntensity, path, kv::common::filePcdAscii,
                     kv::common::organizeDropInvalid);
}

SaveStatus BatchDataSaver::savePly(const BatchStore& store, int rows, bool withIntensity,
                                   std::string path) const {
    return saveCloud(store, rows, withIntensity, path, kv::common::filePlyBinary,
                     kv::common::organizeDropInvalid);
}

SaveStatus BatchDataSaver::saveAsciiPly(const BatchStore& store, int rows, bool withIntensity,
                                        std::string path) const {
    return saveCloud(store, rows, withIntensity, path, kv::common::filePlyAscii,
                     kv::common::organizeDropInvalid);
}

SaveStatus BatchDataSaver::saveTxt(const BatchStore& store, int rows, bool,
                                   std::string path) const {
    return savePointText(store, rows, path, false);
}

SaveStatus BatchDataSaver::saveYpitchTxt(const BatchStore& store, int rows, bool,
                                         std::string path) const {
    return savePointText(store, rows, path, true);
}

std::shared_ptr<kvCloud> BatchDataSaver::toCloud(const BatchStore& store, int rows) const {
    // Uses the same gate as the writers, but a failure yields a default-constructed empty cloud
    // instead of a status.
    if (rows <= 0 || !holdsGrid(store, rows, false)) return std::make_shared<kvCloud>();
    return std::make_shared<kvCloud>(heightCloud(store, rows, false));
}

SaveStatus BatchDataSaver::saveCloud(const BatchStore& store, int rows, bool withIntensity,
                                     const std::string& path, cloudFileType type,
                                     cloudOrganizeType organize) const {
    // noRows is returned before any file is touched, and a grid failure is also caught before
    // writeCloud can create anything.
    if (rows <= 0) return SaveStatus::noRows;
    // Intensity rows are checked only when they will be written.
    if (!holdsGrid(store, rows, withIntensity)) return SaveStatus::failed;
    const kvCloud cloud = heightCloud(store, rows, withIntensity);
    const kv::common::cloudChannelType channel =
        withIntensity ? kv::common::channelZIntensity : kv::common::channelZ;
    // writeCloud signals success with 0; any other value maps to failed.
    return kv::common::writeCloud(cloud, path, type, channel, organize) == 0 ? SaveStatus::saved
                                                                             : SaveStatus::failed;
}

SaveStatus BatchDataSaver::savePointText(const BatchStore& store, int rows, const std::string& path,
                                         bool withYpitch) const {
    if (rows <= 0) return SaveStatus::noRows;
    if (!holdsGrid(store, rows, false)) return SaveStatus::failed;
    const std::size_t cols = store.heights[0].size();
    // The profile is centred: the single-precision steps are shifted by half the width.
    const float half = xpitch * static_cast<float>(cols) / 2.0f;
    std::vector<double> x(cols);
    for (std::size_t c = 0; c < cols; ++c)
        x[c] = static_cast<double>(xpitch * static_cast<float>(c)) - half;

    TextOutput out(path);
    // Unlike the other writers, this one also reports an unopened file on standard error.
    if (!out.isOpen()) {
        std::cerr << "无法打开目标文件" << std::endl;
        return SaveStatus::failed;
    }
    double y = 0.0;
    // Each row emits cols lines, so the file holds rows × cols lines, and heights are written as
    // doubles.
    for (int r = 0; r < rows; ++r) {
        const std::vector<double>& heights = store.heights[r];
        for (std::size_t c = 0; c < cols; ++c) {
            // The first field is either the accumulated y or the row's encoder value.
            if (withYpitch)
                out.fixed(y);
            else
                out.integer(store.rowInfo[r].encoderValue);
            out.put(',');
            out.fixed(x[c]);
            out.put(',');
            out.fixed(heights[c]);
            out.put('\n');
        }
        // Accumulated by addition, so row r's y is the sum of r steps and can drift slightly from
        // r × ypitch.
        y += ypitch;
    }
    return out.close() ? SaveStatus::saved : SaveStatus::failed;
}

kvCloud BatchDataSaver::heightCloud(const BatchStore& store, int rows, bool withIntensity) const {
    // Callers guarantee rows > 0 and a checked grid, so row 0 gives the width and longer rows are
    // cut to it.
    const int cols = static_cast<int>(store.heights[0].size());
    cv::Mat z(rows, cols, CV_32F);
    cv::Mat a;
    // The intensity matrix is allocated only when asked; otherwise a stays empty and the z-only
    // constructor is used below.
    if (withIntensity) a.create(rows, cols, CV_8U);
    for (int r = 0; r < rows; ++r) {
        float* zRow = z.ptr<float>(r);
        const std::vector<double>& heights = store.heights[r];
        for (int c = 0; c < cols; ++c) zRow[c] = static_cast<float>(heights[c]);
        if (withIntensity) std::copy_n(store.intensities[r].begin(), cols, a.ptr<std::uint8_t>(r));
    }
    // Both constructors carry the saver's pitches, z range and invalid value; they differ only in
    // the 8-bit intensity matrix.
    if (withIntensity) return kvCloud(z, a, xpitch, ypitch, zmin, zmax, invalid);
    return kvCloud(z, xpitch, ypitch, zmin, zmax, invalid);
}

// Writes the first rows of a batch to one file: the program's own row CSV and point texts, or
// a height-map cloud through writeCloud (grid CSV, TIFF, PCD, PLY).
//
// The store handed to a writer must not change while it writes: pass a snapshot, never the
// store that the batch thread is filling. Every row written must hold as many heights as row 0
// (and as many intensities when they are written); a shorter or missing row fails the save.
#pragma once

#include <memory>
#include <string>

#include "corvane/kv_cloud.h"
#include "data/batch_store.h"

enum class SaveStatus {
    saved,
    noRows,         // nothing to write, no file created
    failed,         // the file could not be written, or the rows are not a full grid
    unknownFormat,  // the file name ends in no known suffix; nothing written
};

class BatchDataSaver {
  public:
    BatchDataSaver() = default;
    BatchDataSaver(float ypitch, float xpitch, float zmax, float zmin, float invalid);

    // Chooses the writer by the text after the file name's last point: row_csv, csv, tiff,
    // pcd, ascii_pcd, ply, ascii_ply, txt or ypitch_txt, exact case. The file name's trailing
    // pseudo extension becomes a real one first: ".row_csv" -> "_row.csv", ".ascii_pcd" ->
    // "_ascii.pcd", ".ascii_ply" -> "_ascii.ply", ".ypitch_txt" -> "_ypitch.txt".
    SaveStatus save(const BatchStore& store, int rows, bool withIntensity,
                    const std::string& chosenPath) const;

    // One line per row: frame number, encoder value, time stamp, then every height narrowed
    // to float. Zero rows still create an empty file.
    SaveStatus saveRowCsv(const BatchStore& store, int rows, bool withIntensity,
                          std::string path) const;
    // Height-map clouds; withIntensity adds the intensity channel.
    SaveStatus saveCsv(const BatchStore& store, int rows, bool withIntensity,
                       std::string path) const;
    SaveStatus saveTiff(const BatchStore& store, int rows, bool withIntensity,
                        std::string path) const;
    SaveStatus savePcd(const BatchStore& store, int rows, bool withIntensity,
                       std::string path) const;
    SaveStatus saveAsciiPcd(const BatchStore& store, int rows, bool withIntensity,
                            std::string path) const;
    SaveStatus savePly(const BatchStore& store, int rows, bool withIntensity,
                       std::string path) const;
    SaveStatus saveAsciiPly(const BatchStore& store, int rows, bool withIntensity,
                            std::string path) const;
    // One line per point, "encoder,x,height", x centred on the profile's middle.
    SaveStatus saveTxt(const BatchStore& store, int rows, bool withIntensity,
                       std::string path) const;
    // One line per point, "y,x,height", y growing by ypitch per row from 0.
    SaveStatus saveYpitchTxt(const BatchStore& store, int rows, bool withIntensity,
                             std::string path) const;

    // The heights as a z-only cloud; an empty one for zero rows or rows that are not a grid.
    std::shared_ptr<kv::common::kvCloud> toCloud(const BatchStore& store, int rows) const;

    float ypitch = 0.001f;
    float xpitch = 0.001f;
    float zmax = 0.0f;
    float zmin = 0.0f;
    float invalid = -99999.0f;

  private:
    SaveStatus saveCloud(const BatchStore& store, int rows, bool withIntensity,
                         const std::string& path, kv::common::cloudFileType type,
                         kv::common::cloudOrganizeType organize) const;
    SaveStatus savePointText(const BatchStore& store, int rows, const std::string& path,
                             bool withYpitch) const;
    kv::common::kvCloud heightCloud(const BatchStore& store, int rows, bool withIntensity) const;
};

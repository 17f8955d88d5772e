// Saving the client's batch to a file in the format its suffix names. The worker takes a copy
// of the stored rows from the client and saves the copy, so the batch thread waits only for the
// copy and a batch that starts meanwhile cannot mix into the file.
#pragma once

#include <QString>
#include <atomic>
#include <functional>
#include <memory>

#include "data/batch_data_saver.h"

class LinelaserClient;

// What the saver needs of the sensor, read on the GUI thread before the worker starts.
struct BatchExportParameters {
    float yPitch = 0.0f;
    float xPitch = 0.0f;
    float zMax = 0.0f;
    float zMin = 0.0f;
    float invalid = 0.0f;
};

// The folder of the last export followed by "heightline_mm"; "heightline_mm" alone for a saved
// name without folder.
QString exportStartPath(const QString& lastExport);

// The save dialog does not add the selected filter's suffix: a name without any suffix gets it
// ("scan" with "... (*.pcd)" -> "scan.pcd"). Any other name is kept as chosen.
QString withSelectedSuffix(const QString& chosen, const QString& selectedFilter);

// Rows [0, storedRows) with their row information and, when present, their intensities.
std::unique_ptr<BatchStore> copyStoredBatch(LinelaserClient& client);

// The worker's body: copies the batch, runs `beforeSave` (tests slow the export down there) and
// saves the copy under `fileName` (UTF-8).
SaveStatus exportHeightData(LinelaserClient& client, const QString& fileName,
                            const BatchExportParameters& parameters,
                            const std::function<void()>& beforeSave = {});

// Runs exportHeightData on an export thread of the client. `failed` is set when the save fails,
// the name ends in no suffix the saver writes, or the save throws, then `finished` is set; the
// worker touches nothing else of its caller.
void startHeightExport(LinelaserClient& client, const QString& fileName,
                       const BatchExportParameters& parameters,
                       std::shared_ptr<std::atomic<bool>> finished,
                       std::shared_ptr<std::atomic<bool>> failed,
                       std::function<void()> beforeSave = {});

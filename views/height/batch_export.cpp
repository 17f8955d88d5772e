#include "views/height/batch_export.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtGlobal>
#include <mutex>
#include <vector>

#include "app/client/linelaser_client.h"

QString exportStartPath(const QString& lastExport) {
    const QString name = QStringLiteral("heightline_mm");
    const QFileInfo info(lastExport);
    // A bare file name has "." as its folder; the dialog then starts in the working folder.
    if (lastExport.isEmpty() || info.path() == QStringLiteral(".")) return name;
    return info.absolutePath() + "/" + name;
}

QString withSelectedSuffix(const QString& chosen, const QString& selectedFilter) {
    if (chosen.isEmpty() || !QFileInfo(chosen).suffix().isEmpty()) return chosen;
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("\\(\\*\\.([^)\\s]+)\\)")).match(selectedFilter);
    return match.hasMatch() ? chosen + "." + match.captured(1) : chosen;
}

std::unique_ptr<BatchStore> copyStoredBatch(LinelaserClient& client) {
    auto copy = std::make_unique<BatchStore>();
    // The rows' memory is made before the copy: allocating a full batch takes several times as
    // long as copying it, and the batch thread waits for the lock all that time.
    {
        std::vector<std::size_t> heightSizes, intensitySizes;
        {
            std::lock_guard<std::mutex> lock(client.batchMutex);
            const BatchStore& store = client.batchStore;
            const int rows = qBound(0, store.storedRows, BatchStore::maxRows);
            const bool withIntensity = store.intensityPresent == 1;
            for (int r = 0; r < rows; ++r) {
                heightSizes.push_back(store.heights[r].size());
                intensitySizes.push_back(withIntensity ? store.intensities[r].size() : 0);
            }
        }
        for (std::size_t r = 0; r < heightSizes.size(); ++r) {
            copy->heights[r].resize(heightSizes[r]);
            copy->intensities[r].resize(intensitySizes[r]);
        }
    }
    std::lock_guard<std::mutex> lock(client.batchMutex);
    const BatchStore& store = client.batchStore;
    const int rows = qBound(0, store.storedRows, BatchStore::maxRows);
    const bool withIntensity = store.intensityPresent == 1;
    for (int r = 0; r < rows; ++r) {
        // Within the room made above, assign reuses it.
        copy->heights[r].assign(store.heights[r].begin(), store.heights[r].end());
        copy->rowInfo[r] = store.rowInfo[r];
        if (withIntensity)
            copy->intensities[r].assign(store.intensities[r].begin(), store.intensities[r].end());
        else
            copy->intensities[r].clear();
    }
    copy->storedRows = rows;
    copy->intensityPresent = store.intensityPresent;
    return copy;
}

SaveStatus exportHeightData(LinelaserClient& client, const QString& fileName,
                            const BatchExportParameters& parameters,
                            const std::function<void()>& beforeSave) {
    const std::unique_ptr<const BatchStore> batch = copyStoredBatch(client);
    if (beforeSave) beforeSave();
    const BatchDataSaver saver(parameters.yPitch, parameters.xPitch, parameters.zMax,
                               parameters.zMin, parameters.invalid);
    return saver.save(*batch, batch->storedRows, batch->intensityPresent == 1,
                      QFile::encodeName(fileName).toStdString());
}

void startHeightExport(LinelaserClient& client, const QString& fileName,
                       const BatchExportParameters& parameters,
                       std::shared_ptr<std::atomic<bool>> finished,
                       std::shared_ptr<std::atomic<bool>> failed,
                       std::function<void()> beforeSave) {
    client.startExportThread([&client, fileName, parameters, finished, failed, beforeSave] {
        try {
            if (exportHeightData(client, fileName, parameters, beforeSave) == SaveStatus::failed)
                *failed = true;
        } catch (...) {
            *failed = true;
        }
        *finished = true;
    });
}

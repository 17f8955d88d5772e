#include "views/height/batch_export.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <utility>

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
    BatchRows rows = client.copyBatchRows(0);
    auto copy = std::make_unique<BatchStore>();
    for (int r = 0; r < rows.count(); ++r) {
        copy->heights[r] = std::move(rows.heights[r]);
        copy->intensities[r] = std::move(rows.intensities[r]);
        copy->rowInfo[r] = rows.rowInfo[r];
    }
    copy->storedRows = rows.count();
    copy->intensityPresent = rows.intensityPresent;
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
    // The thread gets a name of its own: a shared one's count would change on both threads, on
    // this one inside Qt, where ThreadSanitizer cannot see that it is atomic.
    client.startExportThread([&client, fileName = QString(fileName.constData(), fileName.size()),
                              parameters, finished, failed, beforeSave] {
        try {
            const SaveStatus status = exportHeightData(client, fileName, parameters, beforeSave);
            // A name the saver has no writer for writes nothing: as good as a failed write.
            if (status == SaveStatus::failed || status == SaveStatus::unknownFormat) *failed = true;
        } catch (...) {
            *failed = true;
        }
        *finished = true;
    });
}

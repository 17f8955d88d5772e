/*
 * Runs a height export from the GUI thread. start asks for a file name, stores it in the settings,
 * shows a wait dialog that cannot be cancelled, and hands the work to startHeightExport together
 * with two shared flags. closeIfFinished is called repeatedly and does nothing until the worker
 * sets the finished flag. Then it deletes the dialog and reports a failed save.
 */
#include "views/height/height_export_control.h"

#include <QCoreApplication>
#include <QFileDialog>

#include "app/client/linelaser_client.h"
#include "app/ini_settings.h"
#include "app/notice_box.h"
#include "app/settings_keys.h"
#include "app/wait_loading_dialog.h"
#include "views/height/batch_export.h"
#include "views/height/batch_presence.h"

namespace {

// Reads pitches, the null Z value and the device's Z limits once, when the export starts, and
// passes them to the worker as one value.
BatchExportParameters readExportParameters(LinelaserClient& client) {
    BatchExportParameters parameters;
    parameters.yPitch = static_cast<float>(client.yPitch());
    parameters.invalid = static_cast<float>(client.zNullValue());
    const DeviceInfo device = client.copyDeviceInfo();
    parameters.xPitch = static_cast<float>(device.xPitch);
    parameters.zMax = static_cast<float>(device.zMax);
    parameters.zMin = static_cast<float>(device.zMin);
    return parameters;
}

}  // namespace

HeightExportControl::HeightExportControl(QWidget* owner, LinelaserClient& client)
    : owner(owner),
      client(client),
      exportFinished(std::make_shared<std::atomic<bool>>(false)),
      exportFailed(std::make_shared<std::atomic<bool>>(false)) {}

// Deletes a dialog still open at destruction; while none is open the pointer is null and the
// delete does nothing.
HeightExportControl::~HeightExportControl() { delete waitDialog; }

void HeightExportControl::start() {
    if (running()) return;
    if (!batchRowsStoredOrTell(client, owner)) return;
    const QString startPath =
        exportStartPath(appSettings()->getString(settings_keys::lastHeightExport));
    QString selectedFilter;
    const QString chosen = QFileDialog::getSaveFileName(
        owner, QCoreApplication::translate("HeightView", "保存高度数据(毫米)"), startPath,
        QCoreApplication::translate(
            "HeightView",
            "csv高度数据(毫米) (*.csv);;csv高度数据带行号(毫米) (*.row_csv);;tiff数据 "
            "(*.tiff);;pcd点云数据 (*.pcd);;ascii_pcd点云数据 (*.ascii_pcd);;ply点云数据 "
            "(*.ply);;ascii_ply点云数据 (*.ascii_ply);;txt点云数据 (*.txt);;txt点云数据-使用点间距 "
            "(*.ypitch_txt)"),
        &selectedFilter);
    // A cancelled dialog returns an empty name: no setting is written and no worker starts.
    if (chosen.isEmpty()) return;
    const QString fileName = withSelectedSuffix(chosen, selectedFilter);
    appSettings()->setValue(settings_keys::lastHeightExport, fileName);

    // The dialog's existence is what running() reports, so it is created before the worker starts.
    waitDialog = new WaitLoadingDialog();
    waitDialog->setCancelEnabled(false);
    waitDialog->show();
    *exportFinished = false;
    *exportFailed = false;
    startHeightExport(client, fileName, readExportParameters(client), exportFinished, exportFailed,
                      beforeSave);
}

void HeightExportControl::closeIfFinished() {
    // A missing dialog or an unfinished worker leaves everything as it is; the finished flag is
    // cleared afterwards so the next export waits again.
    if (!waitDialog || !*exportFinished) return;
    waitDialog->stopWaiting();
    delete waitDialog;
    waitDialog = nullptr;
    *exportFinished = false;
    // Told only after the dialog is gone, so the notice is not hidden behind it.
    if (*exportFailed) showNotice(owner, QCoreApplication::translate("HeightView", "保存失败!"));
}

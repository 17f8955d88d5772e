// The 3D point-cloud window: the client's batch as points or a mesh in a cloud view, with a
// left bar that edits the height range and restores the camera.
#pragma once

#include <QDialog>
#include <QTimer>
#include <memory>

#include "views/3d/d3dy_params.h"

namespace Ui {
class VtkDialog;
}

class CloudPreparation;
class CloudView;
class QCloseEvent;
class WaitLoadingDialog;
struct HeightDisplay;

class VtkDialog : public QDialog {
    Q_OBJECT

  public:
    explicit VtkDialog(QWidget* parent = nullptr);
    ~VtkDialog() override;

    // mode 1 shows points, anything else the mesh; every height is multiplied by zRate.
    void setParams(float xyScale, int mode, const D3dyParams* filter, int zRate);
    // Rebuilds the view from the client's batch on worker threads behind the wait dialog, which
    // shows the progress and can cancel; the window shows itself with the new view. Nothing
    // without stored rows. After a cancel the window stays as it was, and a window never shown
    // closes (signal_close).
    void showCloud(bool resetCamera);
    // A rebuild is under way.
    bool preparing() const;
    // The wait dialog of the running rebuild, null otherwise.
    WaitLoadingDialog* waitDialog() const { return waiting.get(); }
    CloudView* cloudView() const;

  signals:
    // The window is closing; its owner deletes it later, never inside this signal.
    void signal_close();

  private slots:
    void on_pushButton_openfile_clicked();
    void on_pushButton_reset_clicked();
    void on_pushButton_heightset_clicked();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void showPrepared(const HeightDisplay& display);
    // A cancelled or failed rebuild: what was shown stays, a window never shown goes.
    void abandonRebuild();
    void stopWaiting();

    std::unique_ptr<Ui::VtkDialog> ui;
    float xyScale = 0.5f;
    int mode = 0;
    int zRate = 1;
    D3dyParams d3dy;
    CloudPreparation* preparation;
    std::unique_ptr<WaitLoadingDialog> waiting;
    QTimer progressTimer;
    bool resetOnShow = false;
};

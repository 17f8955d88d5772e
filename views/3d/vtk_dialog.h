// The 3D point-cloud window: the client's batch as points or a mesh in a cloud view, with a
// left bar that edits the height range and restores the camera.
#pragma once

#include <QDialog>
#include <memory>

#include "views/3d/d3dy_params.h"

namespace Ui {
class VtkDialog;
}

class CloudView;
class QCloseEvent;

class VtkDialog : public QDialog {
    Q_OBJECT

  public:
    explicit VtkDialog(QWidget* parent = nullptr);
    ~VtkDialog() override;

    // mode 1 shows points, anything else the mesh; every height is multiplied by zRate.
    void setParams(float xyScale, int mode, const D3dyParams* filter, int zRate);
    // Rebuilds the view from the client's batch; nothing without stored rows.
    void showCloud(bool resetCamera);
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
    std::unique_ptr<Ui::VtkDialog> ui;
    float xyScale = 0.5f;
    int mode = 0;
    int zRate = 1;
    D3dyParams d3dy;
};

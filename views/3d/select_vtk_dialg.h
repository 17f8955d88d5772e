// The 3D render-mode dialog: mesh or point cloud, the xy scale, the mesh fineness, the Z
// multiple, and the height-map filter's settings ([d3dy] of settings.ini). The height view runs
// it modal on its stack and reads the public members afterwards, whatever exec() returned.
#pragma once

#include <QButtonGroup>
#include <QDialog>
#include <cstdint>
#include <memory>

#include "views/3d/d3dy_params.h"

namespace Ui {
class select_vtk_dialg;
}

class select_vtk_dialg : public QDialog {
    Q_OBJECT

  public:
    explicit select_vtk_dialg(QWidget* parent = nullptr);
    ~select_vtk_dialg() override;

    // Reads [d3dy] into the block and the controls, then takes the tolerance from the sensor.
    void loadD3dySettings();
    // The height tolerance of the connected sensor's head model.
    void applyModelTolerance();

    std::uint8_t accepted = 0;  // 1 after OK, 0 after Cancel or the window's close button
    float lessRate = 0.0f;      // mesh fineness, as the fineness box shows it
    int mode = 0;               // 0 mesh, 1 point cloud
    float xyScale = 0.5f;       // taken from the current page's box by OK
    float zRate = 1.0f;
    D3dyParams d3dy;

  private slots:
    void on_radioButton_less_clicked(bool checked);
    void on_radioButton_more_clicked(bool checked);
    void on_doubleSpinBox_less_rate_valueChanged(double value);
    void on_pushButton_ok_clicked();
    void on_pushButton_cancel_clicked();
    void on_spinBox_zrate_valueChanged(int value);
    void on_checkBox_d3dy_open_clicked(bool checked);
    void on_pushButton_reset_clicked(bool checked);

  private:
    std::unique_ptr<Ui::select_vtk_dialg> ui;
    QButtonGroup modeButtons;
};

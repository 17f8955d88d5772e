/*
 * Fills the render-mode dialog from settings.ini and the connected sensor, and keeps the public
 * members in step with the controls as the user changes them. On OK, the filter boxes are copied
 * into the d3dy block and written back. The constructor wires the two mode buttons into an
 * exclusive group before loading [d3dy]. The height tolerance box always shows the value derived
 * from the sensor's model, not the stored one. Reset stores the defaults and then reloads, so the
 * boxes show those defaults.
 */
#include "views/3d/select_vtk_dialg.h"

#include "ui_select_vtk_dialg.h"

#include <QIcon>

#include "app/client/linelaser_client.h"
#include "app/ini_settings.h"
#include "views/3d/d3dy_settings.h"
#include "views/3d/model_tolerance.h"

namespace {

// Asked again on every call, so each call sees whichever device is connected at that moment.
DeviceInfo connectedDevice() { return LinelaserClient::instance().copyDeviceInfo(); }

}  // namespace

select_vtk_dialg::select_vtk_dialg(QWidget* parent)
    : QDialog(parent), ui(new Ui::select_vtk_dialg) {
    ui->setupUi(this);
    // The value used is the value shown.
    lessRate = static_cast<float>(ui->doubleSpinBox_less_rate->value());
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    setWindowTitle(tr("D3D渲染模式"));
    setWindowIcon(QIcon(QStringLiteral("res/Img/chart2/3d.png")));
    // Checking the mesh button matches the mode member's initial 0.
    ui->radioButton_less->setChecked(true);
    modeButtons.setExclusive(true);
    modeButtons.addButton(ui->radioButton_less);
    modeButtons.addButton(ui->radioButton_more);
    loadD3dySettings();
}

select_vtk_dialg::~select_vtk_dialg() = default;

void select_vtk_dialg::loadD3dySettings() {
    readD3dySettings(d3dy, *appSettings());
    ui->checkBox_d3dy_open->setChecked(d3dy.open != 0);
    ui->doubleSpinBox_d3dy_win_size->setValue(d3dy.win_size);
    ui->doubleSpinBox_3dy_k->setValue(d3dy.k);
    ui->doubleSpinBox_3dy_remove_r->setValue(d3dy.remove_r);
    ui->doubleSpinBox_3dy_n_outlier->setValue(d3dy.n_outlier);
    ui->doubleSpinBox_3dy_n_interp->setValue(d3dy.n_interp);
    // Runs after the read and before the box is set, so the sensor's tolerance replaces the stored
    // dz in both.
    applyModelTolerance();
    ui->doubleSpinBox_3dy_dz->setValue(d3dy.dz);
}

void select_vtk_dialg::applyModelTolerance() {
    d3dy.dz = modelTolerance(connectedDevice().modelText);
}

void select_vtk_dialg::on_radioButton_less_clicked(bool checked) {
    if (checked) {
        mode = 0;
        lessRate = static_cast<float>(ui->doubleSpinBox_less_rate->value());
    }
    // The page follows the clicked button even when the click leaves it unchecked.
    ui->stackedWidget->setCurrentIndex(0);
}

void select_vtk_dialg::on_radioButton_more_clicked(bool checked) {
    if (checked) mode = 1;
    ui->stackedWidget->setCurrentIndex(1);
}

void select_vtk_dialg::on_doubleSpinBox_less_rate_valueChanged(double value) {
    lessRate = static_cast<float>(value);
}

void select_vtk_dialg::on_pushButton_ok_clicked() {
    accepted = 1;
    // Reads the xy box of the chosen mode's page; the other page's box is ignored.
    xyScale = static_cast<float>(mode == 1 ? ui->doubleSpinBox_more_xyFix->value()
                                           : ui->doubleSpinBox_less_xyFix->value());
    d3dy.win_size = ui->doubleSpinBox_d3dy_win_size->value();
    d3dy.dz = ui->doubleSpinBox_3dy_dz->value();
    d3dy.k = ui->doubleSpinBox_3dy_k->value();
    d3dy.remove_r = ui->doubleSpinBox_3dy_remove_r->value();
    d3dy.n_outlier = ui->doubleSpinBox_3dy_n_outlier->value();
    d3dy.n_interp = ui->doubleSpinBox_3dy_n_interp->value();
    // The slope limit comes from the sensor, not from a control.
    d3dy.slope_limit = connectedDevice().gapSlopeLimit;
    writeD3dySettings(d3dy, *appSettings(), true);
    accept();
}

void select_vtk_dialg::on_pushButton_cancel_clicked() {
    accepted = 0;
    reject();
}

void select_vtk_dialg::on_spinBox_zrate_valueChanged(int value) {
    // Only 1 to 254 are taken; 0 or 255 leaves the previous multiple.
    if (value > 0 && value < 255) zRate = static_cast<float>(value);
}

// OK does not read this checkbox, so only the clicks recorded here reach the written block.
void select_vtk_dialg::on_checkBox_d3dy_open_clicked(bool checked) { d3dy.open = checked ? 1 : 0; }

void select_vtk_dialg::on_pushButton_reset_clicked(bool) {
    d3dy = D3dyParams();
    applyModelTolerance();
    writeD3dySettings(d3dy, *appSettings(), false);
    loadD3dySettings();
}

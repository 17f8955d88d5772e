#include "views/height_range/d3d_set_dialog.h"

#include "ui_d3d_set_dialog.h"

#include <QButtonGroup>
#include <QCloseEvent>

#include "app/client/linelaser_client.h"

D3dSetDialog::D3dSetDialog(QWidget* parent)
    : QDialog(parent), ui(new Ui::D3dSetDialog), priorityGroup(new QButtonGroup(this)) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    setWindowTitle(tr("高度图像显示设定"));
    ui->doubleSpinBox_range_min->setEnabled(false);
    ui->doubleSpinBox_range_max->setEnabled(false);
    // The time-axis rows stay hidden here; their boxes still feed getYRange and the restore.
    ui->groupBox_2->hide();
    ui->radioButton_auto_up->setChecked(true);
    priorityGroup->setExclusive(true);
    priorityGroup->addButton(ui->radioButton_auto_up);
    priorityGroup->addButton(ui->radioButton_auto_down);
    connect(ui->widget_hset, &d3dheight_set::signal_now_range_change, this,
            &D3dSetDialog::showRange);
}

D3dSetDialog::~D3dSetDialog() = default;

void D3dSetDialog::setColorMode(int mode) { ui->widget_hset->set_gradient(mode); }

void D3dSetDialog::setLimits(float min, float max) {
    ui->doubleSpinBox_range_min->setValue(min);
    ui->doubleSpinBox_range_max->setValue(max);
    ui->widget_hset->setLimits(min, max);
    loadHistogram();
}

void D3dSetDialog::setCurrentRange(float min, float max) {
    ui->doubleSpinBox_min->setValue(min);
    ui->doubleSpinBox_max->setValue(max);
    ui->widget_hset->set_markers(min, max);
}

void D3dSetDialog::currentRange(double* min, double* max) {
    *min = ui->doubleSpinBox_min->value();
    *max = ui->doubleSpinBox_max->value();
}

void D3dSetDialog::getYRange(std::uint16_t* ymin, std::uint16_t* ymax) {
    *ymin = static_cast<std::uint16_t>(ui->spinBox_ymin->value());
    *ymax = static_cast<std::uint16_t>(ui->spinBox_ymax->value());
}

void D3dSetDialog::closeEvent(QCloseEvent*) {}

void D3dSetDialog::on_pushButton_ok_clicked() { close(); }

void D3dSetDialog::on_pushButton_cancal_clicked() {
    ui->doubleSpinBox_min->setValue(ui->doubleSpinBox_range_min->value());
    ui->doubleSpinBox_max->setValue(ui->doubleSpinBox_range_max->value());
    LinelaserClient& client = LinelaserClient::instance();
    const HeightDisplayRange range = client.copyHeightRange();
    // The boxes clamp to their 1..15000.
    ui->spinBox_ymin->setValue(range.rowFirst);
    ui->spinBox_ymax->setValue(range.rowLast);
    close();
}

void D3dSetDialog::on_pushButton_height_auto_clicked() { ui->widget_hset->auto_adjust(upFirst); }

void D3dSetDialog::on_radioButton_auto_up_toggled(bool checked) {
    if (checked) upFirst = true;
}

void D3dSetDialog::on_radioButton_auto_down_toggled(bool checked) {
    if (checked) upFirst = false;
}

void D3dSetDialog::showRange(float min, float max) {
    ui->doubleSpinBox_min->setValue(min);
    ui->doubleSpinBox_max->setValue(max);
}

void D3dSetDialog::loadHistogram() {
    LinelaserClient& client = LinelaserClient::instance();
    // Asks the kit, so before any of the client's data mutexes.
    const int width = client.profileWidth();
    const double floor = client.copyDeviceInfo().zMin;  // drops the invalid heights too
    const int rows = client.batchCounts().storedRows;
    // Counted where the rows are stored, a chunk at a time, so that the batch thread waits for
    // one chunk at most. A new batch begun meanwhile ends the pass: the histogram shows the rows
    // counted of the batch it began with, and stays as it was when none were.
    d3dheight_set* histogram = ui->widget_hset;
    bool counted = false;
    client.readBatchRows(0, rows, [&](const BatchStore& store, int first, int end) {
        if (!counted) histogram->clear_histogram();
        histogram->add_heights(store.heights, first, end, width, floor);
        counted = true;
    });
    if (counted) histogram->normalize_histogram();
}

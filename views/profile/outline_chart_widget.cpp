/*
 * Builds the profile panel around the plot widget (ui->widget) and a ShownProfile, which holds the
 * profile last handed to the plot. Refreshes go through ShownProfile: the plot gets its X and Z
 * values only when takeLatest or takeCleared returns true. Export and copy read the same values.
 * Most tool buttons are hidden at construction. The cursor buttons drive the plot's A/B lines, and
 * the plot's line signals come back through the on_widget_ slots as A/B values.
 */
#include "views/profile/outline_chart_widget.h"

#include "ui_outline_chart_widget.h"

#include <QFileDialog>
#include <QMessageBox>

#include "app/client/linelaser_client.h"
#include "app/clipboard_text.h"
#include "views/profile/out_line_chart_area_view.h"
#include "views/profile/out_line_dead_angle_dlg.h"
#include "views/profile/profile_text.h"

// The shown profile is sized to the client's profile width once, at construction.
OutlineChartWidget::OutlineChartWidget(QWidget* parent)
    : QWidget(parent),
      ui(std::make_unique<Ui_OutlineChartWidget>()),
      shown(LinelaserClient::instance().profileWidth()) {
    ui->setupUi(this);
    ui->pushButton_x_zoom_out->hide();
    ui->pushButton_x_zoom_in->hide();
    ui->pushButton_y_zoom_out->hide();
    ui->pushButton_y_zoom_in->hide();

    setToolTips();
    ui->pushButton_full_img->hide();
    ui->pushButton_outline_area->hide();
    ui->pushButton_outline_dead_angle->hide();
    ui->pushButton_show_review->hide();
    ui->pushButton_outline_gray->hide();
    ui->pushButton_select_outline->hide();

    // Hidden as it is made, and never shown: its button stays hidden too.
    new OutLineChartAreaView(this);

    // The reset button goes straight to the plot, which applies its axis limits.
    connect(ui->pushButton_xy_zoom_reset, &QPushButton::clicked, ui->widget,
            &KvOutlineWidget::applyAxisLimits);
    connect(ui->pushButton_full_img, &QPushButton::clicked, this,
            &OutlineChartWidget::signal_FullImgBtn);
    ui->pushButton_abline_both->hide();
}

OutlineChartWidget::~OutlineChartWidget() = default;

void OutlineChartWidget::setToolTips() {
    ui->pushButton_full_img->setToolTip(tr("全副图"));
    ui->pushButton_select_outline->setToolTip(tr("轮廓"));
    ui->pushButton_outline_gray->setToolTip(tr("高度图"));
    ui->pushButton_outline_area->setToolTip(tr("区域图"));
    ui->pushButton_y_zoom_in->setToolTip(tr("Z轴放大"));
    ui->pushButton_y_zoom_out->setToolTip(tr("Z轴缩小"));
    ui->pushButton_x_zoom_in->setToolTip(tr("X轴放大"));
    ui->pushButton_x_zoom_out->setToolTip(tr("X轴缩小"));
    ui->pushButton_xy_zoom_reset->setToolTip(tr("重置XZ轴"));
    ui->pushButton_abline_y->setToolTip(tr("纵光标"));
    ui->pushButton_ABLine->setToolTip(tr("横光标"));
    ui->pushButton_abline_hide->setToolTip(tr("隐藏光标"));
    ui->pushButton_abline_both->setToolTip(tr("选择双光标"));
    ui->pushButton_out_view_data->setToolTip(tr("导出csv,tiff,pcd,ply"));
}

void OutlineChartWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) setToolTips();
    QWidget::changeEvent(event);
}

void OutlineChartWidget::updateOutLine() {
    if (shown.takeLatest(LinelaserClient::instance()))
        ui->widget->setProfileData(shown.xValues(), shown.zValues());
}

void OutlineChartWidget::clearOutLine() {
    if (shown.takeCleared(LinelaserClient::instance()))
        ui->widget->setProfileData(shown.xValues(), shown.zValues());
    // The axes are reset even when takeCleared returns false.
    ui->widget->applyAxisLimits();
}

void OutlineChartWidget::showFullImageButton() { ui->pushButton_full_img->show(); }

void OutlineChartWidget::setViewButtonsHidden(bool hidden) {
    if (!hidden) return;
    ui->pushButton_full_img->hide();
    ui->pushButton_select_outline->hide();
    ui->pushButton_outline_gray->hide();
}

void OutlineChartWidget::slot_ShowOutLine() { updateOutLine(); }

void OutlineChartWidget::on_pushButton_abline_y_clicked() {
    if (!LinelaserClient::instance().isConnected()) return;
    ui->widget->showAbLinesX(false);
    ui->widget->showAbLinesY(false);
    ui->widget->showAbLinesY(true);
}

void OutlineChartWidget::on_pushButton_ABLine_clicked() {
    if (!LinelaserClient::instance().isConnected()) return;
    ui->widget->showAbLinesY(false);
    ui->widget->showAbLinesX(false);
    ui->widget->showAbLinesX(true);
}

void OutlineChartWidget::on_pushButton_abline_hide_clicked() {
    if (!LinelaserClient::instance().isConnected()) return;
    ui->widget->showAbLinesX(false);
    ui->widget->showAbLinesY(false);
}

void OutlineChartWidget::on_pushButton_outline_dead_angle_clicked() {
    // No parent and modal: exec blocks until the dialog closes, and the dialog is destroyed on
    // return.
    OutLineDeadAngleDlg dialog(nullptr);
    dialog.exec();
}

void OutlineChartWidget::on_pushButton_out_view_data_clicked() {
    // The suggested name lies in the working directory; a cancelled dialog returns an empty path,
    // and nothing is written.
    const QString path = QFileDialog::getSaveFileName(this, tr("保存轮廓(毫米)）"),
                                                      QStringLiteral("./outline_mm.csv"),
                                                      tr("轮廓数据(毫米) (*.csv)"));
    if (path.isEmpty()) return;
    // A failed write shows a warning; success gives no message.
    if (!saveProfileCsv(path, shown.xValues(), shown.zValues()))
        QMessageBox::warning(this, tr("提示"), tr("保存失败!"), QMessageBox::Ok);
}

void OutlineChartWidget::on_pushButton_out_view_data_copy_clicked() {
    // The text is converted with the local 8-bit encoding before it is copied.
    copyTextToClipboard(
        profileClipboardText(shown.xValues(), shown.zValues()).toLocal8Bit().toStdString());
}

void OutlineChartWidget::on_widget_lineXSlopeCorrectionLimitChanged(int, float beginX, int,
                                                                    float endX) {
    // The point indices are ignored; only the two X positions become the X cursors' A and B
    // values.
    ui->widget->updateAbValues(KvOutlineWidget::xCursors, beginX, endX);
}

void OutlineChartWidget::on_widget_lineYSlopeCorrectionLimitChanged(float beginY, float endY) {
    ui->widget->updateAbValues(KvOutlineWidget::zCursors, beginY, endY);
}

// The base handler is not called, and the event stays accepted as Qt creates it, so the close goes
// ahead; owners learn of it through signal_close.
void OutlineChartWidget::closeEvent(QCloseEvent*) { emit signal_close(); }

// The batch being measured as a gray height image in the height chart, beside a column of
// buttons: reset, A/B lines, export, height range and 3D. A 250 ms tick converts the rows the
// client stored since the last tick.
#pragma once

#include <QTimer>
#include <QWidget>
#include <memory>

#include "views/height/height_display_image.h"
#include "views/height/height_export_control.h"
#include "views/height/height_image_feed.h"

namespace Ui {
class HeightView;
}

class QPushButton;
class HeightCahrtView;
class VtkDialog;

class HeightView : public QWidget {
    Q_OBJECT

  public:
    explicit HeightView(QWidget* parent = nullptr);
    ~HeightView() override;

    // Takes the X grid of the current profile into the chart.
    void updateProfileX();
    // False pauses the conversion (the settings dialog is running).
    void setActive(bool on);
    // The chart's line count from the batch size, then axes reset and replot.
    void updateBatchLines();
    // A new black image of the batch size (at least 10 lines); clearRows also drops the stored
    // rows. The image is kept when the batch size cannot be read.
    void resetHeightImage(bool clearRows);

    QPushButton* button3d() const;
    HeightCahrtView* chart() const;
    const HeightImageFeed& imageFeed() const { return feed; }
    HeightExportControl& exportControl() { return exporter; }
    // The 3D window kept between clicks of the 3D button; null while none is open.
    VtkDialog* currentCloudWindow() const { return cloudWindow; }

  signals:
    void signal_close();

  public slots:
    void slot_ShowVedio();
    void slot_laser_batch_state(int val);
    void slot_ScroolWidget_X(int i);
    void slot_ScroolWidget_Y(int i);

  private slots:
    void on_pushButton_outcsv_clicked();
    void on_pushButton_height_set_clicked();
    void on_pushButton_3d_clicked();
    void on_pushButton_y_zoom_in_clicked();
    void on_pushButton_y_zoom_out_clicked();
    void on_pushButton_x_zoom_in_clicked();
    void on_pushButton_x_zoom_out_clicked();
    void on_pushButton_xy_zoom_reset_clicked();
    void on_pushButton_ABLine_clicked();
    void on_pushButton_abline_hide_clicked();
    void on_pushButton_abline_both_clicked();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // The form holds no texts of its own (its set-up would also replace the title that the
    // main window gives the sub-window): the tool tips are all there is to translate.
    void setToolTips();

    std::unique_ptr<Ui::HeightView> ui;
    HeightImageFeed feed;
    HeightDisplayImage display;
    QTimer timer;
    HeightExportControl exporter;
    VtkDialog* cloudWindow = nullptr;
    bool active = true;
    bool abLocked = false;
};

// A free-standing dialog around a height chart: a dark header with a "3d" button over the chart
// and a vertical scroll bar beside it. It keeps an image of its own and a 200 ms timer, both
// idle; the height view is what shows scans.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <opencv2/core/mat.hpp>

#include "ui_height_view_dialog.h"

class HeightViewDialog : public QDialog {
    Q_OBJECT

  public:
    explicit HeightViewDialog(QWidget* parent = nullptr);

    // Drops the image and starts counting converted rows from 0 again.
    void resetImage();
    QPushButton* show3dButton() const { return ui.pushButton_show3d; }
    HeightCahrtView* chart() const { return ui.imgwidget; }

  public slots:
    void slot_ShowVedio();

  private:
    Ui_HeightViewDialog ui;
    QPixmap picture;
    cv::Mat image;
    QTimer refreshTimer;
    int convertedRows = 0;
};

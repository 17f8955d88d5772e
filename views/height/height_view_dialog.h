// A free-standing dialog around a height chart: a dark header with a "3d" button over the chart
// and a vertical scroll bar beside it. It keeps an image of its own and a 200 ms timer, both
// idle; the height view is what shows scans.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <memory>
#include <opencv2/core/mat.hpp>

class HeightCahrtView;
class Ui_HeightViewDialog;

class HeightViewDialog : public QDialog {
    Q_OBJECT

  public:
    explicit HeightViewDialog(QWidget* parent = nullptr);
    ~HeightViewDialog() override;

    // Drops the image and starts counting converted rows from 0 again.
    void resetImage();
    QPushButton* show3dButton() const;
    HeightCahrtView* chart() const;

  public slots:
    void slot_ShowVedio();

  private:
    std::unique_ptr<Ui_HeightViewDialog> ui;
    QPixmap picture;
    cv::Mat image;
    QTimer refreshTimer;
    int convertedRows = 0;
};

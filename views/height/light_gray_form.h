// The settings dialog's page that shows the last batch's intensities as a gray image, one row per
// stored profile. It is rebuilt each time its page stack brings it to the front; a zoom or a pan
// into it draws the part in view sharper, as far as one pixel per intensity.
#pragma once

#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "views/height/gray_batch_picture.h"

namespace Ui {
class LightGrayForm;
}

class LightGrayForm : public QWidget {
    Q_OBJECT

  public:
    // The stack's index of this page; the settings dialog places it there.
    static constexpr int pageIndex = 4;

    explicit LightGrayForm(QWidget* parent = nullptr);
    ~LightGrayForm() override;

    // `pages` is the page stack (a QStackedWidget or anything with currentChanged(int)).
    void setHomePage(QWidget* pages);
    // The overview of the last build (see GrayBatchPicture).
    QPixmap image() const { return grayImage; }
    const GrayBatchPicture& picture() const { return gray; }

  public slots:
    void slot_homePage_currentChanged(int val);

  private:
    void updateGrayImage();
    // Draws the part in view from the batch when the overview is too coarse for it.
    void updateDetail();

    std::unique_ptr<Ui::LightGrayForm> ui;
    QPixmap grayImage;
    GrayBatchPicture gray;
    QWidget* homePage = nullptr;
    // Gathers the steps of a wheel turn or a drag into one detail.
    QTimer detailTimer;
};

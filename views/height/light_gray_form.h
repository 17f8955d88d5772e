// The settings dialog's page that shows the last batch's intensities as a gray image, one row per
// stored profile. It is rebuilt each time its page stack brings it to the front.
#pragma once

#include <QPixmap>
#include <QWidget>
#include <memory>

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
    QPixmap image() const { return grayImage; }

  public slots:
    void slot_homePage_currentChanged(int val);

  private:
    void updateGrayImage();

    std::unique_ptr<Ui::LightGrayForm> ui;
    QPixmap grayImage;
    QWidget* homePage = nullptr;
};

#include "views/height/light_gray_form.h"

#include <algorithm>
#include <cstring>
#include <opencv2/core.hpp>

#include "app/client/linelaser_client.h"
#include "ui_light_gray_form.h"
#include "views/height/cv_mat_conversion.h"

LightGrayForm::LightGrayForm(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::LightGrayForm>()) {
    ui->setupUi(this);
}

LightGrayForm::~LightGrayForm() = default;

void LightGrayForm::setHomePage(QWidget* pages) {
    homePage = pages;
    connect(pages, SIGNAL(currentChanged(int)), this, SLOT(slot_homePage_currentChanged(int)));
}

void LightGrayForm::slot_homePage_currentChanged(int val) {
    if (val == pageIndex) updateGrayImage();
}

void LightGrayForm::updateGrayImage() {
    LinelaserClient& client = LinelaserClient::instance();
    const int width = client.profileWidth();
    cv::Mat gray;
    client.readBatchStore([&](const BatchStore& store) {
        const int rows = store.storedRows;
        if (rows <= 2 || width <= 0) return;
        gray = cv::Mat::zeros(rows, width, CV_8UC1);
        for (int r = 0; r < rows; ++r) {
            const std::vector<std::uint8_t>& row = store.intensities[r];
            const std::size_t count = std::min(row.size(), static_cast<std::size_t>(width));
            if (count > 0) std::memcpy(gray.ptr<std::uint8_t>(r), row.data(), count);
        }
    });
    // Fewer than three rows make no useful picture; the label keeps what it shows.
    if (gray.empty()) return;
    grayImage = CVS::cvMatToQPixmap(gray);
    ui->label->setImage(grayImage);
}

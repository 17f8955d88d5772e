#include "views/height/light_gray_form.h"

#include <QtMath>
#include <algorithm>

#include "app/client/linelaser_client.h"
#include "ui_light_gray_form.h"

namespace {

constexpr int detailDelayMs = 40;

}  // namespace

LightGrayForm::LightGrayForm(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::LightGrayForm>()) {
    ui->setupUi(this);
    detailTimer.setSingleShot(true);
    detailTimer.setInterval(detailDelayMs);
    connect(&detailTimer, &QTimer::timeout, this, &LightGrayForm::updateDetail);
    connect(ui->label, &PicLabel::viewChanged, &detailTimer, qOverload<>(&QTimer::start));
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
    // Fewer than three rows make no useful picture, nor does a read that a new batch cut short;
    // the label keeps what it shows.
    if (!gray.rebuild(LinelaserClient::instance(), LinelaserClient::instance().profileWidth()))
        return;
    grayImage = QPixmap::fromImage(gray.overview());
    ui->label->setImage(grayImage, gray.fullSize());
    detailTimer.start();
}

void LightGrayForm::updateDetail() {
    const QRectF visible = ui->label->visibleSource();
    const QSize pixels = ui->label->visibleSourcePixels();
    if (visible.isEmpty() || pixels.isEmpty()) return;
    const QSize full = gray.fullSize();
    const QSize overview = gray.overview().size();
    // The overview is enough while each of its pixels covers a pixel of the label or more.
    if (pixels.height() <= visible.height() * overview.height() / full.height() &&
        pixels.width() <= visible.width() * overview.width() / full.width())
        return;
    // Whole intensities around the part in view, no finer than one pixel each: a zoom past
    // 1:1 shows every intensity as it was stored.
    const QRect cells = visible.toAlignedRect() & QRect(QPoint(0, 0), full);
    const QSize size(
        std::min(cells.width(), qCeil(cells.width() * pixels.width() / visible.width())),
        std::min(cells.height(), qCeil(cells.height() * pixels.height() / visible.height())));
    const QImage detail = gray.detail(LinelaserClient::instance(), QRectF(cells), size);
    if (!detail.isNull()) ui->label->setDetail(QPixmap::fromImage(detail), QRectF(cells));
}

/*
 * Builds the cursor page from its form. Both buttons emit signal_clicked with laserPowerPage, and
 * nothing is read or written.
 */
#include "views/camera/full_view_light_ab_line_setting_widget.h"

#include "ui_full_view_light_ab_line_setting_widget.h"

namespace {

constexpr int laserPowerPage = 4;

}  // namespace

FullViewLightABLineSettingWidget::FullViewLightABLineSettingWidget(QWidget* parent)
    : QWidget(parent), ui(new Ui::FullViewLightABLineSettingWidget) {
    ui->setupUi(this);
    for (QPushButton* button :
         {ui->pushButton_light_setting_cursor_save, ui->pushButton_light_setting_cursor_close})
        connect(button, &QPushButton::clicked, this,
                [this] { emit signal_clicked(laserPowerPage); });
}

FullViewLightABLineSettingWidget::~FullViewLightABLineSettingWidget() = default;

void FullViewLightABLineSettingWidget::changeEvent(QEvent* event) {
    // Applies the form's own texts again on a language change, then passes the event to QWidget.
    if (event->type() == QEvent::LanguageChange) ui->retranslateUi(this);
    QWidget::changeEvent(event);
}

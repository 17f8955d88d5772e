/*
 * Shows the standard profile-processing page. Its only live action is the button that asks the
 * settings dialog for the advanced page.
 */
#include "settings/out_line_setting_widget.h"

#include "ui_out_line_setting_widget.h"

OutLineSettingWidget::OutLineSettingWidget(QWidget* parent)
    : QWidget(parent), ui(new Ui::OutLineSettingWidget) {
    ui->setupUi(this);
    // The page number is carried as advancedPage (5); the dialog's handler picks the page.
    connect(ui->pushButton_to_uutLine_Setting_Advanced, &QPushButton::clicked, this,
            [this] { emit signal_clicked(advancedPage); });
}

OutLineSettingWidget::~OutLineSettingWidget() = default;

void OutLineSettingWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) ui->retranslateUi(this);
    QWidget::changeEvent(event);
}

/*
 * Fills a read-only text box with the maker and a translated version line, after the shared
 * about-window setup.
 */
#include "app/version_dialog.h"

#include "ui_version_dialog.h"

#include "app/about_dialog_window.h"

namespace {

const QString maker = QStringLiteral("Corvane");
const QString version = QStringLiteral(CORVANE_APP_VERSION);

}  // namespace

version_dialog::version_dialog(QWidget* parent) : QDialog(parent), ui(new Ui::version_dialogClass) {
    ui->setupUi(this);
    makeAboutDialogWindow(*this);
    // The text is built only once, at construction, so it does not follow a later language change.
    const QString text = QStringLiteral(" ") + maker + '\n' + tr(" 软件版本 v") + version + '\n';
    ui->plainTextEdit->setPlainText(text);
    ui->plainTextEdit->setReadOnly(true);
}

version_dialog::~version_dialog() = default;

/*
 * Reads qt.md at construction, cuts it at the first NUL byte, decodes it as UTF-8 and shows the
 * part for the current interface language, read-only.
 */
#include "app/qt_dialog.h"

#include "ui_qt_dialog.h"

#include <QFile>
#include <QRegularExpression>

#include "app/about_dialog_window.h"

qt_dialog::qt_dialog(QWidget* parent) : QDialog(parent), ui(new Ui::qt_dialogClass) {
    ui->setupUi(this);
    makeAboutDialogWindow(*this);
    // A missing file shows an empty text without a message.
    QFile file(QStringLiteral("qt.md"));
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QByteArray bytes = file.readAll();
        const int nul = bytes.indexOf('\0');  // the text ends there
        if (nul >= 0) bytes.truncate(nul);
        ui->plainTextEdit->setPlainText(
            qtTextPart(QString::fromUtf8(bytes), InterfaceLanguage::current()));
    }
    ui->plainTextEdit->setReadOnly(true);
    setWindowTitle(tr("关于qt5.12"));
}

qt_dialog::~qt_dialog() = default;

QString qtTextPart(const QString& text, InterfaceLanguage::Language language) {
    static const QRegularExpression rule(QStringLiteral("^---[ \\t]*$"),
                                         QRegularExpression::MultilineOption);
    const QRegularExpressionMatch found = rule.match(text);
    // Only the first "---" line splits the text, and trailing spaces or tabs after it are allowed.
    // Example: "A\n---\nB" gives "B\n" in English and "A\n" otherwise.
    if (!found.hasMatch()) return text;
    const QString part = language == InterfaceLanguage::english ? text.mid(found.capturedEnd())
                                                                : text.left(found.capturedStart());
    return part.trimmed() + QLatin1Char('\n');
}

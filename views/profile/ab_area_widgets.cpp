/*
 * Fills the A/B cursor panel's label rows from a cursor record. The record's kind and horizontal
 * flag pick one of three layouts, and only the X/Z layout uses the fourth row. The last record is
 * kept so that a language change can rebuild the text in the new language.
 */
#include "views/profile/ab_area_widgets.h"

#include "ui_ab_area_widgets.h"

namespace {

// Fixed three decimals, e.g. 1.5 reads "1.500" and -2.25 reads "-2.250".
QString number(double value) { return QString::number(value, 'f', 3); }

// For example, (1.5, -2.25) reads "(1.500, -2.250)".
QString pair(double first, double second) {
    return QStringLiteral("(%1, %2)").arg(number(first), number(second));
}

}  // namespace

ABAreaWidgets::ABAreaWidgets(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui_ABAreaWidgets>()) {
    ui->setupUi(this);
    // Row 4 is left to follow the panel: the X/Z read-out needs it, the others hide it.
    ui->widget_text_1->setVisible(true);
    ui->widget_text_2->setVisible(true);
    ui->widget_text_3->setVisible(true);
}

ABAreaWidgets::~ABAreaWidgets() = default;

void ABAreaWidgets::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // With a record on show, re-running the slot translates the titles again through tr() and
        // rewrites the values. Without one, only the form's own texts are retranslated.
        if (shown) {
            slot_recvabdatas(*shown);
        } else {
            ui->retranslateUi(this);
        }
    }
    QWidget::changeEvent(event);
}

void ABAreaWidgets::slot_recvabdatas(qcustomplot_alline::ABStruct datas) {
    shown = datas;
    const auto setRow = [](QLabel* title, QLabel* value, const QString& titleText,
                           const QString& valueText) {
        title->setText(titleText);
        value->setText(valueText);
    };
    // The X and Z read-outs use three rows, so the fourth row is hidden. Only the X/Z branch shows
    // it again.
    if (datas.kind == 1) {
        ui->widget_text_4->hide();
        setRow(ui->label_t_10, ui->label_t_11, tr("光标A(X)"), number(datas.a));
        setRow(ui->label_t_20, ui->label_t_21, tr("光标B(X)"), number(datas.b));
        // For example, A at 2.000 and B at 5.500 reads 3.500. The Z read-out below subtracts the
        // other way round, A-B.
        setRow(ui->label_t_30, ui->label_t_31, tr("光标B-A"), number(datas.b - datas.a));
    } else if (datas.horizontal) {
        ui->widget_text_4->hide();
        setRow(ui->label_t_10, ui->label_t_11, tr("光标A(Z)"), number(datas.a));
        setRow(ui->label_t_20, ui->label_t_21, tr("光标B(Z)"), number(datas.b));
        setRow(ui->label_t_30, ui->label_t_31, tr("光标A-B"), number(datas.a - datas.b));
    } else {
        ui->widget_text_4->show();
        setRow(ui->label_t_10, ui->label_t_11, tr("光标A(X,Z)"), pair(datas.a, datas.aZ));
        setRow(ui->label_t_20, ui->label_t_21, tr("光标B(X,Z)"), pair(datas.b, datas.bZ));
        setRow(ui->label_t_30, ui->label_t_31, tr("光标A(X)-B(X)"), number(datas.a - datas.b));
        setRow(ui->label_t_40, ui->label_t_41, tr("光标A(Z)-B(Z)"), number(datas.aZ - datas.bZ));
    }
}

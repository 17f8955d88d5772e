#include "views/profile/out_line_dead_angle_dlg.h"

#include "ui_out_line_dead_angle_dlg.h"

#include <QImage>
#include <QPixmap>

namespace {

// Beside the program, read from the working directory; a missing file leaves the label empty.
const char* const illustrationFile = "res/Img/test/deadangle1.png";

}  // namespace

OutLineDeadAngleDlg::OutLineDeadAngleDlg(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui_OutLineDeadAngleDlg>()) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    ui->label_deadangle_img->setPixmap(QPixmap::fromImage(QImage(illustrationFile)));
    ui->label_deadangle_img->setScaledContents(true);
    connect(ui->pushButton_ok, &QPushButton::clicked, this, &QDialog::close);
    connect(ui->pushButton_close, &QPushButton::clicked, this, &QDialog::close);
}

OutLineDeadAngleDlg::~OutLineDeadAngleDlg() = default;

/*
 * Builds a 250-pixel frameless, always-on-top busy dialog: an animation, tip text, a hidden
 * progress bar and a cancel button, placed at fixed positions in a child frame over a white
 * rounded face with a blue drop shadow. The dialog paints that face itself. Both the cancel button
 * and the owner end it through stopWaiting, which emits cancelWaiting and closes with result -1.
 * Its default texts are set again on each language change.
 */
#include "app/wait_loading_dialog.h"

#include "ui_wait_loading_dialog.h"

#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QIcon>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>

WaitLoadingDialog::WaitLoadingDialog(QWidget* parent)
    : QDialog(parent), ui(new Ui::WaitLoadingDialogClass) {
    ui->setupUi(this);
    // Read from the working directory, not the resources; a missing file leaves no icon.
    setWindowIcon(QIcon(QStringLiteral("./res/logo.png")));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // Only the rounded face painted by paintEvent is opaque.
    setAttribute(Qt::WA_TranslucentBackground);

    // The 230-pixel frame sits 10 pixels in from each edge, inside the painted face.
    setFixedSize(250, 250);
    frame = new QFrame(this);
    frame->setGeometry(10, 10, 230, 230);

    // Parented to the dialog; it starts looping at once, scaled to the 120-pixel label.
    movie = new QMovie(QStringLiteral(":/res/load.gif"), QByteArray(), this);
    movie->setScaledSize(QSize(120, 120));
    animationLabel = new QLabel(frame);
    animationLabel->setGeometry(55, 10, 120, 120);
    animationLabel->setScaledContents(true);
    animationLabel->setMovie(movie);
    movie->start();

    tipsLabel = new QLabel(frame);
    tipsLabel->setObjectName(QStringLiteral("tips"));
    tipsLabel->setGeometry(5, 130, 220, 40);
    tipsLabel->setAlignment(Qt::AlignCenter);
    tipsLabel->setStyleSheet(QStringLiteral(
        "QLabel#tips{font-family:\"Microsoft YaHei\";font-size:15px;color:#333333;}"));

    progressBar = new QProgressBar(frame);
    progressBar->setObjectName(QStringLiteral("progress"));
    progressBar->setGeometry(25, 168, 180, 6);
    progressBar->setRange(0, 100);
    progressBar->setTextVisible(false);
    progressBar->setStyleSheet(QStringLiteral(
        "QProgressBar#progress{background-color:#edeef6;border:none;border-radius:3px;}"
        "QProgressBar#progress::chunk{background-color:#2065a5;border-radius:3px;}"));
    progressBar->hide();

    cancelButton = new QPushButton(frame);
    cancelButton->setObjectName(QStringLiteral("cancelBtn"));
    cancelButton->setGeometry(25, 180, 180, 35);
    cancelButton->setEnabled(true);
    setTexts();
    cancelButton->setStyleSheet(
        QStringLiteral("QPushButton#cancelBtn{background-color:#edeef6;border-radius:4px;"
                       "font-family:\"Microsoft YaHei\";font-size:14px;color:#333333;}"
                       "QPushButton#cancelBtn:hover{background:#dcdeea;}"));
    connect(cancelButton, &QPushButton::clicked, this, &WaitLoadingDialog::cancelBtnClicked);

    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setOffset(0, 0);
    shadow->setColor(QColor(32, 101, 165, 255));
    shadow->setBlurRadius(10);
    setGraphicsEffect(shadow);
}

// The widgets and the movie are children of the dialog; Qt deletes them.
WaitLoadingDialog::~WaitLoadingDialog() = default;

// Runs from the constructor and again on each language change.
void WaitLoadingDialog::setTexts() {
    tipsLabel->setText(tr("加载中,请稍候..."));
    cancelButton->setText(tr("取消等待"));
}

// A panel may keep its wait dialog across a change of the language.
void WaitLoadingDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) setTexts();
    QDialog::changeEvent(event);
}

// Any tip set here is replaced by the default text at the next language change.
void WaitLoadingDialog::setTips(QString text) { tipsLabel->setText(text); }

void WaitLoadingDialog::setCancelEnabled(bool enabled) { cancelButton->setEnabled(enabled); }

// Once shown, the bar stays visible for the dialog's life.
void WaitLoadingDialog::setProgress(int percent) {
    progressBar->setValue(percent);
    progressBar->show();
}

void WaitLoadingDialog::centreOn(QWidget* target) {
    if (!target) return;
    // Integer division truncates toward zero, also for a target narrower than the dialog.
    move(target->x() + (target->width() - width()) / 2,
         target->y() + (target->height() - height()) / 2);
}

// cancelWaiting is emitted whether the user cancels or the owner ends the job; exec then returns
// -1.
void WaitLoadingDialog::stopWaiting() {
    emit cancelWaiting();
    done(-1);
}

void WaitLoadingDialog::cancelBtnClicked() { stopWaiting(); }

void WaitLoadingDialog::paintEvent(QPaintEvent* event) {
    {
        // The painter's scope ends before the base paint runs, so two painters are never active on
        // the dialog at once.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::white);
        painter.setPen(Qt::transparent);
        // The margin left around the face is where the drop shadow glows.
        QRect face = rect();
        // On a 250 by 250 rect, setLeft(9) leaves a width of 241, and setWidth(232) ends the face
        // at 240. The face spans 9 to 240 each way, around the frame's 10 to 239.
        face.setLeft(9);
        face.setTop(9);
        face.setWidth(face.width() - 9);
        face.setHeight(face.height() - 9);
        painter.drawRoundedRect(face, 8, 8, Qt::AbsoluteSize);
    }
    QDialog::paintEvent(event);
}

// The busy indicator shown over a window while a worker thread does a long job. It neither does
// nor cancels the job: its owner shows it and closes it when the job reports its end.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class WaitLoadingDialogClass;
}

class QFrame;
class QLabel;
class QMovie;
class QProgressBar;
class QPushButton;

class WaitLoadingDialog : public QDialog {
    Q_OBJECT

  public:
    explicit WaitLoadingDialog(QWidget* parent = nullptr);
    ~WaitLoadingDialog() override;

    void setTips(QString text);
    void setCancelEnabled(bool enabled);
    // Shows how far the job has come, 0 to 100, under the tips; hidden until first called.
    void setProgress(int percent);
    // Centres the dialog on the target's geometry (its position in its parent, or on the screen
    // for a window); a null target leaves the dialog where it is.
    void centreOn(QWidget* target);
    // Called by the owner when the job has ended.
    void stopWaiting();

  signals:
    void cancelWaiting();

  public slots:
    void cancelBtnClicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void setTexts();

    QFrame* frame;
    QLabel* animationLabel;
    QMovie* movie;
    QLabel* tipsLabel;
    QProgressBar* progressBar;
    QPushButton* cancelButton;
    std::unique_ptr<Ui::WaitLoadingDialogClass> ui;
};

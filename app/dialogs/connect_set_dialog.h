// The dialog in which the user types the sensor's address and port, connects and disconnects.
// An attempt runs on a thread of its own behind the wait dialog; the dialog's timer picks up
// its outcome, also while the dialog is hidden.
#pragma once

#include <QDialog>
#include <QTimer>
#include <memory>

#include "app/client/linelaser_client.h"
#include "app/dialogs/connect_attempt.h"

namespace Ui {
class ConnectSetDialog;
}

class WaitLoadingDialog;

class ConnectSetDialog : public QDialog {
    Q_OBJECT

  public:
    explicit ConnectSetDialog(QWidget* parent,
                              LinelaserClient& client = LinelaserClient::instance());
    ~ConnectSetDialog() override;

    // "连接" disabled, "断开" enabled and the table locked while connected; the reverse else.
    void setButtonState(bool connected);

  public slots:
    void on_pushButton_open_clicked();
    void on_pushButton_disconn_clicked();
    void slot_OnTimmerTask();

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void setButtons(bool connected);
    void setUpAddressTable();
    void setHeaderTexts();
    void showFailure(ConnectState state);

    std::unique_ptr<Ui::ConnectSetDialog> ui;
    std::unique_ptr<WaitLoadingDialog> waitDialog;  // of the running attempt
    LinelaserClient& client;
    ConnectAttempt attempt;
    QTimer* timer;  // "outcomeTimer"
};

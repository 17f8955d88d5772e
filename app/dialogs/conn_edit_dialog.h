// The dialog that shows and changes the network address, mask and gateway stored in the
// connected sensor. A change takes effect when the sensor restarts, which "修改" asks for.
#pragma once

#include <QDialog>
#include <QTimer>
#include <memory>

#include "app/client/linelaser_client.h"

namespace Ui {
class ConnEditDialog;
}

class QLineEdit;

class ConnEditDialog : public QDialog {
    Q_OBJECT

  public:
    // Reads the sensor's values at once; the factory defaults stay where a read fails.
    explicit ConnEditDialog(QWidget* parent,
                            LinelaserClient& client = LinelaserClient::instance());
    ~ConnEditDialog() override;

  public slots:
    // Writes address, mask and gateway, then restarts the sensor; nothing unless all three
    // fields hold a complete address.
    void on_pushButton_edit_clicked();
    void on_pushButton_refresh_clicked();
    void slot_OnTimmerTask();

  private:
    std::unique_ptr<Ui::ConnEditDialog> ui;
    QTimer timer;  // kept with its slot for the main window's sake; never started
    LinelaserClient& client;
};

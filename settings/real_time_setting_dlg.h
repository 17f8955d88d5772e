// The real-time settings editor "实时设定编辑". It deletes itself when closed and tells its owner
// so: the owner's pointer to it is nulled through the owner slot and signal_changeProce fires.
#pragma once

#include <QDialog>

class QCloseEvent;

class RealTimeSettingDlg : public QDialog {
    Q_OBJECT

  public:
    explicit RealTimeSettingDlg(QWidget* parent = nullptr);

    // Address of the owner's pointer to this dialog, set by the owner after construction.
    RealTimeSettingDlg** ownerSlot = nullptr;

  signals:
    void signal_changeProce(bool ischange);
    // Batch mode switched on (true) or off by the trigger page.
    void signal_trigger_batch_real(bool val);

  public slots:
    // A new profile (0), camera image (1) or batch (2) arrived at the client.
    void slot_recv_type_datas(int val);

  protected:
    void closeEvent(QCloseEvent* event) override;
    // Escape and accept/reject close without a close event but still delete the dialog.
    void done(int result) override;

  private:
    void reportClosed();

    bool changed = false;
    bool closeReported = false;
};

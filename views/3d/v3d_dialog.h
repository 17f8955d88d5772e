// The 3D profile dialog: the OpenGL profile view beside a column of buttons that turn it about
// X and Z, reset it, and edit the height range of the view with the height range dialog.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class V3DDialog;
}

class V3DDialog : public QDialog {
    Q_OBJECT

  public:
    explicit V3DDialog(QWidget* parent = nullptr);
    ~V3DDialog() override;

  signals:
    void signal_close();

  public slots:
    void on_pushButton_xy_zoom_reset_clicked();
    void on_pushButton_x_rotate_clicked();
    void on_pushButton_x_rotateBak_clicked();
    void on_pushButton_z_rotateBak_clicked();
    void on_pushButton_z_rotate_clicked();
    void on_pushButton_settings_clicked();
    // The start of a new recording empties the view; its end refreshes it.
    void slot_recvSizeEnd(bool isbeg);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    std::unique_ptr<Ui::V3DDialog> ui;
};

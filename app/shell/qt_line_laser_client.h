// The application's main window: connection and measurement buttons, the profile and height
// MDI sub-windows, the real-time settings dialog, the status bar and the interface language.
// It reaches the sensor only through the client singleton.
#pragma once

#include <QByteArray>
#include <QMainWindow>
#include <QPointer>
#include <memory>

#include "app/dialogs/connect_set_dialog.h"
#include "app/mdi_sub_manage.h"

class Ui_QtLineLaserClientClass;
class HeightView;
class OutlineChartWidget;
class QTimer;
class QTranslator;
class RealTimeSettingDlg;
class V3DDialog;

class QtLineLaserClient : public QMainWindow {
    Q_OBJECT

  public:
    explicit QtLineLaserClient(QWidget* parent = nullptr);
    ~QtLineLaserClient() override;

  public slots:
    void slot_ChangeChinese();
    void slot_ChangeEnglish();
    void slot_OnTimmerTask();
    void slot_actiontcpset();
    void on_actionconnedit_triggered();
    void on_pushButton_start_clicked();
    void on_pushButton_end_clicked();
    void on_pushButton_nowset_clicked();
    void on_pushButton_view_outline_clicked();
    void on_pushButton_view_height_clicked();
    void on_pushButton_view_3d_clicked();
    void on_pushButton_view_math_clicked();
    void on_comboBox_selectno_currentIndexChanged(int index);
    void slot_sendCmdError(QByteArray onedata);
    void slot_recvSizeEnd(bool isebg);
    void on_actionaboutqt_triggered();
    void on_actionaboutkv_triggered();
    void on_action_close_triggered();
    void slot_laser_conn();
    void slot_tcpdisconnected();
    void slot_trigger_batch(bool val);
    void slot_recv_type_datas(int val);
    void slot_laser_batch_state(int val);

  public:
    void setMeasureIdle(bool stop);
    void setMeasureBusy();
    void showOutlineWindow();
    void showHeightWindow();
    void openDefaultViews();
    void onSettingDialogClosed();
    void show3dWindow();

    // Read by tests and by the dialogs the window opens. The windows it opens are null once they
    // are gone; the settings dialog already once it closes.
    std::unique_ptr<Ui_QtLineLaserClientClass> ui;
    QPointer<RealTimeSettingDlg> settingDialog;
    QTranslator* translator = nullptr;
    QTimer* statusTimer = nullptr;
    QPointer<V3DDialog> v3dDialog;
    ConnectSetDialog connectDialog;
    QPointer<OutlineChartWidget> profileView;
    QPointer<HeightView> heightView;
    QMdiSubManage mdiManage;

  private:
    void initConfig();
    void initUiState();
    void connectSignals();
    void changeLanguage(const char* logLine, const QString& file, int index);
    void notice(const char* text);
};

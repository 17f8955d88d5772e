// The application's main window: connection and measurement buttons, the profile and height
// MDI sub-windows, the real-time settings dialog, the status bar and the interface language.
// It reaches the sensor only through the client singleton.
#pragma once

#include <QByteArray>
#include <QMainWindow>
#include <QPointer>
#include <map>
#include <memory>

#include "app/dialogs/connect_set_dialog.h"
#include "app/interface_language.h"
#include "app/mdi_sub_manage.h"

class Ui_QtLineLaserClientClass;
class HeightView;
class OutlineChartWidget;
class QLabel;
class QMdiSubWindow;
class QTimer;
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
    InterfaceLanguage language;
    QTimer* statusTimer = nullptr;
    QPointer<V3DDialog> v3dDialog;
    ConnectSetDialog connectDialog;
    QPointer<OutlineChartWidget> profileView;
    QPointer<HeightView> heightView;
    QMdiSubManage mdiManage;

  protected:
    void changeEvent(QEvent* event) override;

  private:
    // A status label's text as the window wrote it: untranslated, with its argument.
    struct StatusText {
        const char* source;
        QString argument;
    };

    void initConfig();
    void initUiState();
    void connectSignals();
    void changeLanguage(const char* logLine, InterfaceLanguage::Language chosen);
    // The form's texts in the current language; what the window wrote stays, translated again.
    void retranslate();
    void setStatusText(QLabel* label, const char* source, const QString& argument = {});
    // A status label keeps the form's width and grows where its text needs more.
    void showStatus(QLabel* label, const QString& text);
    void fitStatusLabel(QLabel* label);
    void notice(const char* text);
    // Back to normal size, so that a window placed in a half of the area takes that half.
    void restoreBeforeArranging(QMdiSubWindow* window);

    std::map<QLabel*, StatusText> statusTexts;
    std::map<QLabel*, int> statusFormWidths;
};

// The real-time settings editor "实时设定编辑": a row of menus chooses a task, the left stack shows
// what the sensor delivers for it and the right stack edits it. It deletes itself when closed
// and tells its owner so: the owner's pointer to it is nulled through the owner slot and
// signal_changeProce fires, after which the owner restarts acquisition.
#pragma once

#include <QDialog>
#include <QString>
#include <QTimer>
#include <memory>

#include "settings/supper_settings_dialog.h"

class QCloseEvent;
class QKeyEvent;
class Ui_RealTimeSettingDlg;

class RealTimeSettingDlg : public QDialog {
    Q_OBJECT

  public:
    // Menu numbers of switchMenu; no control asks for menu 2.
    enum Menu {
        triggerMenu = 0,
        cameraMenu = 1,
        profileMenu = 3,
        tiltMenu = 4,
        heightMenu = 5,
        ioMenu = 6
    };
    // Views of the left stack and pages of the right stack that the dialog itself brings up.
    enum LeftView {
        triggerView = 0,
        cameraView = 1,
        profileView = 2,
        batchView = 3,
        ioView = 5,
        correctionChartView = 6
    };
    enum RightPage {
        triggerPage = 0,
        imagingPage = 1,
        profilePage = 2,
        maskPage = 3,
        laserPage = 4,
        advancedProfilePage = 5,
        cursorPage = 6,
        correctionPage = 7
    };

    explicit RealTimeSettingDlg(QWidget* parent = nullptr);
    ~RealTimeSettingDlg() override;

  signals:
    // The dialog is closing; true when it ended by saving to the controller.
    void signal_changeProce(bool ischange);
    // Batch mode reported on (true) or off by the trigger page.
    void signal_trigger_batch_real(bool val);

  public slots:
    void slot_ShowOutLineSet();
    void slot_OnShowStackedWidget(int i);
    // The status line, from the kit's register image.
    void slot_OnTimmerTask();
    void on_pushButton_cameratTiggerSet_clicked();
    void on_pushButton_cameratSet_clicked();
    void on_pushButton_outline_set_clicked();
    void on_pushButton_io_set_clicked();
    void on_stackedWidget_left_currentChanged(int index);
    // The raw register dialog, beside this one and not modal.
    void on_pushButton_supper_settings_clicked();
    // The client declares this signal but never emits it.
    void slot_recv_regkey(int reg, int val);
    void slot_trigger_batch(bool val);
    // A new profile (0), camera image (1) or batch (2) arrived: only the view in front redraws.
    void slot_recv_type_datas(int val);

  protected:
    // Enter and Return neither press a button nor end the dialog; Escape closes it.
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    // accept() and reject() end the dialog without a close event but through the same handling.
    void done(int result) override;

  private:
    void initPages();
    void initConnections();
    void initWindow();
    // Stops acquisition, switches the sensor's mode, loads the menu's pages and starts the
    // thread that feeds the view in front.
    void switchMenu(int menu);
    void showLeftPage(int index);
    void showRightPage(int index);
    void showRightTitle(int index);
    void showPreviousRightPage();
    // Profile (1) or camera-image (0) mode, left alone in batch mode or when the batch state
    // cannot be read.
    bool setProfileMode(int profile);
    void startBatch();
    void saveAndClose();
    void cancelAndClose();
    // Stops acquisition and waits on a worker that, with `save`, has the controller store its
    // settings; a failed save is reported before the dialog goes.
    void runCloseWorker(bool save);
    // The correction form switches tilt correction off while it measures: leaving it on the
    // correction page switches it back on.
    void restoreTiltCorrection();
    // Every way out leaves the correction page once.
    void leaveCorrectionPageOnExit();
    void reportClosed();

    QString statusText;
    std::unique_ptr<Ui_RealTimeSettingDlg> ui;
    int previousRightPage = 0;
    QTimer statusTimer;
    bool saved = false;
    SupperSettingsDialog supperSettingsDialog;
    bool correctionLeftOnExit = false;
    bool closeReported = false;
};

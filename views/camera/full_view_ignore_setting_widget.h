// The mask areas panel: lists the sensor's mask shapes, adds a rectangle dragged on the camera
// image, removes the selected shape, sends the whole list after each change, and asks the
// sensor to keep its list permanently or to restore it.
//
// The send runs on the GUI thread; the read, the permanent save and the restore on detached
// workers. Workers never touch the panel: they post their result (a read with its own list)
// into a queue that the panel's 200 ms timer reads, and the panel adopts a read list there.
#pragma once

#include <QTimer>
#include <QWidget>
#include <memory>
#include <vector>

#include "views/camera/mask_area_message.h"
#include "views/camera/shape_record.h"

class QTableWidgetItem;
class WaitLoadingDialog;
class Ui_FullViewIgnoreSettingWidget;

class FullViewIgnoreSettingWidget : public QWidget {
    Q_OBJECT

  public:
    static constexpr int rowCount = 14;

    explicit FullViewIgnoreSettingWidget(QWidget* parent = nullptr);
    // Disowns the queue; a worker still running finishes without the panel.
    ~FullViewIgnoreSettingWidget() override;

    // Reads the sensor's list on a worker; the table shows it once the timer has handled it.
    void refreshIgnoreAreas();
    // The wait dialog is centred on this widget (the settings dialog sets itself).
    void setCentringWidget(QWidget* widget);

    const std::vector<ShapeRecord>& shapes() const { return shapeList; }
    WaitLoadingDialog& waitDialog() const { return *waitLoading; }
    // The queue the workers post into, shared: whoever holds it sees what a worker posts
    // after the panel has gone.
    MaskAreaQueue messageQueue() const { return messages; }

  signals:
    void signal_clicked(int btnid);
    // Drives the camera image's rectangle: (0, 0, 0, 0) arms a new drag, x and x1 negative
    // disarm it, other corners show a stored shape.
    void signal_add_Polygon(int x, int y, int x1, int y1);

  public slots:
    void on_pushButton_add_Polygon_clicked();
    void on_pushButton_add_Polygon_end_clicked();
    void on_pushButton_6_clicked();
    void slot_OnTimmerTask();
    void slot_add_rect_end(int x, int y, int x1, int y1);
    void on_tableView_ignore_itemClicked(QTableWidgetItem* item);
    void saveIgnoreAreasPermanently();
    void restoreIgnoreAreas();

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void setHeaderTexts();
    void showAddHint();
    // Column 0: each listed shape's kind.
    void showShapeKinds();
    void endAddMode();
    void sendIgnoreAreas();
    void refreshTable();
    void showWaiting();
    void closeWaiting();
    // Sends sub-command 3 (keep) or 2 (restore) on a worker.
    void startBlockCommand(int sub);
    void setEditingEnabled(bool enabled);
    void handle(MaskAreaMessage& message);
    void showFailure();

    std::unique_ptr<Ui_FullViewIgnoreSettingWidget> ui;
    std::vector<ShapeRecord> shapeList;
    std::unique_ptr<WaitLoadingDialog> waitLoading;
    QWidget* centringWidget;
    QTimer* messageTimer;
    MaskAreaQueue messages;
    int sendPause = 0;
    // After a failed read the list may not be the sensor's: no edit may send it.
    bool listTrusted = true;
};

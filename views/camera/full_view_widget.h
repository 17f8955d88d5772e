// The camera image page: the sensor's raw camera image with its peak line in a zoomable view,
// beside a column of tool buttons; it starts the camera image dump. Page 1 of its stack holds
// a profile panel that only returns to the image.
#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>
#include <memory>

class ImgGraphicsView;
class Ui_FullViewWidget;

class FullViewWidget : public QWidget {
    Q_OBJECT

  public:
    explicit FullViewWidget(QWidget* parent = nullptr);
    ~FullViewWidget() override;

    // Shows the client's latest camera image (columns 8 to 2039) and, when a dump was
    // requested, writes it from the whole image.
    void updateImage();
    // A black image of the current Z range's rows with no peaks, shown at once.
    void resetImage();
    ImgGraphicsView* graphicsView() const;

  public slots:
    void OnTimmerUpdate();
    // No image is written: the chosen name is dropped.
    void OnSaveImgEvent();
    void OnStartEvent();
    void OnEndEvent();
    void slot_leftpage_currentChanged(int index);
    void on_pushButton_zoom_in_clicked();
    void on_pushButton_zoom_out_clicked();
    // x and x1 both negative disarm the rectangle drag; anything else sets its corners and
    // arms it.
    void slots_add_Polygon(int x, int y, int x1, int y1);
    void slot_recv_regkey(int reg, int val);
    // Asks for the dump's file; the next image shown is written there.
    void on_pushButton_outimg_clicked();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    std::unique_ptr<Ui_FullViewWidget> ui;
    QTimer* refreshTimer;
    bool dumpRequested = false;
    QString dumpPath;
};

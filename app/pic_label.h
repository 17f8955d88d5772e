// A label that shows one picture fitted into it, zoomed by the wheel, panned by dragging and reset
// by a double click. The image may be handed over while a paint runs: a mutex keeps them apart.
#pragma once

#include <QLabel>
#include <QPixmap>
#include <QPoint>
#include <mutex>

class PicLabel : public QLabel {
    Q_OBJECT

  public:
    explicit PicLabel(QWidget* parent);

    // Ignores a null pixmap and one 9 pixels wide or narrower; keeps the current zoom and pan.
    void setImage(QPixmap pixmap);
    void resetView();
    void clearImage();
    QPoint mousePosition() const { return mousePos; }
    double zoomScale() const { return scale; }
    QPoint panOffset() const { return QPoint(offsetX, offsetY); }

  public slots:
    void OnZoomInImage();
    void OnZoomOutImage();
    void OnPresetImage();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QPixmap image;
    double scale = 1.0;
    int offsetX = 0;
    int offsetY = 0;
    bool dragging = false;
    bool wheelZoomEnabled = true;
    QPoint pressPos;
    QPoint mousePos;
    std::mutex imageMutex;
};

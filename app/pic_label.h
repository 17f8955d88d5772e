// A label that shows one picture fitted into it, zoomed by the wheel, panned by dragging and reset
// by a double click. The image may be handed over while a paint runs: a mutex keeps them apart.
//
// The picture may stand for a larger image (an overview of it); then the owner can hand a
// sharper picture of the part in view whenever the view changes.
#pragma once

#include <QLabel>
#include <QPixmap>
#include <QPoint>
#include <QRectF>
#include <QSize>
#include <mutex>

class PicLabel : public QLabel {
    Q_OBJECT

  public:
    explicit PicLabel(QWidget* parent);

    // Ignores a null pixmap and one 9 pixels wide or narrower; keeps the current zoom and pan.
    // The label lays out an image of fullSize pixels (by default the pixmap's own size) and
    // draws the pixmap over all of it.
    void setImage(QPixmap pixmap, QSize fullSize = QSize());
    // A picture of the part `source` (in the full image's pixels) drawn over that part, until
    // the next image, zoom or pan.
    void setDetail(QPixmap detail, QRectF source);
    // The part of the full image in view, in its pixels (empty without an image), and the
    // label's pixels it covers.
    QRectF visibleSource() const;
    QSize visibleSourcePixels() const;
    void resetView();
    void clearImage();
    QPoint mousePosition() const { return mousePos; }
    double zoomScale() const { return scale; }
    QPoint panOffset() const { return QPoint(offsetX, offsetY); }

  signals:
    // The zoom, the pan or the size changed: a detail no longer fits.
    void viewChanged();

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
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    // Where the full image lies at zoom 1 without pan, centred on the origin.
    QRect fittedRect() const;
    QSize shownSize() const { return fullSize.isValid() ? fullSize : image.size(); }
    // The view moved: the detail goes, the owner hears of it.
    void viewMoved();

    QPixmap image;
    QSize fullSize;
    QPixmap detail;
    QRectF detailSource;
    double scale = 1.0;
    int offsetX = 0;
    int offsetY = 0;
    bool dragging = false;
    bool wheelZoomEnabled = true;
    QPoint pressPos;
    QPoint mousePos;
    std::mutex imageMutex;
};

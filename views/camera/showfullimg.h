// The drawing of the camera image page: the image magnified 50 times in scene units, the peak
// line as a chain of dots joined by segments, and the user's rectangle. Images come up to ten
// times a second, so a redraw moves the items it already has and re-applies a pen only when
// the zoom level changed its width.
#pragma once

#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QVector>
#include <mutex>
#include <vector>

#include "views/camera/zoom_pen.h"

class QGraphicsLineItem;
class QGraphicsPixmapItem;
class QGraphicsRectItem;
class QGraphicsScene;
class QGraphicsView;

class showfullimg : public QObject {
    Q_OBJECT

  public:
    static constexpr int sceneUnitsPerPixel = 50;
    static constexpr int maxZoomLevel = 5;

    // Creates the scene (grey background) and sets it on the view.
    explicit showfullimg(QGraphicsView* view);
    ~showfullimg() override;

    // Takes the image and one peak row per image column; an image whose width differs from the
    // number of peaks is ignored and the previous drawing stays.
    void setImage(const QPixmap& image, std::vector<float> peaks);
    void redraw();

    // Each step doubles or halves the view's scale; the new pen widths show from the next
    // redraw on.
    void zoomIn();
    void zoomOut();
    // Level 0, the whole scene in the view (now and again 50 ms later), base pen widths.
    void fitView();

    void scrollVertical(int d);
    void scrollHorizontal(int d);
    void setRectStart(QPoint corner);
    void setRectEnd(QPoint corner);

    int pixmapWidth() const;
    int pixmapHeight() const;

    // For the page's owner and its tests.
    QGraphicsScene* scene() const { return scene_; }
    int zoomLevel() const { return zoomLevel_; }
    QPoint rectStart() const { return rectStart_; }
    QPoint rectEnd() const { return rectEnd_; }
    const ZoomPen& dotPen() const { return dotPen_; }
    const ZoomPen& segmentPen() const { return segmentPen_; }
    const ZoomPen& rectPen() const { return rectPen_; }
    const QVector<QGraphicsRectItem*>& dots() const { return dots_; }
    const QVector<QGraphicsLineItem*>& segments() const { return segments_; }
    QGraphicsRectItem* rectItem() const { return rectItem_; }
    QGraphicsPixmapItem* imageItem() const { return imageItem_; }
    std::vector<float> peakRows() const;

  private:
    void fitToScene();
    void setPenTargets(int level, int dotDivisor);
    void placeSegments(const std::vector<QPointF>& points);
    void placeDots(const std::vector<QPointF>& points);
    void placeRectangle();

    QGraphicsView* view_;
    QGraphicsScene* scene_;
    QGraphicsPixmapItem* imageItem_ = nullptr;
    double zoomFactor_ = 1.0;
    QPixmap image_;
    mutable std::mutex peakMutex_;
    std::vector<float> peaks_;
    QVector<QGraphicsRectItem*> dots_;
    QVector<QGraphicsLineItem*> segments_;
    ZoomPen dotPen_;
    ZoomPen segmentPen_;
    ZoomPen rectPen_;
    QGraphicsRectItem* rectItem_ = nullptr;
    QPoint rectStart_;
    QPoint rectEnd_;
    int zoomLevel_ = 0;
};

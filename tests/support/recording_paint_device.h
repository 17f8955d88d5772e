// A paint device that records what a painter draws on it instead of drawing pixels, for tests
// and benchmarks that look at what reached the painter (polyline vertices, markers, texts,
// rectangles) rather than at rendered pixels:
//
//   recording_paint_device device(QSize(600, 400));
//   {
//       QPainter painter(&device);
//       canvas.drawPoints(painter);
//   }
//   EXPECT_EQ(device.record().polylines.size(), 1u);
//   EXPECT_EQ(device.record().polylines[0].points.size(), 2);
//
// Text items, points, polylines, lines and rectangles are recorded with the pen (and font)
// they were drawn with; everything else is dropped. It reports 96 dots per inch, as QImage does.
#pragma once

#include <QFont>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPen>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QTextItem>
#include <vector>

// What reached the painter, in drawing order.
struct paint_record {
    struct polyline {
        QPolygonF points;
        QPen pen;
    };
    struct point_batch {
        QPolygonF points;
        QPen pen;
    };
    struct text {
        QPointF baseline;  // start of the text's baseline
        QString value;
        QFont font;
        QPen pen;
    };
    struct rectangle {
        QRectF rect;
        QPen pen;
        QBrush brush;
    };

    // How many markers were drawn, whether one by one or in batches.
    int pointCount() const {
        int count = 0;
        for (const point_batch& batch : points) count += batch.points.size();
        return count;
    }

    std::vector<polyline> polylines;
    std::vector<point_batch> points;
    std::vector<text> texts;
    std::vector<QLineF> lines;
    std::vector<rectangle> rectangles;
};

class recording_paint_engine : public QPaintEngine {
  public:
    recording_paint_engine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& state) override {
        if (state.state() & QPaintEngine::DirtyPen) pen_ = state.pen();
        if (state.state() & QPaintEngine::DirtyBrush) brush_ = state.brush();
    }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        if (mode == QPaintEngine::PolylineMode)
            record.polylines.push_back({QPolygonF(QVector<QPointF>(points, points + count)), pen_});
    }
    void drawPoints(const QPointF* points, int count) override {
        record.points.push_back({QPolygonF(QVector<QPointF>(points, points + count)), pen_});
    }
    void drawTextItem(const QPointF& position, const QTextItem& item) override {
        record.texts.push_back({position, item.text(), item.font(), pen_});
    }
    void drawLines(const QLineF* lines, int count) override {
        record.lines.insert(record.lines.end(), lines, lines + count);
    }
    void drawRects(const QRectF* rects, int count) override {
        for (int i = 0; i < count; ++i) record.rectangles.push_back({rects[i], pen_, brush_});
    }
    void drawPath(const QPainterPath&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
    }

    paint_record record;

  private:
    QPen pen_;
    QBrush brush_;
};

class recording_paint_device : public QPaintDevice {
  public:
    explicit recording_paint_device(QSize size) : size_(size) {}
    ~recording_paint_device() override = default;

    QPaintEngine* paintEngine() const override { return &engine_; }
    const paint_record& record() const { return engine_.record; }

  protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmWidth:
                return size_.width();
            case PdmHeight:
                return size_.height();
            case PdmWidthMM:
                return size_.width() * 254 / 960;
            case PdmHeightMM:
                return size_.height() * 254 / 960;
            case PdmNumColors:
                return 0;
            case PdmDepth:
                return 32;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 96;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return static_cast<int>(devicePixelRatioFScale());
        }
        return 0;
    }

  private:
    QSize size_;
    mutable recording_paint_engine engine_;
};

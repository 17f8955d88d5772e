// The pixel grid of the pixel inspector: a dashed line along every pixel edge of a fixed
// 1536 x 2176 area, shown only at high zoom.
#pragma once

#include <QGraphicsObject>

class GridTool : public QGraphicsObject {
    Q_OBJECT

  public:
    static constexpr int columns = 1536;
    static constexpr int rows = 2176;

    // Hidden until the view zooms in far enough.
    explicit GridTool(QGraphicsItem* parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
};

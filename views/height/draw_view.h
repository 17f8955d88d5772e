// The pixel inspector's view: zoom in steps of 1.2 up to 60, drag to pan, rulers along the top
// and left edges, and at high zoom (above 46) a pixel grid with each visible pixel's value
// written beside it.
#pragma once

#include <QGraphicsView>
#include <QPoint>
#include <vector>

#include "views/height/grid_tool.h"
#include "views/height/pixel_value_label.h"
#include "views/height/qt_corner_box.h"
#include "views/height/qt_rule_bar.h"

class DrawView : public QGraphicsView {
    Q_OBJECT

  public:
    // Value labels beside the pixels: 3000 of them, created up front when `pixelValues` is set.
    static constexpr int valueLabelCount = 3000;
    static constexpr double zoomStep = 1.2;
    static constexpr double maxScale = 60;
    static constexpr double gridScale = 46;  // the grid shows above this scale

    DrawView(QGraphicsScene* scene, bool pixelValues, QWidget* parent = nullptr);

    void enablePixelValues();
    void createValueLabels();
    void setGrid(GridTool* grid) { gridTool = grid; }
    void zoomIn();
    void zoomOut();
    // Back to scale 1, then zoomed out until a picture of this height fits the view's height.
    void fitImage(QSize picture);
    void scrollByX(int dx);
    void scrollByY(int dy);
    void scrollLeft();
    QPoint currentPixel() const;
    void updateRulers();

    double currentScale() const { return scaleFactor; }
    const std::vector<PixelValueLabel>& valueLabels() const { return labels; }
    const QtRuleBar& horizontalRuler() const { return *hRuler; }
    const QtRuleBar& verticalRuler() const { return *vRuler; }

  signals:
    void positionChanged(int x, int y);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

  private:
    static constexpr int rulerThickness = 22;

    void hideValueLabels();
    void placeValueLabels();

    QtRuleBar* hRuler;  // children of the view
    QtRuleBar* vRuler;
    QtCornerBox* cornerBox;
    bool mousePressed = false;
    double scaleFactor = 1.0;  // product of all zoom steps
    bool pixelValues;
    std::vector<PixelValueLabel> labels;
    GridTool* gridTool = nullptr;
    // Where the last mouse move was, shared by every view.
    inline static QPoint lastMousePosition;
};

// The pixel inspector: one picture in a zoomable, scrollable view with rulers, a pixel grid and,
// once switched on, the value (red component) of each visible pixel at high zoom.
#pragma once

#include <QGraphicsPixmapItem>
#include <QPixmap>
#include <QVBoxLayout>
#include <QWidget>

#include "views/height/draw_scene.h"
#include "views/height/draw_view.h"

class QtImgPixToolsWidget : public QWidget {
    Q_OBJECT

  public:
    explicit QtImgPixToolsWidget(QWidget* parent = nullptr);

    void setPixmap(const QPixmap& picture);
    // Writes each shown value label's pixel value.
    void updatePixelValues();
    void fitToView();
    void showPixelValues();

    DrawView& drawView() const { return *view; }

  private:
    DrawScene* scene;  // children of the widget
    DrawView* view;
    QGraphicsPixmapItem* pixmapItem;  // in the scene's group
    QVBoxLayout* viewLayout;
    QPixmap current;
};

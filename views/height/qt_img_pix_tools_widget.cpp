/*
 * Builds the inspector from a DrawScene and a DrawView laid out to fill the widget, adds the
 * pixmap item and a grid tool to the scene's group, and keeps a copy of the shown picture so that
 * the value labels and the fitting read from it.
 */
#include "views/height/qt_img_pix_tools_widget.h"

QtImgPixToolsWidget::QtImgPixToolsWidget(QWidget* parent)
    : QWidget(parent),
      scene(new DrawScene(this)),
      view(new DrawView(scene, false)),
      pixmapItem(new QGraphicsPixmapItem),  // the null picture until setPixmap
      viewLayout(new QVBoxLayout(this)) {
    scene->setView(view);
    viewLayout->addWidget(view);
    scene->addToGroup(pixmapItem);
    auto* grid = new GridTool;
    scene->addToGroup(grid);
    view->setGrid(grid);
}

void QtImgPixToolsWidget::setPixmap(const QPixmap& picture) {
    current = picture;
    pixmapItem->setPixmap(current);
    updatePixelValues();
}

void QtImgPixToolsWidget::updatePixelValues() {
    const QImage image = current.toImage();
    if (image.isNull() || !image.valid(0, 0)) return;
    for (const PixelValueLabel& value : view->valueLabels()) {
        // Labels beside the picture (the grid reaches beyond small pictures) keep their text.
        if (image.valid(value.x, value.y)) {
            value.label->setText(QString::number(qRed(image.pixel(value.x, value.y))));
        }
        // The walk ends at the first hidden label, after its text is written; labels after it keep
        // their text.
        if (value.hidden) break;
    }
    view->viewport()->update();
}

void QtImgPixToolsWidget::fitToView() { view->fitImage(current.size()); }

void QtImgPixToolsWidget::showPixelValues() { view->enablePixelValues(); }

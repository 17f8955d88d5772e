/*
 * A scene that adds one item group at construction and puts items into it through addToGroup.
 */
#include "views/height/draw_scene.h"

DrawScene::DrawScene(QObject* parent) : QGraphicsScene(parent), group(new QGraphicsItemGroup) {
    addItem(group);
}

void DrawScene::addToGroup(QGraphicsItem* item) { group->addToGroup(item); }

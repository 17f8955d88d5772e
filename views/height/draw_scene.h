// The pixel inspector's scene: everything the inspector shows sits in one item group.
#pragma once

#include <QGraphicsItemGroup>
#include <QGraphicsScene>

class DrawView;

class DrawScene : public QGraphicsScene {
    Q_OBJECT

  public:
    explicit DrawScene(QObject* parent = nullptr);

    void addToGroup(QGraphicsItem* item);
    void setView(DrawView* view) { drawView = view; }
    DrawView* view() const { return drawView; }

  private:
    DrawView* drawView = nullptr;
    QGraphicsItemGroup* group;  // owned by the scene
};

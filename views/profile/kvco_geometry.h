// A measuring shape on the profile plot, in data units (millimetres): it names the handle at a
// point and moves a handle by a distance. Pixels are the canvas's business.
#pragma once

#include <QString>
#include <QVector2D>

namespace kvco {

class Geometry {
  public:
    // The name of the handle at (x, y), or an empty string. The tolerances are per axis.
    virtual QString hitTest(float x, float y, QVector2D cornerTolerance,
                            QVector2D edgeTolerance) const = 0;
    virtual void moveHandle(float dx, float dy, const QString& handle) = 0;

    // Set on the shape the canvas picked last; the drawing adds its handles.
    bool selected = false;

  protected:
    // Shapes are kept by value in lists of their own kind, never deleted through this base.
    Geometry() = default;
    Geometry(const Geometry&) = default;
    Geometry& operator=(const Geometry&) = default;
    ~Geometry() = default;
};

}  // namespace kvco

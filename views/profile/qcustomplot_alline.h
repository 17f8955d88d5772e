// The A/B marker lines of the QCustomPlot charts: two lines with the labels "A" and "B" that the
// user drags with the mouse, either vertical (marking two X values) or horizontal (marking two
// values of the vertical axis), chosen once at construction. Every change of their positions
// goes out through signal_ABChange. The live profile plot draws its own A/B lines and shares
// only the record with these.
#pragma once

#include <QMetaType>
#include <QObject>
#include <cstdint>

class QCPGraph;
class QCPItemText;
class QCustomPlot;
class QColor;
class QMouseEvent;

class qcustomplot_alline : public QObject {
    Q_OBJECT

  public:
    // The A/B state, passed whole by value to the read-out.
    struct ABStruct {
        // 1: the read-out shows A, B and B-A as X values; otherwise `horizontal` decides.
        std::int32_t kind = 0;
        double a = 0.0;   // line A: an X value, or a Z value for horizontal lines
        double b = 0.0;   // line B, same units
        double aZ = 0.0;  // profile height at line A, filled by receivers that know the profile
        double bZ = 0.0;
        bool horizontal = true;  // the lines mark Z values
        bool visible = false;
        bool locked = false;       // dragging keeps b - a
        std::uint8_t grabbed = 0;  // line being dragged: 0 none, 1 A, 2 B
    };

    // The graphs and labels are made on `plot` (which must not be null) and stay with it.
    qcustomplot_alline(QCustomPlot* plot, bool horizontal, QObject* parent = nullptr);

    // Stores the positions; while locked, the first argument that differs from its stored
    // value moves its line and the other follows at the locked width. Always emits, shown or
    // not; it does not redraw.
    void setRange(double a, double b);
    // Draws both lines across the visible ranges with their labels; no replot, no signal.
    void showLines();
    // Empties the lines, hides the labels, resets the cursor and replots.
    void hideLines();
    // Lock width: labels take the locked colour while set.
    void setLocked(bool locked);
    // Emits the current state while the lines are shown.
    void emitChange();

    const ABStruct& current() const { return state; }

    // Pick distances: along X for vertical lines (owners may set it), along the vertical axis
    // for horizontal ones (1/280 of the visible range from the first mouse move on).
    double xTolerance = 100.0;
    double yTolerance = 150.0;
    // Label offsets in axis coordinates.
    std::int32_t labelOffsetValue = 0;
    std::int32_t labelOffsetKey = 0;
    std::int32_t labelOffsetLeft = 0;

  signals:
    void signal_ABChange(qcustomplot_alline::ABStruct abval);

  private:
    void onAxisRangeChanged();
    void onMousePress(QMouseEvent* event);
    void onMouseMove(QMouseEvent* event);
    void onMouseRelease(QMouseEvent* event);
    // The position along the lines' axis (X for vertical lines) of a mouse event.
    double positionOf(QMouseEvent* event) const;
    double tolerance() const;
    void colourLabels(const QColor& colour);

    ABStruct state;
    QCustomPlot* plot;
    QCPGraph* graphA;
    QCPGraph* graphB;
    QCPItemText* labelA;
    QCPItemText* labelB;
};

Q_DECLARE_METATYPE(qcustomplot_alline::ABStruct)

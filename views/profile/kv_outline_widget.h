// The profile plot as the forms use it: margins and axis ranges from the connected sensor, a
// profile from two vectors, the A/B cursors with their read-out panel, and the two correction
// areas.
#pragma once

#include <QVector>

#include "views/profile/ab_area_widgets.h"
#include "views/profile/laser_correction.h"
#include "views/profile/outline_widget.h"
#include "views/profile/qcustomplot_alline.h"

class KvOutlineWidget : public OutlineWidget {
    Q_OBJECT

  public:
    explicit KvOutlineWidget(QWidget* parent = nullptr);

    // Shows the profile (mm); with X cursors, the read-out takes the new heights.
    void setProfileData(QVector<double> x, QVector<double> z);
    // Views and limits from the sensor's measuring width and its Z range widened by 10 %.
    void applyAxisLimits();
    // Adds a pair of X (vertical) or Z (horizontal) cursors at half the ends of the view and
    // shows the read-out; off removes every cursor of that kind and hides the read-out.
    void showAbLinesX(bool on);
    void showAbLinesY(bool on);
    // Shows the two areas as bands, or removes them.
    void showCorrectionAreas(kvco::laser_correction areas);
    // Mode 0: X cursors at a and b, with the profile's heights there; otherwise Z cursors.
    // Equal a and b keep the stored positions.
    void updateAbValues(int mode, double a, double b);

    const ABAreaWidgets& abPanel() const { return panel; }

    // The A/B positions and heights, shared by every profile plot of the application.
    inline static qcustomplot_alline::ABStruct sharedAbRecord;

    // Values of abMode and of updateAbValues' mode.
    static constexpr int xCursors = 0;
    static constexpr int zCursors = 1;

  private:
    void showAbLines(bool on, int mode);

    ABAreaWidgets panel;
    // Z cursors until the user picks a kind, so that the hidden read-out is not refreshed for
    // every profile.
    int abMode = zCursors;
    QVector<float> xs;  // mm
    QVector<float> zs;  // mm
};

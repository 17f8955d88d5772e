// The histogram bar of the height range dialog: a gradient beside a histogram of the stored
// heights, with two markers, the upper and the lower end of the chosen range, that the user
// drags with the mouse. Each step of a drag reports the range.
#pragma once

#include <QPixmap>
#include <QWidget>
#include <vector>

#include "views/height_range/height_histogram_bar.h"

class d3dheight_set : public QWidget {
    Q_OBJECT

  public:
    explicit d3dheight_set(QWidget* parent = nullptr);

    // The colour ramp when mode is non-zero, else the gray ramp; no repaint.
    void set_gradient(int mode);
    void setLimits(double lower, double upper);
    void clear_histogram();
    void add_value(double height);
    // Adds to the histogram the first `width` heights of rows first..end - 1 that are not below
    // `floor`.
    void add_heights(const std::vector<std::vector<double>>& rows, int first, int end, int width,
                     double floor);
    void normalize_histogram();
    // Places the markers for the range without reporting it.
    void set_markers(double min, double max);
    void auto_adjust(bool upFirst);
    // Reports the markers' heights; nothing while the limits give no range.
    void emit_range();

    const HeightHistogramBar& bar() const { return bar_; }
    const QPixmap& gradient() const { return gradient_; }

  signals:
    void signal_now_range_change(float min, float max);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    HeightHistogramBar bar_;
    QPixmap gradient_;
};

// What the height range bar knows, without a window: the histogram of heights over a bar of
// 210 rows, the two markers that stand for the ends of the chosen range, how the mouse drags
// them and where the automatic placement puts them.
//
// Row y of the bar (10 at the top, 220 at the bottom) stands for the height
//   lower limit + (220 - y) / 210 * (upper limit - lower limit);
// bin i is drawn on row i + 10 and bin 0 holds the highest heights.
#pragma once

#include <QPoint>
#include <vector>

class HeightHistogramBar {
  public:
    static constexpr int barHeight = 210;  // pixels, and the number of bins
    static constexpr int topOffset = 10;
    static constexpr int histogramWidth = 50;  // pixels of the fullest bin
    static constexpr int gradientLeft = 10;
    static constexpr int gradientWidth = 30;
    static constexpr int histogramGap = 20;  // between the gradient and the histogram

    static constexpr int notCounted = barHeight;  // the bin of a height that no bin holds

    enum class Drag { none, upper, lower };

    // Fixes the geometry for a widget of this size and sizes the bins; the widget calls it at
    // its first paint and never again.
    void layOut(int widgetWidth, int widgetHeight);
    bool laidOut() const { return frameWidth_ != 0; }

    void setLimits(double lower, double upper);
    // A range of heights needs an upper limit above the lower one; until then the markers
    // stand for no height and the bar leaves them alone.
    bool hasRange() const { return upperLimit_ > lowerLimit_; }

    void clearHistogram();
    void addValue(double height);
    // Clears the histogram and counts rows 0..rowCount - 1, the first `width` heights of each
    // (all of a shorter row), leaving out heights below `floor`.
    void countHeights(const std::vector<std::vector<double>>& rows, int rowCount, int width,
                      double floor);
    // Adds rows first..end - 1 to the histogram, counted as countHeights counts them (a
    // histogram never cleared starts from none). The rows are split over the cores the process
    // may run on.
    void addHeights(const std::vector<std::vector<double>>& rows, int first, int end, int width,
                    double floor);
    // The counting loops are compiled for several instruction sets and the widest the processor
    // has runs; all give the same counts. For tests: how many this processor can run, and
    // running one of them (0 the narrowest, the count less one the widest) from now on.
    static int runnableCountingVariants();
    static void useCountingVariant(int variant);
    // Scales the counts to bar lengths of 0..50 pixels.
    void normalizeHistogram();
    const std::vector<int>& binCounts() const { return binCounts_; }
    const std::vector<int>& barLengths() const { return barLengths_; }

    // Places the markers for the range; false (markers unmoved) without a range.
    bool setMarkers(double min, double max);
    // Frames the main peak of the histogram, searched from the top or from the bottom; false
    // (nothing moved) when the histogram was never normalised.
    bool autoAdjust(bool upFirst);
    bool upFirst() const { return upFirst_; }

    int upperMarkerRow() const { return upperMarkerRow_; }
    int lowerMarkerRow() const { return lowerMarkerRow_; }
    double heightAtRow(int row) const;

    // Dragging. press() picks the marker under the pointer, move() drags it (true when it
    // moved), release() lets it go. Only points inside the histogram's columns count.
    void press(QPoint position);
    bool move(QPoint position);
    void release() { drag_ = Drag::none; }
    Drag drag() const { return drag_; }
    // The pointer is close enough to a marker for the resize cursor.
    bool nearMarker(QPoint position) const;
    bool insideHistogramColumns(QPoint position) const;

    // Geometry once laid out.
    int frameWidth() const { return frameWidth_; }
    int frameHeight() const { return frameHeight_; }
    QPoint gradientTopLeft() const { return gradientTopLeft_; }
    QPoint gradientBottomRight() const { return gradientBottomRight_; }
    QPoint histogramTopLeft() const { return histogramTopLeft_; }
    QPoint histogramBottomRight() const { return histogramBottomRight_; }

  private:
    int upperMarkerRow_ = 20;
    int lowerMarkerRow_ = 80;
    Drag drag_ = Drag::none;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    QPoint gradientTopLeft_;
    QPoint gradientBottomRight_;
    QPoint histogramTopLeft_;
    QPoint histogramBottomRight_;
    std::vector<int> binCounts_;
    std::vector<int> barLengths_;
    double upperLimit_ = 0.0;
    double lowerLimit_ = 0.0;
    bool upFirst_ = true;
};

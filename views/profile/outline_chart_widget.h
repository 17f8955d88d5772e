// The profile panel: a column of tool buttons beside the profile plot. Its owners refresh it
// (updateOutLine for a new live profile, clearOutLine to show none); the buttons reset the
// axes, switch the A/B cursors, export the shown profile as CSV and copy it to the clipboard.
#pragma once

#include <QWidget>
#include <memory>

#include "views/profile/shown_profile.h"

class Ui_OutlineChartWidget;

class OutlineChartWidget : public QWidget {
    Q_OBJECT

  public:
    explicit OutlineChartWidget(QWidget* parent = nullptr);
    ~OutlineChartWidget() override;

    // Shows the client's latest profile; in batch mode, or when the mode cannot be read, the
    // plot keeps what it shows.
    void updateOutLine();
    // Shows the client's X values with every height invalid and resets the axes.
    void clearOutLine();
    void showFullImageButton();
    // true hides the full-image, outline and height-image buttons; false changes nothing.
    void setViewButtonsHidden(bool hidden);

  signals:
    void signal_FullImgBtn();
    void signal_close();

  public slots:
    void slot_ShowOutLine();
    // The cursor buttons act only while a sensor is connected; each removes both kinds of
    // cursors before it shows one, since the plot adds cursors without replacing them.
    void on_pushButton_abline_y_clicked();
    void on_pushButton_ABLine_clicked();
    void on_pushButton_abline_hide_clicked();
    void on_pushButton_outline_dead_angle_clicked();
    // Writes the profile last handed to the plot, not a fresh one.
    void on_pushButton_out_view_data_clicked();
    void on_pushButton_out_view_data_copy_clicked();
    void on_widget_lineXSlopeCorrectionLimitChanged(int beginIndex, float beginX, int endIndex,
                                                    float endX);
    void on_widget_lineYSlopeCorrectionLimitChanged(float beginY, float endY);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // The form holds no texts of its own (its set-up would also replace the title that the
    // main window gives the sub-window): the tool tips are all there is to translate.
    void setToolTips();

    std::unique_ptr<Ui_OutlineChartWidget> ui;
    ShownProfile shown;
};

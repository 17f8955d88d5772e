// The small translucent panel that reads out a chart's two A/B cursors: their positions, for X
// cursors also the profile height at each, and their differences. Its owner places, shows and
// hides it, and hands it the cursors' record whenever they change.
#pragma once

#include <QWidget>
#include <memory>
#include <optional>

#include "views/profile/qcustomplot_alline.h"

class Ui_ABAreaWidgets;

class ABAreaWidgets : public QWidget {
    Q_OBJECT

  public:
    explicit ABAreaWidgets(QWidget* parent = nullptr);
    ~ABAreaWidgets() override;

  public slots:
    // kind 1: the X read-out (A, B, B-A); otherwise horizontal: the Z read-out (A, B, A-B);
    // otherwise the X/Z read-out with both positions, heights and differences.
    void slot_recvabdatas(qcustomplot_alline::ABStruct datas);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    std::unique_ptr<Ui_ABAreaWidgets> ui;
    // The cursors last read out, shown again in a new language.
    std::optional<qcustomplot_alline::ABStruct> shown;
};

// The white box where the pixel inspector's two rulers meet.
#pragma once

#include <QWidget>

class QtCornerBox : public QWidget {
    Q_OBJECT

  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

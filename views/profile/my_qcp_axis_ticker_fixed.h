// Fixed-step ticks labelled in millimetres with two decimals.
#pragma once

#include <qcustomplot.h>

class MyQCPAxisTickerFixed : public QCPAxisTickerFixed {
  protected:
    QString getTickLabel(double tick, const QLocale& locale, QChar formatChar,
                         int precision) override;
};

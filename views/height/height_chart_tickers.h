// Tick labels of the height chart: the X axis counts columns and is labelled in millimetres
// from the shared X table; the Y axis counts rows downward and is labelled with row numbers.
#pragma once

#include <qcustomplot.h>

class HeightCahrtView_QCPAxisTickerFixed : public QCPAxisTickerFixed {
  protected:
    QString getTickLabel(double tick, const QLocale& locale, QChar formatChar,
                         int precision) override;
};

class HeightCahrtView_Y_QCPAxisTickerFixed : public QCPAxisTickerFixed {
  protected:
    QString getTickLabel(double tick, const QLocale& locale, QChar formatChar,
                         int precision) override;
};

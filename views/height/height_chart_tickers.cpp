/*
 * Turns chart tick positions into labels: X ticks are column indices looked up in the shared X
 * table, Y ticks show their magnitude.
 */
#include "views/height/height_chart_tickers.h"

#include <cmath>

#include "views/height/height_x_table.h"

QString HeightCahrtView_QCPAxisTickerFixed::getTickLabel(double tick, const QLocale&, QChar, int) {
    const HeightXTable& table = heightXTable();
    return QString::number(table.atColumn(tick), 'f', table.labelDecimals());
}

QString HeightCahrtView_Y_QCPAxisTickerFixed::getTickLabel(double tick, const QLocale&, QChar,
                                                           int) {
    // Sign is dropped, so a tick at -40 reads "40".
    return QString::number(std::abs(tick), 'g');
}

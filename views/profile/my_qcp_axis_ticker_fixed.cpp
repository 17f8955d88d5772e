#include "views/profile/my_qcp_axis_ticker_fixed.h"

// Two fixed decimals for every tick; the locale, format and precision arguments are ignored.
QString MyQCPAxisTickerFixed::getTickLabel(double tick, const QLocale&, QChar, int) {
    return QStringLiteral("%1").arg(QString::number(tick, 'f', 2));
}

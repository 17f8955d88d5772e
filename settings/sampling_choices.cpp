/*
 * Converts between sampling rates in Hz and the texts of the trigger page's rate list, and maps a
 * rate read back from the sensor onto a list position.
 */
#include "settings/sampling_choices.h"

#include <QCoreApplication>
#include <cstdlib>

namespace samplingChoices {

QString maximumEntry() {
    return QCoreApplication::translate("TiggerSettingWidget", "最大采样周期");
}

QString rateText(int hz) {
    if (hz >= 1000) return QStringLiteral("%1KHZ").arg(hz / 1000.0, 0, 'g');
    return QStringLiteral("%1HZ").arg(hz);
}

QStringList entries(const std::vector<int>& rates) {
    QStringList texts;
    for (const int hz : rates) texts << rateText(hz);
    texts << maximumEntry();
    return texts;
}

// The list is walked in order. Example with rates {1000, 2000}: 1997 gives 1 (within tolerance),
// 1500 gives 0, 500 gives -1, and 3000 gives 2, the maximum entry.
int selectedEntry(const std::vector<int>& rates, int currentHz) {
    constexpr int readBackTolerance = 5;
    for (std::size_t i = 0; i < rates.size(); ++i) {
        if (std::abs(rates[i] - currentHz) < readBackTolerance) return static_cast<int>(i);
        if (rates[i] >= currentHz) return static_cast<int>(i) - 1;
    }
    return static_cast<int>(rates.size());
}

int rateOfText(QString text) {
    text.remove(QStringLiteral("HZ"));
    // "3.5KHZ" loses "HZ", then its dot ("35K") and becomes "3500"; "12KHZ" becomes "12000".
    if (text.indexOf('K') >= 1) {
        // One decimal at most: "7.7K" is 77 hundreds.
        if (text.indexOf('.') >= 1) {
            text.remove('.');
            text.replace(QStringLiteral("K"), QStringLiteral("00"));
        } else {
            text.replace(QStringLiteral("K"), QStringLiteral("000"));
        }
    }
    return text.toInt(nullptr, 10);
}

}  // namespace samplingChoices

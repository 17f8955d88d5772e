// The status line of the real-time settings dialog, from the registers the kit mirrors: batch
// mode (287), trigger mode (292), sampling period in µs (144), and the last batch's duration.
// A failed register read arrives as -1.
#pragma once

#include <QCoreApplication>
#include <QString>

class SettingsStatusTexts {
    Q_DECLARE_TR_FUNCTIONS(SettingsStatusTexts)

  public:
    static QString batchMode(int batchRegister);
    static QString triggerMode(int triggerRegister);
    static QString samplingPeriod(int periodRegister);
    static QString batchDuration(int ms);
};

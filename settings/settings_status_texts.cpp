#include "settings/settings_status_texts.h"

#include <cstdint>

QString SettingsStatusTexts::batchMode(int batchRegister) {
    return batchRegister == 1 ? tr("批处理设定:ON") : tr("批处理设定:OFF");
}

QString SettingsStatusTexts::triggerMode(int triggerRegister) {
    switch (triggerRegister) {
        case 0:
            return tr("触发模式:连续触发");
        case 1:
            return tr("触发模式:外部触发");
        default:
            return tr("触发模式:编码器触发");
    }
}

QString SettingsStatusTexts::samplingPeriod(int periodRegister) {
    // The register is an unsigned period; a failed read (-1) is a huge one and shows rate 0.
    const auto periodUs = static_cast<std::uint32_t>(periodRegister);
    if (periodUs == 0) return tr("采样周期:--");
    const std::uint32_t rateHz = 1000000u / periodUs;
    if (rateHz < 1000) return tr("采样周期:%1H").arg(rateHz);
    // Cut, not rounded, to hundredths of a kHz in integers: a floating floor of 8620 / 1000.0
    // lands on 8.61.
    const std::uint32_t hundredths = rateHz / 10;
    const QString kilohertz = QStringLiteral("%1.%2")
                                  .arg(hundredths / 100)
                                  .arg(hundredths % 100, 2, 10, QLatin1Char('0'));
    return tr("采样周期:%1KH").arg(kilohertz);
}

QString SettingsStatusTexts::batchDuration(int ms) { return tr("批处理时间 %1 ms").arg(ms); }

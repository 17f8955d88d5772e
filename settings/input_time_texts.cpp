/*
 * Converts between minimum input times and the texts of their combo box entries, in both
 * directions. The encoder texts use ns, us or ms. The terminal texts use μs or ms. Each text is
 * the whole count of its largest fitting unit. Reading a text back replaces the unit with zeros
 * and parses the digits that remain.
 */
#include "settings/input_time_texts.h"

namespace inputTimeTexts {

namespace {

constexpr int thousand = 1000;
constexpr int million = 1000000;
const QString micro = QStringLiteral("μs");  // U+03BC, as the terminal box's entries

}  // namespace

QString encoderTimeText(int ns) {
    if (ns >= million) return QString::number(ns / million) + QStringLiteral("ms");
    // Times from 1000 to 999999 ns fall through to whole microseconds: 999999 becomes "999us".
    if (ns < thousand) return QString::number(ns) + QStringLiteral("ns");
    return QString::number(ns / thousand) + QStringLiteral("us");
}

int encoderTimeOfText(const QString& text) {
    QString digits = text;
    digits.remove(QStringLiteral("ns"));
    // The three units share no letters, so the order of the replacements does not matter. For
    // example, "50ns" becomes 50 and "2ms" becomes "2000000". toInt gives 0 for anything left that
    // is not a number.
    digits.replace(QStringLiteral("us"), QStringLiteral("000"));
    digits.replace(QStringLiteral("ms"), QStringLiteral("000000"));
    return digits.toInt();
}

QString terminalTimeText(int us) {
    if (us < thousand) return QString::number(us) + micro;
    // From 1000 µs up the text is whole milliseconds, rounded down: 1500 becomes "1ms", and
    // reading that text back gives 1000.
    return QString::number(us / thousand) + QStringLiteral("ms");
}

int terminalTimeOfText(const QString& text) {
    QString digits = text;
    digits.remove(micro);
    digits.replace(QStringLiteral("ms"), QStringLiteral("000"));
    return digits.toInt();
}

}  // namespace inputTimeTexts

/*
 * Formats the bytes as spaced hex pairs, high nibble first, so 0xAB gives "AB ", with a blank
 * after the last byte as well.
 */
#include "app/hex_text.h"

QString toHexString(const char* data, int length, bool upperCase) {
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    QString text;
    for (int i = 0; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        text += QLatin1Char(digits[byte >> 4]);
        text += QLatin1Char(digits[byte & 0x0F]);
        text += QLatin1Char(' ');
    }
    return text;
}

// Whether a text still shows Chinese: CJK ideographs, their punctuation or full-width forms.
#pragma once

#include <QRegularExpression>
#include <QString>

inline bool containsCjk(const QString& text) {
    static const QRegularExpression cjk(QStringLiteral(
        "[\\x{3000}-\\x{303f}\\x{3400}-\\x{4dbf}\\x{4e00}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
    return text.contains(cjk);
}

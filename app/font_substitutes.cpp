/*
 * Registers Qt font substitutions so that Windows CJK family names map to the Noto Sans or Noto
 * Serif CJK fonts.
 */
#include "app/font_substitutes.h"

#include <QFont>

void substituteWindowsFonts() {
    const QString sans = QStringLiteral("Noto Sans CJK SC");
    QFont::insertSubstitution(QStringLiteral("Microsoft YaHei"), sans);
    QFont::insertSubstitution(QStringLiteral("黑体"), sans);
    // A Song (serif) face.
    QFont::insertSubstitution(QStringLiteral("SimSun-ExtB"), QStringLiteral("Noto Serif CJK SC"));
}

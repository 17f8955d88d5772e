// Process-wide colour tables of the drawing code: colours by name for the measuring shapes,
// and the label colours of the A/B marker lines.
#pragma once

#include <QColor>
#include <QMap>
#include <QString>

// A name outside the table looks up an invalid QColor (namedColors.value(name)).
inline const QMap<QString, QColor> namedColors{
    {QStringLiteral("red"), QColor(255, 0, 0)},
    {QStringLiteral("green"), QColor(0, 255, 0)},
    {QStringLiteral("blue"), QColor(0, 0, 255)},
    {QStringLiteral("black"), QColor(0, 0, 0)},
    {QStringLiteral("white"), QColor(255, 255, 255)},
    {QStringLiteral("yellow"), QColor(255, 255, 0)},
    {QStringLiteral("cyan"), QColor(0, 255, 255)},
    {QStringLiteral("magenta"), QColor(255, 0, 255)},
    {QStringLiteral("purple"), QColor(128, 0, 128)},
};

inline const QColor lockedLabelColor{145, 206, 250};
inline const QColor unlockedLabelColor{0, 255, 255};

// Encodes an animated, endlessly looping GIF through giflib: Qt reads GIF but has no writer for it.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QVector>

// Frames of one size; pixels with alpha 0 stay transparent, the rest are laid on white and
// take the nearest of the 255 most frequent colours. delayCs is each frame's time in 1/100 s.
QByteArray encodeAnimatedGif(const QVector<QImage>& frames, int delayCs);

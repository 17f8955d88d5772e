/*
 * Encodes ARGB frames as a looping GIF89a in memory with giflib. choosePalette counts the colours
 * of all visible pixels, flattened onto white, and keeps the most frequent after a reserved
 * transparent slot. putFrame maps every pixel to that palette and caches each colour's nearest
 * index in a hash shared by all frames. encodeAnimatedGif writes, in order, the screen descriptor
 * with the global colour map, the NETSCAPE2.0 loop extension and the frames. It returns an empty
 * array when giflib fails at any step.
 */
#include "gif_writer.h"

#include <gif_lib.h>

#include <QHash>
#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace {

// Palette index 0 is reserved for transparency, so real colours start at 1.
constexpr int transparentIndex = 0;
constexpr int paletteSize = 256;

QRgb onWhite(QRgb pixel) {
    const int alpha = qAlpha(pixel);
    const auto blend = [alpha](int channel) {
        // Alpha compositing over white with integer truncation. Example: red 255 at alpha 128
        // stays (255*128+255*127)/255 = 255, and green 0 becomes (0+255*127)/255 = 127.
        return (channel * alpha + 255 * (255 - alpha)) / 255;
    };
    return qRgb(blend(qRed(pixel)), blend(qGreen(pixel)), blend(qBlue(pixel)));
}

QVector<QRgb> choosePalette(const QVector<QImage>& frames) {
    QHash<QRgb, int> counts;
    for (const QImage& frame : frames) {
        for (int y = 0; y < frame.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
            for (int x = 0; x < frame.width(); ++x) {
                if (qAlpha(line[x]) != 0) ++counts[onWhite(line[x])];
            }
        }
    }
    QVector<std::pair<int, QRgb>> byCount;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        byCount.append({it.value(), it.key()});
    // Most frequent first; ties go to the lower RGB value, so the palette does not depend on hash
    // iteration order.
    std::sort(byCount.begin(), byCount.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    // Unused slots stay white, as does slot 0.
    QVector<QRgb> palette(paletteSize, qRgb(255, 255, 255));
    for (int i = 0; i < std::min(static_cast<int>(byCount.size()), paletteSize - 1); ++i)
        palette[i + 1] = byCount[i].second;
    return palette;
}

int nearest(const QVector<QRgb>& palette, QRgb colour) {
    // Starts at 1 so a visible pixel never lands on the transparent index; on equal distances the
    // lower index wins, since only a strictly smaller distance replaces best.
    int best = 1;
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = 1; i < palette.size(); ++i) {
        const int dr = qRed(palette[i]) - qRed(colour);
        const int dg = qGreen(palette[i]) - qGreen(colour);
        const int db = qBlue(palette[i]) - qBlue(colour);
        // Squared RGB distance, at most 3*255² = 195075, well within int.
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

// giflib's writer appends to the caller's buffer.
int appendToBuffer(GifFileType* gif, const GifByteType* bytes, int length) {
    // UserData is the QByteArray given to EGifOpen; returning length reports every byte as taken.
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), length);
    return length;
}

bool putFrame(GifFileType* gif, const QImage& frame, const QVector<QRgb>& palette,
              QHash<QRgb, int>& indices, int delayCs) {
    // Each frame replaces the last one whole.
    GraphicsControlBlock control{};
    // DISPOSE_BACKGROUND clears the frame's area before the next frame is drawn, so the previous
    // frame does not show through transparent pixels.
    control.DisposalMode = DISPOSE_BACKGROUND;
    control.DelayTime = delayCs;
    control.TransparentColor = transparentIndex;
    GifByteType extension[4];
    // Packs the control block into the 4-byte Graphics Control Extension payload.
    EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension) != GIF_OK ||
        EGifPutImageDesc(gif, 0, 0, frame.width(), frame.height(), false, nullptr) != GIF_OK)
        return false;
    std::vector<GifPixelType> row(static_cast<std::size_t>(frame.width()));
    for (int y = 0; y < frame.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
        for (int x = 0; x < frame.width(); ++x) {
            int index = transparentIndex;
            if (qAlpha(line[x]) != 0) {
                const QRgb colour = onWhite(line[x]);
                // The hash lives across frames, so the nearest search runs once per distinct
                // colour for the whole animation.
                auto found = indices.find(colour);
                if (found == indices.end())
                    found = indices.insert(colour, nearest(palette, colour));
                index = found.value();
            }
            row[static_cast<std::size_t>(x)] = static_cast<GifPixelType>(index);
        }
        if (EGifPutLine(gif, row.data(), frame.width()) != GIF_OK) return false;
    }
    return true;
}

}  // namespace

QByteArray encodeAnimatedGif(const QVector<QImage>& frames, int delayCs) {
    QVector<QImage> argb;
    for (const QImage& frame : frames) argb.append(frame.convertToFormat(QImage::Format_ARGB32));
    const QVector<QRgb> palette = choosePalette(argb);
    const int width = argb.isEmpty() ? 0 : argb.first().width();
    const int height = argb.isEmpty() ? 0 : argb.first().height();

    QByteArray out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, appendToBuffer, &error);
    if (gif == nullptr) return {};
    // true selects GIF89, which the graphics control and application extensions need.
    EGifSetGifVersion(gif, true);
    ColorMapObject* colours = GifMakeMapObject(paletteSize, nullptr);
    for (int i = 0; i < paletteSize; ++i)
        colours->Colors[i] = {static_cast<GifByteType>(qRed(palette[i])),
                              static_cast<GifByteType>(qGreen(palette[i])),
                              static_cast<GifByteType>(qBlue(palette[i]))};
    static const char application[] = "NETSCAPE2.0";
    // Sub-block id 1 followed by a little-endian loop count of 0, which means loop forever.
    static const GifByteType loopForever[] = {1, 0, 0};
    // 8-bit colour resolution; the background index is the transparent slot.
    bool written = EGifPutScreenDesc(gif, width, height, 8, transparentIndex, colours) == GIF_OK &&
                   EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
                   EGifPutExtensionBlock(gif, sizeof application - 1, application) == GIF_OK &&
                   EGifPutExtensionBlock(gif, sizeof loopForever, loopForever) == GIF_OK &&
                   EGifPutExtensionTrailer(gif) == GIF_OK;
    QHash<QRgb, int> indices;
    for (const QImage& frame : argb)
        written = written && putFrame(gif, frame, palette, indices, delayCs);
    // The file is closed even after a failure, so gif is always released; the result counts only
    // if the close and every earlier step succeeded.
    written = EGifCloseFile(gif, &error) == GIF_OK && written;
    GifFreeMapObject(colours);
    return written ? out : QByteArray();
}

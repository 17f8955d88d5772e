#include "gif_writer.h"

#include <QHash>
#include <algorithm>
#include <limits>
#include <utility>

namespace {

constexpr int transparentIndex = 0;
constexpr int paletteSize = 256;
constexpr int clearCode = 256;
constexpr int endCode = 257;
// Codes stay 9 bits wide: a clear code comes before the decoder's table would reach 512
// entries, so literal pixels need no compression state.
constexpr int literalsPerClear = 250;

QRgb onWhite(QRgb pixel) {
    const int alpha = qAlpha(pixel);
    const auto blend = [alpha](int channel) {
        return (channel * alpha + 255 * (255 - alpha)) / 255;
    };
    return qRgb(blend(qRed(pixel)), blend(qGreen(pixel)), blend(qBlue(pixel)));
}

void appendWord(QByteArray& out, int value) {
    out.append(static_cast<char>(value & 0xff));
    out.append(static_cast<char>((value >> 8) & 0xff));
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
    std::sort(byCount.begin(), byCount.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    QVector<QRgb> palette(paletteSize, qRgb(255, 255, 255));
    for (int i = 0; i < std::min(static_cast<int>(byCount.size()), paletteSize - 1); ++i)
        palette[i + 1] = byCount[i].second;
    return palette;
}

int nearest(const QVector<QRgb>& palette, QRgb colour) {
    int best = 1;
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = 1; i < palette.size(); ++i) {
        const int dr = qRed(palette[i]) - qRed(colour);
        const int dg = qGreen(palette[i]) - qGreen(colour);
        const int db = qBlue(palette[i]) - qBlue(colour);
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

class CodeWriter {
  public:
    void write(int code) {
        bits_ |= static_cast<unsigned>(code) << count_;
        count_ += 9;
        while (count_ >= 8) {
            bytes_.append(static_cast<char>(bits_ & 0xff));
            bits_ >>= 8;
            count_ -= 8;
        }
    }
    // The codes in sub-blocks of at most 255 bytes, ended by an empty one.
    QByteArray finish() {
        if (count_ > 0) bytes_.append(static_cast<char>(bits_ & 0xff));
        QByteArray blocks;
        for (int at = 0; at < bytes_.size(); at += 255) {
            const QByteArray block = bytes_.mid(at, 255);
            blocks.append(static_cast<char>(block.size()));
            blocks.append(block);
        }
        blocks.append('\0');
        return blocks;
    }

  private:
    QByteArray bytes_;
    unsigned bits_ = 0;
    int count_ = 0;
};

QByteArray frameData(const QImage& frame, const QVector<QRgb>& palette, QHash<QRgb, int>& indices) {
    CodeWriter codes;
    int sinceClear = literalsPerClear;
    for (int y = 0; y < frame.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
        for (int x = 0; x < frame.width(); ++x) {
            if (sinceClear == literalsPerClear) {
                codes.write(clearCode);
                sinceClear = 0;
            }
            int index = transparentIndex;
            if (qAlpha(line[x]) != 0) {
                const QRgb colour = onWhite(line[x]);
                auto found = indices.find(colour);
                if (found == indices.end())
                    found = indices.insert(colour, nearest(palette, colour));
                index = found.value();
            }
            codes.write(index);
            ++sinceClear;
        }
    }
    codes.write(endCode);
    return codes.finish();
}

}  // namespace

QByteArray encodeAnimatedGif(const QVector<QImage>& frames, int delayCs) {
    QVector<QImage> argb;
    for (const QImage& frame : frames) argb.append(frame.convertToFormat(QImage::Format_ARGB32));
    const QVector<QRgb> palette = choosePalette(argb);
    const int width = argb.isEmpty() ? 0 : argb.first().width();
    const int height = argb.isEmpty() ? 0 : argb.first().height();

    QByteArray out("GIF89a");
    appendWord(out, width);
    appendWord(out, height);
    out.append(static_cast<char>(0xf7));  // global table of 256 colours, 8 bits each
    out.append(static_cast<char>(transparentIndex));
    out.append('\0');
    for (QRgb colour : palette) {
        out.append(static_cast<char>(qRed(colour)));
        out.append(static_cast<char>(qGreen(colour)));
        out.append(static_cast<char>(qBlue(colour)));
    }
    out.append(QByteArray("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19));  // loop forever

    QHash<QRgb, int> indices;
    for (const QImage& frame : argb) {
        // Each frame replaces the last one whole (disposal: restore to background).
        out.append(QByteArray("\x21\xf9\x04\x09", 4));
        appendWord(out, delayCs);
        out.append(static_cast<char>(transparentIndex));
        out.append('\0');
        out.append('\x2c');
        appendWord(out, 0);
        appendWord(out, 0);
        appendWord(out, width);
        appendWord(out, height);
        out.append('\0');
        out.append('\x08');  // LZW minimum code size
        out.append(frameData(frame, palette, indices));
    }
    out.append('\x3b');
    return out;
}

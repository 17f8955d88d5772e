/*
 * Formats a profile as CSV or as tab-separated text, one line per point pair, and writes the CSV
 * to a file as UTF-8.
 */
#include "views/profile/profile_text.h"

#include <QFile>
#include <algorithm>

namespace {

QString pointLines(const QVector<double>& x, const QVector<double>& z, const QString& pattern) {
    // Both vectors hold the same profile; never read past the shorter one.
    const int n = std::min(x.size(), z.size());
    QString text;
    // Chained arg() calls fill %1 with x and then %2 with z.
    for (int i = 0; i < n; ++i) text += pattern.arg(x[i]).arg(z[i]);
    return text;
}

}  // namespace

QString profileCsvText(const QVector<double>& x, const QVector<double>& z) {
    return QStringLiteral("x,z\n") + pointLines(x, z, QStringLiteral("%1,%2\n"));
}

QString profileClipboardText(const QVector<double>& x, const QVector<double>& z) {
    return pointLines(x, z, QStringLiteral("%1\t%2\n"));
}

bool saveProfileCsv(const QString& path, const QVector<double>& x, const QVector<double>& z) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return false;
    const QByteArray bytes = profileCsvText(x, z).toUtf8();
    // Success needs every byte written, a flush, and no error recorded after close, so a short
    // write or a failed close returns false.
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

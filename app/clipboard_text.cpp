#include "app/clipboard_text.h"

#include <QClipboard>
#include <QGuiApplication>

void copyTextToClipboard(std::string text) {
    // Decoding the C string stops at the first NUL byte.
    QGuiApplication::clipboard()->setText(QString::fromUtf8(text.c_str()));
}

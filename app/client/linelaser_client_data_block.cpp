// Data-block text of the sensor: "<tag>," + content + ",end\r\n".
#include "app/client/linelaser_client.h"

namespace {
constexpr int blockEndLength = 6;  // ",end\r\n"
constexpr int tagSeparatorLength = 1;
}  // namespace

void LinelaserClient::stripTagAndEnd(QByteArray tag, QByteArray& data) {
    const int contentStart = tag.size() + tagSeparatorLength;
    const int contentLength = data.size() - contentStart - blockEndLength;
    data = contentLength > 0 ? data.mid(contentStart, contentLength) : QByteArray();
}

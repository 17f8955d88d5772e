// Cutting a data block's tag and end off its content.
#include <gtest/gtest.h>

#include <QByteArray>
#include <vector>

#include "app/client/linelaser_client.h"

namespace {

// The cases cover content that holds commas, an empty tag, empty content, data too short to hold
// both commas, and empty input; the last three all leave nothing.
TEST(StripTagAndEnd, KeepsWhatLiesBetweenTheTagAndTheEnd) {
    struct strip_case {
        const char* name;
        QByteArray tag;
        QByteArray data;
        QByteArray content;
    };
    const std::vector<strip_case> cases = {
        {"a block", "imgdat", "imgdat,\x01\x02\x03,end\r\n", "\x01\x02\x03"},
        {"content with commas", "algdat3", "algdat3,1,2,3,end\r\n", "1,2,3"},
        {"no tag", "", ",abc,end\r\n", "abc"},
        {"empty content", "imgdat", "imgdat,,end\r\n", ""},
        {"one byte short of an empty content", "imgdat", "imgdat,end\r\n", ""},
        {"nothing", "imgdat", "", ""},
    };
    for (const strip_case& c : cases) {
        // Works on a copy, because stripTagAndEnd changes its argument in place and the cases are
        // const.
        QByteArray data = c.data;
        LinelaserClient::stripTagAndEnd(c.tag, data);
        EXPECT_EQ(data.toStdString(), c.content.toStdString()) << c.name;
    }
}

}  // namespace

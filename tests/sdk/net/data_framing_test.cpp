#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sdk/net/data_framer.h"
#include "sdk/net/data_token.h"

namespace {

using bytes = std::vector<unsigned char>;

bytes text(const std::string& s) { return bytes(s.begin(), s.end()); }

bytes join(const std::vector<bytes>& pieces) {
    bytes all;
    for (const bytes& piece : pieces) all.insert(all.end(), piece.begin(), piece.end());
    return all;
}

// A profile frame message: token (NULs allowed), comma, payload of the given size, ",end\r\n".
// The payload is a byte ramp with "end\r\n" written at each of `marks`.
bytes frame(const std::string& token, std::size_t payload, std::vector<std::size_t> marks = {}) {
    bytes message(token.begin(), token.end());
    message.push_back(',');
    const std::size_t start = message.size();
    for (std::size_t i = 0; i < payload; ++i) message.push_back(static_cast<unsigned char>(i * 7));
    for (std::size_t at : marks) std::memcpy(message.data() + start + at, "end\r\n", 5);
    const bytes tail = text(",end\r\n");
    message.insert(message.end(), tail.begin(), tail.end());
    return message;
}

// Payload lengths as the sensor sends them: 2048 peaks of 4 bytes and the 1024-byte info
// block, with the 2048 intensity bytes between them or without.
constexpr std::size_t plain = 9216;
constexpr std::size_t rich = 11264;

std::vector<bytes> frame_all(const bytes& stream, std::size_t chunk, data_framer& framer) {
    std::vector<bytes> out;
    for (std::size_t at = 0; at < stream.size(); at += chunk) {
        framer.feed(stream.data() + at, std::min(chunk, stream.size() - at), out);
    }
    return out;
}

struct framing_case {
    const char* name;
    std::vector<bytes> messages;  // complete messages, in stream order
    bytes rest;                   // unfinished bytes after them
};

const bytes messta = text("MESSTA,end\r\n");
const bytes messtp = text("MESSTP,end\r\n");

std::vector<framing_case> framing_cases() {
    const bytes info =
        join({text("info,"), bytes{0, 0, 0, 5, 0, 1, 0x86, 0xA0, 0, 0, 0, 0}, text(",end\r\n")});
    const bytes whole = frame("algdat3", plain);
    return {
        {"markers", {messta, messtp}, {}},
        {"batch without intensity",
         {messta, info, frame("algdat3", plain), frame("algdat3", plain), messtp},
         {}},
        {"batch with intensity",
         {messta, frame("algdat3", rich), frame("algdat2", rich), messtp},
         {}},
        // The terminator inside raw peaks, at the very start of the payload, at the edge of
        // the frame-without-intensity length and inside the info block.
        {"payload reading end-CR-LF",
         {frame("algdat3", plain, {0, 100, 4000, plain - 5}),
          frame("algdat3", rich, {100, 9000, plain - 5, rich - 5}), messtp},
         {}},
        {"NUL bytes before the comma",
         {frame(std::string("alg\0dat3\0", 9), plain, {50}), messtp},
         {}},
        // Another token ends at its first terminator, wherever it is.
        {"unknown token cut at the terminator",
         {join({text("algdat3x,"), bytes(40, 'x'), text("end\r\n")}),
          join({bytes(20, 'y'), messtp})},
         text("algdat3")},
        // Fewer than 12 bytes are no message: they start the next one.
        {"short bytes join the next message", {join({text("ab,end\r\n"), messta}), messtp}, {}},
        {"ten bytes ending in CR LF", {join({text("getxx,ab\r\n"), messtp})}, {}},
        {"unfinished frame waits", {messta}, bytes(whole.begin(), whole.end() - 1)},
        // A frame of neither length: cut at its first terminator once the longer length is
        // reached; the bytes behind it are read again as messages of their own.
        {"malformed frame falls back to the terminator",
         {join({text("algdat3,"), bytes(30, 'z'), text("end\r\n")}), messtp,
          frame("algdat3", plain), frame("algdat3", plain)},
         {}},
    };
}

TEST(DataFraming, MessagesComeOutWhole_WhateverTheReceiveSizes) {
    for (const framing_case& c : framing_cases()) {
        const bytes stream = join({join(c.messages), c.rest});
        for (std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{4096},
                                  std::size_t{10240}, stream.size()}) {
            SCOPED_TRACE(std::string(c.name) + ", chunk " + std::to_string(chunk));
            data_framer framer;
            const std::vector<bytes> got = frame_all(stream, chunk, framer);
            ASSERT_EQ(got.size(), c.messages.size());
            for (std::size_t k = 0; k < got.size(); ++k) {
                EXPECT_EQ(got[k], c.messages[k]) << "message " << k;
            }
            EXPECT_EQ(framer.pending(), c.rest.size());
        }
    }
}

TEST(DataFraming, TwelveByteMinimum) {
    struct minimum_case {
        std::string bytes;
        std::size_t messages;
    } cases[] = {
        {"MESSTA,end\r\n", 1},  // 12 bytes
        {"MESSA,end\r\n", 0},   // 11
        {"end\r\n", 0},
        {"1234567end\r\n", 1},  // no comma needed
    };
    for (const minimum_case& c : cases) {
        SCOPED_TRACE(c.bytes);
        data_framer framer;
        std::vector<bytes> out;
        const bytes stream = text(c.bytes);
        framer.feed(stream.data(), stream.size(), out);
        EXPECT_EQ(out.size(), c.messages);
        EXPECT_EQ(framer.pending(), c.messages ? 0 : stream.size());
    }
}

TEST(DataToken, MatchesOnlyKnownTokensExactly) {
    struct token_case {
        std::string message;
        data_token token;
        std::size_t offset;  // checked for known tokens only
    } cases[] = {
        {"algdat3,xxxx", data_token::algdat3, 8},
        {"algdat2,xxxx", data_token::algdat2, 8},
        {"info,xxxxxx", data_token::info, 5},
        {"MESSTA,end\r\n", data_token::messta, 7},
        {"MESSTP,end\r\n", data_token::messtp, 7},
        {std::string("alg\0dat3,", 9), data_token::algdat3, 9},
        {std::string("\0\0MESSTP,", 9), data_token::messtp, 9},
        {"algdat3x,", data_token::other, 0},
        {"algdat,", data_token::other, 0},
        {"messta,end\r\n", data_token::other, 0},
        {"MESSTAend\r\n", data_token::other, 0},
        {",MESSTA,", data_token::other, 0},
        {"", data_token::other, 0},
    };
    for (const token_case& c : cases) {
        SCOPED_TRACE(c.message);
        const bytes message = text(c.message);
        const token_match match = find_token(message.data(), message.size());
        EXPECT_EQ(match.token, c.token);
        if (c.token != data_token::other) {
            EXPECT_EQ(match.offset, c.offset);
        }
    }
}

TEST(DataToken, InfoValuesAreBigEndianAtFixedOffsets) {
    const bytes info =
        join({text("info,"), bytes{0, 0, 0x01, 0x2C, 0, 1, 0x86, 0xA0, 0xDE, 0xAD, 0xBE, 0xEF},
              text(",end\r\n")});
    info_values values;
    ASSERT_TRUE(decode_info(info.data(), info.size(), values));
    EXPECT_EQ(values.announced, 300u);
    EXPECT_EQ(values.value, 100000u);
    EXPECT_EQ(values.third, 0xDEADBEEFu);

    info_values untouched;
    EXPECT_FALSE(decode_info(info.data(), 16, untouched));
    EXPECT_EQ(untouched.announced, 0u);
}

}  // namespace

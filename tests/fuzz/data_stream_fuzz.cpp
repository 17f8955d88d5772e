// The data connection's receive side: the byte stream cut into messages, in pieces of a size
// the first byte chooses, and each message's token and announcement read.
#include <cstdint>
#include <vector>

#include "sdk/net/data_framer.h"
#include "sdk/net/data_token.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t piece = 1 + data[0] * 64u;
    data_framer framer;
    std::vector<data_framer::message> messages;
    for (std::size_t at = 1; at < size; at += piece) {
        const std::size_t length = std::min(piece, size - at);
        // An exactly sized copy of each received piece, as a recv buffer would hold it.
        const std::vector<unsigned char> received(data + at, data + at + length);
        framer.feed(received.data(), received.size(), messages);
    }
    for (const data_framer::message& message : messages) {
        const token_match match = find_token(message.data(), message.size());
        info_values values;
        if (match.token == data_token::info) decode_info(message.data(), message.size(), values);
    }
    return 0;
}

/*
 * Recognises the token that opens a data message and reads the values of an info message.
 * find_token gathers the bytes before the first comma into a short text, skipping NULs, and
 * compares it with a fixed table. decode_info reads three big-endian words at fixed offsets.
 */
#include "sdk/net/data_token.h"

#include <cstring>

namespace {

constexpr std::size_t longest_token = 7;

struct token_name {
    const char* text;
    data_token token;
};

constexpr token_name token_names[] = {
    {"algdat3", data_token::algdat3}, {"info", data_token::info},
    {"algdat2", data_token::algdat2}, {"MESSTA", data_token::messta},
    {"MESSTP", data_token::messtp},
};

std::uint32_t read_be32(const unsigned char* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

}  // namespace

token_match find_token(const unsigned char* message, std::size_t size) {
    char text[longest_token + 1];
    std::size_t length = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char byte = message[i];
        if (byte == ',') {
            text[length] = '\0';
            for (const token_name& name : token_names) {
                if (std::strcmp(text, name.text) == 0) return {name.token, i + 1};
            }
            return {data_token::other, i + 1};
        }
        if (byte == 0) continue;
        // A token of more than seven non-NUL bytes returns the default match: other with offset 0.
        if (length == longest_token) return {};  // longer than every known token
        text[length++] = static_cast<char>(byte);
    }
    return {};  // no comma: the token runs into the terminator and matches nothing
}

bool decode_info(const unsigned char* message, std::size_t size, info_values& out) {
    // Seventeen bytes are needed to reach the end of the third word, at bytes 13 to 16.
    if (size < 17) return false;
    out.announced = read_be32(message + 5);
    out.value = read_be32(message + 9);
    out.third = read_be32(message + 13);
    return true;
}

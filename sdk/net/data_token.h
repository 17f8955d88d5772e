// The tokens that open the messages of the high-speed data connection.
#pragma once

#include <cstddef>
#include <cstdint>

enum class data_token { other, algdat3, info, algdat2, messta, messtp };

struct token_match {
    data_token token = data_token::other;
    // Bytes up to and including the comma after the token; a frame's bytes start here.
    std::size_t offset = 0;
};

// The token is the bytes before the first comma with NUL bytes left out; only an exact
// match counts, so "algdat3x" is no frame.
token_match find_token(const unsigned char* message, std::size_t size);

inline bool is_frame_token(data_token token) {
    return token == data_token::algdat3 || token == data_token::algdat2;
}

// Batch start, batch end and announcement must survive a queue overflow.
inline bool is_control_token(data_token token) {
    return token == data_token::messta || token == data_token::messtp || token == data_token::info;
}

// The three big-endian values of an "info" message at bytes 5 to 16.
struct info_values {
    std::uint32_t announced = 0;
    std::uint32_t value = 0;
    std::uint32_t third = 0;
};

// False when the message is too short to hold them.
bool decode_info(const unsigned char* message, std::size_t size, info_values& out);

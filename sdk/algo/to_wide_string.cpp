#include "sdk/algo/to_wide_string.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>

wchar_t* to_wide_string(const char* text) {
    // Every wide character takes at least one byte, so L bytes (terminator included) give at
    // most L wide characters.
    const std::size_t length = std::strlen(text) + 1;
    auto* wide = static_cast<wchar_t*>(std::malloc(length * sizeof(wchar_t)));
    if (wide == nullptr) return nullptr;
    std::mbstate_t state{};
    std::size_t read = 0;
    std::size_t written = 0;
    for (;;) {
        wchar_t character;
        std::size_t used = std::mbrtowc(&character, text + read, length - read, &state);
        if (used == static_cast<std::size_t>(-1) || used == static_cast<std::size_t>(-2)) {
            character = L'\uFFFD';
            used = 1;
            state = std::mbstate_t{};
        } else if (used == 0) {
            wide[written] = L'\0';
            return wide;
        }
        wide[written++] = character;
        read += used;
    }
}

// Conversion of a narrow text in the current locale's encoding to a wide text.
#pragma once

// Returns a new zero-terminated wide copy of `text` (zero-terminated) that the caller releases
// with free(), or null when memory runs out. A byte that does not start a valid character
// becomes U+FFFD, so the conversion never fails half-way.
wchar_t* to_wide_string(const char* text);

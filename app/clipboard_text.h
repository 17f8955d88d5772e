#pragma once

#include <string>

// Puts the text up to its first NUL byte on the clipboard. The bytes are UTF-8, the local 8-bit
// encoding. Under X11 the clipboard is served by this process, so the text stays available only
// while the application runs.
void copyTextToClipboard(std::string text);

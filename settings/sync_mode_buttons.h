// Which of the trigger page's six synchronisation radio buttons a mode checks and shows. Three
// exclusive pairs: off/on, server/client, alternate/sync; a pair shows only when the pair
// before it leads there.
#pragma once

namespace syncModeButtons {

enum Button { off, on, server, client, alternate, sync, count };

// Modes the page offers: 0 off, 1 server, 2 client alternating, 3 client in sync.
constexpr int highestMode = 3;

// A mode outside 1..3 is shown as off.
constexpr int shownMode(int mode) { return mode >= 1 && mode <= highestMode ? mode : 0; }

constexpr bool checked(int mode, Button button) {
    const int m = shownMode(mode);
    switch (button) {
        case off:
            return m == 0;
        case on:
            return m != 0;
        case server:
            return m <= 1;
        case client:
            return m >= 2;
        case alternate:
            return m != 3;
        case sync:
            return m == 3;
        default:
            return false;
    }
}

constexpr bool visible(int mode, Button button) {
    const int m = shownMode(mode);
    if (button == server || button == client) return m >= 1;
    if (button == alternate || button == sync) return m >= 2;
    return true;
}

// The mode a click on the button applies.
constexpr int modeOfButton(Button button) {
    switch (button) {
        case on:
        case server:
            return 1;
        case client:
        case alternate:
            return 2;
        case sync:
            return 3;
        default:
            return 0;
    }
}

}  // namespace syncModeButtons

// The application's fixed pauses and polling intervals (app/pause_lengths.h) as its test
// programs take them: short. The tests wait for what follows a pause, a message handled or a
// read made, and none checks a pause's length, so the real lengths would only be waited out.
#pragma once

#include <initializer_list>

#include "app/pause_lengths.h"

inline void shorten_application_pauses() {
    constexpr int short_ms = 10;
    using namespace pauseLengths;
    for (int* pause :
         {&acquisitionStart, &triggerSettle, &connectOutcomePoll, &mainWindowStatusPoll,
          &defaultViewsDelay, &settingsClose, &batchStartButton, &heightViewTick,
          &exposureReadBack, &maskMessagePoll, &maskReadSettle})
        *pause = short_ms;
}

// The application's fixed pauses and polling intervals (app/pause_lengths.h) as its test
// programs take them: short. The tests wait for what follows a pause, a message handled or a
// read made, and none checks a pause's length, so the real lengths would only be waited out.
// A test whose check relies on a pause's length gives it back for its own scope.
#pragma once

#include <initializer_list>

#include "app/pause_lengths.h"

inline void shorten_application_pauses() {
    constexpr int short_ms = 10;
    // Each heartbeat read holds the connection for 10 ms: every 10 ms the heartbeat would take
    // half of it from the test, every 100 ms a tenth.
    constexpr int heartbeat_period_ms = 100;
    using namespace pauseLengths;
    for (int* pause : {&acquisitionStart, &heartbeatFirstDelay, &batchModeRetry, &ioArmWait,
                       &triggerSettle, &connectOutcomePoll, &mainWindowStatusPoll,
                       &defaultViewsDelay, &settingsStatusPoll, &settingsClose, &batchStartButton,
                       &heightViewTick, &exposureReadBack, &maskMessagePoll, &maskReadSettle})
        *pause = short_ms;
    heartbeatPeriod = heartbeat_period_ms;
}

// A pause of another length until the end of the scope. Made and ended while none of the
// client's threads runs (before connecting, after disconnecting), as they read the pauses.
class scoped_pause {
  public:
    scoped_pause(int& pause, int ms) : pause_(pause), kept_(pause) { pause_ = ms; }
    ~scoped_pause() { pause_ = kept_; }
    scoped_pause(const scoped_pause&) = delete;
    scoped_pause& operator=(const scoped_pause&) = delete;

  private:
    int& pause_;
    int kept_;
};

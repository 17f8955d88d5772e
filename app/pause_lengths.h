// The application's fixed pauses and polling intervals, in ms: how long it waits where nothing
// tells it sooner (a worker's message, a sensor that needs a moment, a user's double click).
// They are listed here, in one place, so that test programs can shorten those whose length no
// test checks; waiting them out would otherwise take much of a test run. The application never
// changes them; a test program sets them before it starts any thread.
#pragma once

namespace pauseLengths {

// The client, between starting the heartbeat and the first acquisition thread.
inline int acquisitionStart = 200;
// The client's heartbeat reads the sensor this long after connecting, then this often.
inline int heartbeatFirstDelay = 1000;
inline int heartbeatPeriod = 2000;
// The batch thread looks again this long after it found batch mode off; armed, it waits this
// long for a trigger before it arms again.
inline int batchModeRetry = 200;
inline int ioArmWait = 200;
// The client, between a software trigger and the read of its images.
inline int triggerSettle = 1000;
// The connection dialog looks this often for the outcome of an attempt.
inline int connectOutcomePoll = 200;
// The main window refreshes its status line this often, and opens its default sub-windows
// this long after it was built.
inline int mainWindowStatusPoll = 200;
inline int defaultViewsDelay = 300;
// The settings dialog refreshes its status line this often. It waits this long before it
// closes, and again after it has saved; its batch start button stays disabled this long.
inline int settingsStatusPoll = 500;
inline int settingsClose = 500;
inline int batchStartButton = 300;
// The height view converts new batch rows this often.
inline int heightViewTick = 250;
// The imaging panel reads the exposure step back this long after a change.
inline int exposureReadBack = 300;
// The mask areas panel reads its workers' messages this often; its read waits this long
// before it asks the sensor.
inline int maskMessagePoll = 200;
inline int maskReadSettle = 100;

}  // namespace pauseLengths

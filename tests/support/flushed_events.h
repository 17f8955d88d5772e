// Waits until the GUI thread has handled what was posted to it before the call: posted events,
// queued signals and zero-time timers. A zero-time timer started now fires after all of them,
// so its firing is the positive event that a check of "nothing more happened" waits for.
#pragma once

#include <QObject>
#include <QTest>
#include <QTimer>

inline bool flush_posted_events(int ms = 5000) {
    QObject context;  // ends the timer with the call, also when the wait gives up
    bool fired = false;
    QTimer::singleShot(0, &context, [&fired] { fired = true; });
    return QTest::qWaitFor([&fired] { return fired; }, ms);
}

// The correction forms' tests: a sensor emulator on 127.0.60.x whose scene the client has read
// once, so that the latest profile is the scene's, and the traffic the forms caused after that.
#pragma once

#include <gtest/gtest.h>

#include <QTest>
#include <cstdint>
#include <string>
#include <vector>

#include "emulator/scene.h"
#include "support/client_fixture.h"
#include "support/client_traffic.h"

inline std::string correction_address(int last_part) {
    return "127.0.60." + std::to_string(last_part);
}

// The scene z = slope · x (both in mm).
inline emulator::scene rising(double slope) {
    emulator::scene line;
    line.kind = emulator::scene_kind::slope;
    line.slope = slope;
    return line;
}

// Connects and lets the outline thread store one profile of the scene, then stops it and
// forgets the traffic so far.
inline testing::AssertionResult connect_with_profile(client_fixture& fixture,
                                                     const emulator::scene& what) {
    fixture.sensor.state().set_scene(what);
    if (const int result = fixture.connect(); result != 0)
        return testing::AssertionFailure() << "connect gave " << result;
    LinelaserClient& client = fixture.client;
    const int before = client.framesReceived();
    client.startOutlineThread();
    const bool stored = QTest::qWaitFor([&] { return client.framesReceived() > before; }, 10000);
    client.stopAcquisition();
    fixture.take_events();
    fixture.sensor.clear_traffic();
    if (!stored) return testing::AssertionFailure() << "no profile within 10 s";
    return testing::AssertionSuccess();
}

// A register's signed value as the sensor's frames carry it.
inline std::uint32_t wire(std::int32_t value) { return static_cast<std::uint32_t>(value); }

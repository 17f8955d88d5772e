// The emulated sensor of a benchmark and the client's connection to it. A step that fails
// skips the benchmark with its reason; the caller returns on false.
#pragma once

#include <benchmark/benchmark.h>

#include <QString>

#include "app/client/linelaser_client.h"
#include "emulator/sensor_emulator.h"

inline bool startEmulator(benchmark::State& state, emulator::sensor_emulator& sensor) {
    if (sensor.start()) return true;
    state.SkipWithError("the emulator did not start");
    return false;
}

// Connects as the connection dialog does, then stops the acquisition thread the connection
// started, so that the benchmark drives the client alone.
inline bool connectStopped(benchmark::State& state, LinelaserClient& client,
                           const emulator::sensor_emulator& sensor) {
    if (client.connectSensor(QString::fromStdString(sensor.address()), sensor.command_port()) ==
            0 &&
        client.stopAcquisition())
        return true;
    state.SkipWithError("no connection to the emulator");
    return false;
}

// A connection attempt of the connection dialog, run on a detached thread. The thread reports
// through an outcome object it shares with the attempt, never through the dialog, so a dialog
// closed or destroyed meanwhile is never written to.
#pragma once

#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>

class LinelaserClient;

// The outcome values the dialog turns into its messages.
enum ConnectState : std::uint8_t {
    statePending = 0,
    stateConnected = 1,
    stateFailed = 2,
    stateFirmwareTooOld = 3,
    stateVersionTimeout = 4,  // any result the client is not known to give
    stateFirmwareIncompatible = 5,
};

// The state that a result of LinelaserClient::connectSensor stands for.
ConnectState connectStateOf(int result);

class ConnectAttempt {
  public:
    explicit ConnectAttempt(LinelaserClient& client);

    // Starts connecting to ip:portText on a thread of its own, which also sets the profile
    // chart's axis limits from the device facts afterwards. A port text that is not a decimal
    // number is port 0. False, and nothing started, while an attempt runs.
    bool start(const QString& ip, const QString& portText);
    bool running() const { return outcome_ != nullptr; }
    // The outcome once the thread has posted it, which ends the attempt; statePending before.
    ConnectState take();

  private:
    LinelaserClient& client_;
    std::shared_ptr<std::atomic<std::uint8_t>> outcome_;  // null while no attempt runs
};

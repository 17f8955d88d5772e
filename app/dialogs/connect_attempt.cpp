#include "app/dialogs/connect_attempt.h"

#include <thread>

#include "app/client/connect_result.h"
#include "app/client/device_info.h"
#include "app/client/linelaser_client.h"
#include "app/dialogs/profile_limits_update.h"

ConnectState connectStateOf(int result) {
    switch (result) {
        case connectOk:
            return stateConnected;
        case connectFailed:
            return stateFailed;
        case firmwareTooOld:
            return stateFirmwareTooOld;
        case firmwareIncompatible:
            return stateFirmwareIncompatible;
        default:
            return stateVersionTimeout;
    }
}

ConnectAttempt::ConnectAttempt(LinelaserClient& client) : client_(client) {}

bool ConnectAttempt::start(const QString& ip, const QString& portText) {
    if (running()) return false;
    outcome_ = std::make_shared<std::atomic<std::uint8_t>>(statePending);
    bool isNumber = false;
    const int port = portText.toInt(&isNumber, 10);
    // The thread holds its own copies of the texts and of the outcome's ownership; the client
    // lives until the process ends and its shutdown waits for a connect in progress.
    std::thread([client = &client_, outcome = outcome_, ip, port = isNumber ? port : 0] {
        const ConnectState state = connectStateOf(client->connectSensor(ip, port));
        applyProfileChartLimits(client->copyDeviceInfo());
        // Posted last, so that whoever sees the outcome also sees the limits.
        outcome->store(state);
    }).detach();
    return true;
}

ConnectState ConnectAttempt::take() {
    if (!running()) return statePending;
    const auto state = static_cast<ConnectState>(outcome_->load());
    if (state != statePending) outcome_.reset();
    return state;
}

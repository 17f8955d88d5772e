// Outcomes of connecting to a sensor; the connection dialog turns each into its message.
#pragma once

enum ConnectResult : int {
    connectOk = 0,
    connectFailed = 2,
    firmwareTooOld = 3,
    firmwareIncompatible = 5,
};

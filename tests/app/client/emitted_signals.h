// What the client emitted while the recorder lived, in order, as "name(argument)".
#pragma once

#include <QObject>
#include <algorithm>
#include <string>
#include <vector>

#include "app/client/linelaser_client.h"

// Three signals are logged without parentheses, so tests must compare those exact texts; signals
// with an int show it, as in laser_batch_state(1).
class emitted_signals {
  public:
    explicit emitted_signals(LinelaserClient& client) {
        // Connected through `context_`: the connections end with the recorder, also on the
        // process-wide client.
        QObject::connect(&client, &LinelaserClient::signal_sendclose, &context_,
                         [this] { seen.push_back("sendclose()"); });
        QObject::connect(&client, &LinelaserClient::signal_laser_conn, &context_,
                         [this] { seen.push_back("laser_conn()"); });
        QObject::connect(&client, &LinelaserClient::signal_laser_batch_state, &context_,
                         [this](int value) {
                             seen.push_back("laser_batch_state(" + std::to_string(value) + ")");
                         });
        QObject::connect(&client, &LinelaserClient::signal_recv_type_datas, &context_,
                         [this](int value) {
                             seen.push_back("recv_type_datas(" + std::to_string(value) + ")");
                         });
        QObject::connect(&client, &LinelaserClient::signal_sendCmdError, &context_,
                         [this] { seen.push_back("sendCmdError"); });
        QObject::connect(&client, &LinelaserClient::signal_recvSizeEnd, &context_,
                         [this] { seen.push_back("recvSizeEnd"); });
        QObject::connect(&client, &LinelaserClient::signal_recv_regkey, &context_,
                         [this] { seen.push_back("recv_regkey"); });
    }
    // Copying is deleted because every lambda captures `this`; a copy's log would never grow.
    emitted_signals(const emitted_signals&) = delete;
    emitted_signals& operator=(const emitted_signals&) = delete;

    // Whether `signal` came at all.
    bool has(const std::string& signal) const {
        return std::find(seen.begin(), seen.end(), signal) != seen.end();
    }

    // Public, so tests clear it between cases and compare it whole.
    std::vector<std::string> seen;

  private:
    // Declared after `seen`, so it is destroyed first and its connections end while `seen` still
    // exists.
    QObject context_;
};

// What a client holds before any sensor was connected, and how it learns of a lost connection.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <algorithm>

#include "own_client.h"

namespace {

TEST(ClientState, AFreshClientHoldsNoDataAndPumpsEvents) {
    own_client client;
    EXPECT_FALSE(client.connected);
    EXPECT_FALSE(client.running);
    EXPECT_TRUE(client.eventTimer.isActive());
    EXPECT_TRUE(std::all_of(client.centreLine.get(),
                            client.centreLine.get() + LinelaserClient::profilePoints,
                            [](float row) { return row == -9999.0f; }))
        << "a peak line before the first camera image";
    std::lock_guard<std::mutex> lock(client.batchMutex);
    EXPECT_EQ(client.batchStore.heights.size(), 30000u);
    EXPECT_EQ(client.batchStore.intensities.size(), 30000u);
    EXPECT_EQ(client.batchStore.rowInfo.size(), 30000u);
}

TEST(ClientState, ALostConnectionClearsTheFlagAndTellsTheUserInterface) {
    own_client client;
    client.connected = true;
    QSignalSpy closes(&client, &LinelaserClient::signal_sendclose);
    client.slot_tcpdisconnected();
    EXPECT_FALSE(client.connected);
    EXPECT_EQ(closes.count(), 1);
}

}  // namespace

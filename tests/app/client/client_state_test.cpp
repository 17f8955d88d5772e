// What a client holds before any sensor was connected, and how it learns of a lost connection.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <algorithm>
#include <vector>

#include "app/client/client_test_access.h"
#include "own_client.h"

namespace {

// A client that never connected already runs its event timer. Its peak line is all −9999, and the
// batch store holds 30000 empty rows for heights, intensities and row facts alike.
TEST(ClientState, AFreshClientHoldsNoDataAndPumpsEvents) {
    own_client client;
    ClientTestAccess access(client);
    EXPECT_FALSE(client.isConnected());
    EXPECT_FALSE(access.running());
    EXPECT_TRUE(access.eventTimer().isActive());
    const std::vector<float> peaks = access.centreLine(LinelaserClient::profilePoints);
    EXPECT_TRUE(std::all_of(peaks.begin(), peaks.end(), [](float row) { return row == -9999.0f; }))
        << "a peak line before the first camera image";
    client.readBatchStore([](const BatchStore& store) {
        EXPECT_EQ(store.heights.size(), 30000u);
        EXPECT_EQ(store.intensities.size(), 30000u);
        EXPECT_EQ(store.rowInfo.size(), 30000u);
    });
}

// The flag is set by hand instead of connecting, and the disconnect slot is called directly. The
// client must clear the flag and emit signal_sendclose exactly once.
TEST(ClientState, ALostConnectionClearsTheFlagAndTellsTheUserInterface) {
    own_client client;
    ClientTestAccess(client).setConnected(true);
    QSignalSpy closes(&client, &LinelaserClient::signal_sendclose);
    client.slot_tcpdisconnected();
    EXPECT_FALSE(client.isConnected());
    EXPECT_EQ(closes.count(), 1);
}

}  // namespace

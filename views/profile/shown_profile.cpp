/*
 * Fills the shown X and Z buffers from the client, resizing both to its profile width clamped to
 * LinelaserClient::profilePoints. It then either keeps the copied heights or overwrites every
 * height with -9999.
 */
#include "views/profile/shown_profile.h"

#include <algorithm>

#include "app/client/client_registers.h"
#include "app/client/linelaser_client.h"

namespace {

constexpr int profileMode = 0;
constexpr double invalidHeight = -9999.0;

int pointsOf(int width) { return std::clamp(width, 0, LinelaserClient::profilePoints); }

}  // namespace

ShownProfile::ShownProfile(int width) : xs(pointsOf(width), 0.0), zs(pointsOf(width), 0.0) {}

bool ShownProfile::takeLatest(LinelaserClient& client) {
    // Batch mode (1) and a failed read (-1) alike keep the last live profile on screen.
    if (client.readRegister(clientRegisters::batchMode) != profileMode) return false;
    return copyFrom(client);
}

bool ShownProfile::takeCleared(LinelaserClient& client) {
    if (!copyFrom(client)) return false;
    zs.fill(invalidHeight);
    return true;
}

bool ShownProfile::copyFrom(LinelaserClient& client) {
    const int n = pointsOf(client.profileWidth());
    xs.resize(n);
    zs.resize(n);
    if (!client.copyProfile(xs.data(), zs.data(), n)) return false;
    // A width that clamps to zero returns false even when the copy itself succeeded.
    return n >= 1;
}

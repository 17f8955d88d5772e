/*
 * Copies the client's latest profile into two vectors sized to the sensor's profile width, clamped
 * to 0..4096.
 */
#include "views/profile/correction_profile.h"

#include <algorithm>

#include "app/client/linelaser_client.h"

bool copyCorrectionProfile(std::vector<double>& x, std::vector<double>& z) {
    LinelaserClient& client = LinelaserClient::instance();
    const auto n = static_cast<std::size_t>(
        std::clamp(client.profileWidth(), 0, LinelaserClient::profilePoints));
    // Both vectors are resized and zeroed before the copy. A width of 5000 gives 4096 points; a
    // negative width gives none and false.
    x.assign(n, 0.0);
    z.assign(n, 0.0);
    if (n == 0) return false;
    return client.copyProfile(x.data(), z.data(), static_cast<int>(n));
}

#include "app/client/firmware_check.h"

namespace {

constexpr std::uint32_t oldestVersion = 1058;  // 0x422, for registers 134 and 135
constexpr std::uint32_t oldestBuild = 4158;    // 0x103e, register 166
// These register-134 versions do not work with a register 135 beyond 1059 (0x423).
constexpr std::uint32_t narrowVersions[] = {1280, 1281, 1058};
constexpr std::uint32_t newestPartnerOfNarrow = 1059;

}  // namespace

ConnectResult firmwareVerdict(std::uint32_t register134, std::uint32_t register135,
                              std::uint32_t register166) {
    if (register134 < oldestVersion || register135 < oldestVersion || register166 < oldestBuild)
        return firmwareTooOld;
    for (const std::uint32_t narrow : narrowVersions)
        if (register134 == narrow && register135 > newestPartnerOfNarrow)
            return firmwareIncompatible;
    return connectOk;
}

// Socket library start-up of the device registry, driven through the platform's start-up hook.
#include "sdk/net/wsa_holder.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/socket.h"

namespace {

// Start-up hooks with fixed answers, each matching platform::socket_startup_fn. This one reports a
// nonzero result and grants nothing, which the holder must treat as a failed start.
int refuse_startup(std::uint16_t, std::uint16_t* granted) {
    *granted = 0;
    return 10091;
}
// These hooks succeed but grant a word other than the requested 2. Because 0x0202 is refused as
// well, the holder checks the whole granted word, not only its low byte.
int grant_version_1_1(std::uint16_t, std::uint16_t* granted) {
    *granted = 0x0101;
    return 0;
}
int grant_version_2_2(std::uint16_t, std::uint16_t* granted) {
    *granted = 0x0202;
    return 0;
}
int grant_version_3_0(std::uint16_t, std::uint16_t* granted) {
    *granted = 0x0003;
    return 0;
}

// Kept at file level so that a plain function hook can record the word the holder asked for.
std::uint16_t last_requested = 0;
int grant_what_was_asked(std::uint16_t requested, std::uint16_t* granted) {
    last_requested = requested;
    *granted = requested;
    return 0;
}

class WsaHolder : public ::testing::Test {
  protected:
    // Clearing the hook after each test keeps one test's fixed answer from reaching the tests that
    // follow.
    void TearDown() override { platform::set_socket_startup_hook(nullptr); }
};

TEST_F(WsaHolder, StartsVersionTwoAndSaysSo) {
    platform::set_socket_startup_hook(grant_what_was_asked);
    ::testing::internal::CaptureStdout();
    // The holder starts the library in its constructor, so its text lands in the captured output.
    const wsa_holder holder;
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Socket2.0 init suc!\n");
    EXPECT_EQ(last_requested, 2);
    EXPECT_EQ(holder.result, 0);
}

TEST_F(WsaHolder, FailedStartsPrintAndThrowTheirTexts) {
    struct failure {
        platform::socket_startup_fn startup;
        const char* printed;
        const char* thrown;
    };
    const failure failures[] = {
        {refuse_startup, "Socket2.0 init err，Exit!\n", "Socket2.0 err"},
        {grant_version_1_1, "Socket != 2\n", "Socket != 2"},
        {grant_version_2_2, "Socket != 2\n", "Socket != 2"},
        {grant_version_3_0, "Socket != 2\n", "Socket != 2"},
    };
    // Each failure is thrown out of the constructor as a C string and caught here as const char*.
    // If nothing is thrown, caught stays empty and the comparison fails.
    for (const failure& f : failures) {
        SCOPED_TRACE(f.thrown);
        platform::set_socket_startup_hook(f.startup);
        ::testing::internal::CaptureStdout();
        std::string caught;
        try {
            wsa_holder holder;
        } catch (const char* text) {
            caught = text;
        }
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), f.printed);
        EXPECT_EQ(caught, f.thrown);
    }
}

}  // namespace

/*
 * Tests the start and stop entry points against an emulated sensor: which frames each sends, in
 * what order, and what each returns. Starts are refused with no traffic when register 287 held 0
 * at open. A software start reads 336, writes 14 when it held 0 or 12 but not 15, strobes 141 and
 * writes 12. Stop strobes 142 and writes 12. An IO start writes 13, waits on 294 and still ends
 * with 12 on time-out. Faults become the transfer code, unknown ids the no-device code, and stop
 * restores a rolling batch through 138.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "opened_device.h"

namespace {

using frame = opened_device::frame;

TEST(MeasureControl, StartsOutsideBatchModeAreRefusedWithoutTraffic) {
    opened_device link("127.0.9.20");
    // Batch mode 0 is written to 287 before opening, and the open's traffic is cleared, so any
    // frame seen afterwards would come from the start calls.
    link.open_quietly(0);
    EXPECT_EQ(TRQ5_StartMeasure(link.id), TRQ5_ERR_BATCH_MODE_OFF);
    EXPECT_EQ(TRQ5_2_StartMeasure(link.id, 0), TRQ5_ERR_BATCH_MODE_OFF);
    EXPECT_EQ(TRQ5_StartIOMeasure(link.id, 50), TRQ5_ERR_BATCH_MODE_OFF);
    EXPECT_EQ(TRQ5_2_StartIOTriggerMeasure(link.id, 50, 0), TRQ5_ERR_BATCH_MODE_OFF);
    EXPECT_TRUE(link.sensor.traffic().empty());
    // A refused start must also leave the measuring flag clear.
    EXPECT_FALSE(link.device()->cmd.measuring_flag);
}

TEST(MeasureControl, SoftwareStartAnnouncesItselfUnlessTheModeIsKept) {
    struct start_case {
        std::uint32_t mode;
        std::vector<frame> expected;
    };
    const std::vector<start_case> cases = {
        {0, {read_of(336), write_of(336, 14), write_of(141, 1), write_of(336, 12)}},
        {12, {read_of(336), write_of(336, 14), write_of(141, 1), write_of(336, 12)}},
        {15, {read_of(336), write_of(141, 1), write_of(336, 12)}},
    };
    for (const start_case& c : cases) {
        SCOPED_TRACE("register 336 = " + std::to_string(c.mode));
        opened_device link("127.0.9.21");
        link.open_quietly();
        // This is set after opening, so it is the value the start's first read of 336 returns.
        link.sensor.state().set_register(336, c.mode);
        EXPECT_EQ(TRQ5_StartMeasure(link.id), TRQ5_OK);
        EXPECT_EQ(link.frames(), c.expected);
        // Every software start case sets the flag, unlike the IO start below.
        EXPECT_TRUE(link.device()->cmd.measuring_flag);
    }
}

TEST(MeasureControl, StopWritesTheStopStrobeAndTheDoneMode) {
    opened_device link("127.0.9.22");
    link.open_quietly();
    EXPECT_EQ(TRQ5_2_StopMeasure(link.id), TRQ5_OK);
    EXPECT_EQ(link.frames(), (std::vector<frame>{write_of(142, 1), write_of(336, 12)}));
}

TEST(MeasureControl, FailedTransfersAreReportedAsOneCode) {
    struct failure_case {
        const char* name;
        std::uint8_t command;
        std::uint32_t reg;
        std::function<int(int)> call;
    };
    const std::vector<failure_case> cases = {
        {"start: mode read", 161, 336, [](int id) { return TRQ5_StartMeasure(id); }},
        {"start: strobe", 160, 141, [](int id) { return TRQ5_StartMeasure(id); }},
        {"stop: strobe", 160, 142, [](int id) { return TRQ5_StopMeasure(id); }},
        {"stop: done mode", 160, 336, [](int id) { return TRQ5_StopMeasure(id); }},
        {"IO start: mode read", 161, 336, [](int id) { return TRQ5_StartIOMeasure(id, 50); }},
    };
    for (const failure_case& c : cases) {
        SCOPED_TRACE(c.name);
        opened_device link("127.0.9.23");
        link.open_quietly();
        // The fault matches one command (160 write, 161 read) and one register, so each case
        // breaks a different step of a call. Every one of these must come back as the single
        // transfer code.
        link.sensor.inject(fault_on(emulator::fault_kind::wrong_register, c.command, c.reg));
        EXPECT_EQ(c.call(link.id), TRQ5_ERR_TRANSFER);
    }
}

TEST(MeasureControl, IoStartWaitsForAFrameAndEndsWithTheDoneMode) {
    opened_device link("127.0.9.24");
    link.open_quietly();
    link.sensor.state().set_register(294, 5);
    // 294 holds 5, and scripted reads return 5, 5 and then 6; that change is what ends the wait.
    link.sensor.state().script_reads(294, {5, 5, 6});
    EXPECT_EQ(TRQ5_StartIOMeasure(link.id, 2000), TRQ5_OK);
    const std::vector<frame> seen = link.frames();
    // The number of polls of 294 is not fixed, so only the first three frames and the last one are
    // pinned.
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen[0], read_of(336));
    EXPECT_EQ(seen[1], write_of(336, 13));
    EXPECT_EQ(std::get<1>(seen[2]), 294u);
    EXPECT_EQ(seen.back(), write_of(336, 12));
    // An IO start leaves nothing for a setting change to stop.
    EXPECT_FALSE(link.device()->cmd.measuring_flag);
}

TEST(MeasureControl, IoStartThatTimesOutStillEndsWithTheDoneMode) {
    opened_device link("127.0.9.25");
    link.open_quietly();
    // With 336 at 15 the write of 13 is skipped. Nothing changes 294 here, so the 100 ms wait
    // times out, yet 12 is still written last.
    link.sensor.state().set_register(336, 15);
    EXPECT_EQ(TRQ5_StartIOMeasure(link.id, 100), TRQ5_ERR_TIMEOUT);
    const std::vector<frame> seen = link.frames();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), read_of(336));
    EXPECT_NE(seen[1], write_of(336, 13));
    EXPECT_EQ(seen.back(), write_of(336, 12));
}

TEST(MeasureControl, AbsentDeviceIsReportedByEveryEntry) {
    // Id 77 is never opened, so each entry must report no device.
    EXPECT_EQ(TRQ5_StartMeasure(77), TRQ5_ERR_NO_DEVICE);
    EXPECT_EQ(TRQ5_StopMeasure(77), TRQ5_ERR_NO_DEVICE);
    EXPECT_EQ(TRQ5_StartIOMeasure(77, 10), TRQ5_ERR_NO_DEVICE);
}

}  // namespace

namespace {

TEST(MeasureControl, StopEndsARollingBatchByRestoringItsRegister) {
    struct rolling_case {
        const char* name;
        bool restore_fails;
        int expected;
        bool rolling_after;
    };
    const std::vector<rolling_case> cases = {
        {"restored", false, TRQ5_OK, false},
        {"restore refused", true, TRQ5_ERR_MALFORMED, true},
    };
    for (const rolling_case& c : cases) {
        SCOPED_TRACE(c.name);
        opened_device link("127.0.9.30");
        link.open_quietly();
        // The client is put in a rolling batch with 77 saved, and stop must write that value back
        // to 138 after its usual two frames.
        laserclient_height& data = link.device()->data;
        data.set_rolling(true);
        data.saved_register_value = 77;
        // The fault on the restore write makes stop return malformed and keeps the client rolling;
        // all three frames are sent in both cases.
        if (c.restore_fails)
            link.sensor.inject(fault_on(emulator::fault_kind::wrong_register, 160, 138));
        EXPECT_EQ(TRQ5_StopMeasure(link.id), c.expected);
        EXPECT_EQ(link.frames(),
                  (std::vector<frame>{write_of(142, 1), write_of(336, 12), write_of(138, 77)}));
        EXPECT_EQ(data.rolling(), c.rolling_after);
    }
}

}  // namespace

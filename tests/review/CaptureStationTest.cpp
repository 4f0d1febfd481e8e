/*
 * Checks the capture station's state machine against a fake board, a fake station and a clock that
 * moves only when a test moves it. A normal sitting goes from init through start, getBarCode,
 * wait1stGrab, wait2ndGrab and waitDone back to start. A failed second grab leads to
 * wait2ndGrabRetry, and a missing camera or too many failures to hasError. Each test uses DriveTo
 * to reach a state with empty records, sets inputs and answers, and then calls Step. The fakes
 * record what the machine did, and the tests compare those records and the new state.
 */
#include "review/CaptureStation.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

using S = tCaptureState;

// Records outputs as text: "all 255" for a whole byte and "0 on" for a single bit. The order of
// the writes is kept.
struct tFakeBoard : MCaptureBoard {
    SInt16 readResult = 0;
    UInt8 input = 0;
    int reads = 0;
    std::vector<std::string> writes;

    SInt16 ReadInput(UInt8& byte) override {
        ++reads;
        // The byte is handed over even when the read is said to fail. A machine that ignored the
        // result would act on it, which the rows with a failed read would show.
        byte = input;
        return readResult;
    }
    void WriteOutput(UInt8 byte) override { writes.push_back("all " + std::to_string(byte)); }
    void SwitchOutput(UInt8 bit, bool on) override { writes.push_back(std::to_string(bit) + (on ? " on" : " off")); }
};

struct tFakeStation : MCaptureStation {
    std::vector<long> posted;
    bool sittingStarts = true;
    bool camera = true;
    std::deque<SInt16> grabResults; // 0 once they run out
    int grabs = 0, beeps = 0;
    std::vector<std::string> messages;

    void PostChange(long code) override { posted.push_back(code); }
    // The check runs wherever a sitting is started: the machine passes an empty barcode on.
    bool StartSchoolSitting(const std::string& barcode) override {
        EXPECT_TRUE(barcode.empty());
        return sittingStarts;
    }
    bool HasCamera() override { return camera; }
    // Each attempt counts, whether it succeeds or not. Results are used up from the front, with 0
    // meaning a grab that worked.
    SInt16 GrabImage() override {
        ++grabs;
        if (grabResults.empty())
            return 0;
        SInt16 result = grabResults.front();
        grabResults.pop_front();
        return result;
    }
    void Beep() override { ++beeps; }
    void Message(const std::string& text) override { messages.push_back(text); }
};

constexpr UInt8 kStart = TCaptureStation::kStartSwitch, kTrigger = TCaptureStation::kGrabTrigger;

// board, station and now are declared before machine, which is built with references to the fakes
// and a clock that reads now through this.
struct tStationFixture {
    tFakeBoard board;
    tFakeStation station;
    UInt32 now = 1000;
    TCaptureStation machine;

    explicit tStationFixture(tCaptureDelays delays = {}) : machine(board, station, delays, [this] { return now; }) {}

    // Walks a sitting along its normal path up to `state`, then forgets what was recorded.
    void DriveTo(S state) {
        // One entry for each step of the normal path: init, start pressed, barcode, first grab,
        // second grab. The loop stops as soon as the wanted state is reached, so getBarCode takes
        // two steps. The clock stands still here, so a delayed grab cannot be passed on the way.
        const std::vector<std::pair<UInt8, SInt16>> path{
            {0, 0}, {kStart, 0}, {kStart, 0}, {kStart | kTrigger, 0}, {kStart | kTrigger, 0}};
        // The retry state is not on the normal path. The walk goes to wait2ndGrab, and one failed
        // grab then leads into it.
        const S along = state == S::wait2ndGrabRetry ? S::wait2ndGrab : state;
        for (const auto& [input, grab] : path) {
            if (machine.State() == along)
                break;
            board.input = input;
            station.grabResults = {grab};
            machine.Step();
        }
        if (state == S::wait2ndGrabRetry) {
            board.input = kStart | kTrigger;
            station.grabResults = {-1};
            machine.Step();
        }
        ASSERT_EQ(machine.State(), state);
        // The fakes are reset in place, so the machine's references stay good. This also puts
        // camera, sittingStarts and readResult back to their defaults, so a test has to set its
        // own values after DriveTo.
        board = {};
        station = {};
    }
};

// One row describes a single Step: the state before it, the input and results it meets, and what
// it must leave behind. grabs counts the attempts in that step alone.
struct tTransition {
    const char* name;
    S from;
    UInt8 input;
    SInt16 readResult;
    SInt16 grabResult;
    S to;
    std::vector<long> posted;
    std::vector<std::string> writes;
    int grabs = 0;
    bool keepsIdling = true;
};

TEST(CaptureStation, TransitionTable) {
    // A failed read is treated differently by state: start and waitDone post nothing, while the
    // two grab waits post their code again. The first grab moves on even with -1, but the second
    // goes to the retry state. A retry grabs without the trigger, as its rows have input 0.
    // waitDone switches both lamps off again at each good read until the switch is released.
    const std::vector<tTransition> cases{
        {"init switches every output off", S::init, 0, 0, 0, S::start, {1600}, {"all 255"}},
        {"start waits for the switch", S::start, 0, 0, 0, S::start, {1601}, {}},
        {"start ignores the trigger alone", S::start, kTrigger, 0, 0, S::start, {1601}, {}},
        {"start switched on lights the ready lamp", S::start, kStart, 0, 0, S::getBarCode, {1602}, {"0 on"}},
        {"start after a failed read does nothing", S::start, kStart, -99, 0, S::start, {}, {}},
        {"barcode read lights the grab lamp", S::getBarCode, 0, 0, 0, S::wait1stGrab, {1603}, {"1 on"}},
        {"first grab waits for the trigger", S::wait1stGrab, kStart, 0, 0, S::wait1stGrab, {1603}, {}},
        {"first grab after a failed read waits", S::wait1stGrab, kTrigger, 5, 0, S::wait1stGrab, {1603}, {}},
        {"first grab triggered", S::wait1stGrab, kTrigger, 0, 0, S::wait2ndGrab, {1604}, {}, 1},
        {"first grab's failure is not looked at", S::wait1stGrab, kTrigger, 0, -1, S::wait2ndGrab, {1604}, {}, 1},
        {"second grab waits for the trigger", S::wait2ndGrab, kStart, 0, 0, S::wait2ndGrab, {1604}, {}},
        {"second grab after a failed read waits", S::wait2ndGrab, kTrigger, -99, 0, S::wait2ndGrab, {1604}, {}},
        {"second grab taken", S::wait2ndGrab, kTrigger, 0, 0, S::waitDone, {1605}, {}, 1},
        {"second grab failed is retried", S::wait2ndGrab, kTrigger, 0, -1, S::wait2ndGrabRetry, {}, {}, 1},
        {"retry succeeds", S::wait2ndGrabRetry, 0, 0, 0, S::waitDone, {1605}, {}, 1},
        {"retry fails again", S::wait2ndGrabRetry, 0, 0, -1, S::wait2ndGrabRetry, {}, {}, 1},
        {"switch still held", S::waitDone, kStart, 0, 0, S::waitDone, {1605}, {"0 off", "1 off"}},
        {"switch released", S::waitDone, 0, 0, 0, S::start, {1601}, {"0 off", "1 off"}},
        {"no output after a failed read", S::waitDone, 0, -99, 0, S::waitDone, {}, {}},
    };
    for (const tTransition& c : cases) {
        SCOPED_TRACE(c.name);
        tStationFixture f;
        f.DriveTo(c.from);
        f.board.input = c.input;
        f.board.readResult = c.readResult;
        f.station.grabResults = {c.grabResult};
        EXPECT_EQ(f.machine.Step(), c.keepsIdling);
        EXPECT_EQ(f.machine.State(), c.to);
        EXPECT_EQ(f.station.posted, c.posted);
        EXPECT_EQ(f.board.writes, c.writes);
        EXPECT_EQ(f.station.grabs, c.grabs);
    }
}

TEST(CaptureStation, CancelledBarcodeStopsIdlingAndRestartsFromInit) {
    tStationFixture f;
    f.DriveTo(S::getBarCode);
    f.station.sittingStarts = false;
    // A refused sitting is the one case here where Step returns false. Nothing is posted and no
    // lamp is written in this step, as the init step that comes next switches all outputs off.
    EXPECT_FALSE(f.machine.Step());
    EXPECT_EQ(f.machine.State(), S::init);
    EXPECT_TRUE(f.station.posted.empty());
    EXPECT_TRUE(f.board.writes.empty());
}

TEST(CaptureStation, MissingCameraIsAnErrorTheMachineStaysIn) {
    for (S from : {S::wait1stGrab, S::wait2ndGrab, S::wait2ndGrabRetry}) {
        SCOPED_TRACE(static_cast<int>(from));
        tStationFixture f;
        f.DriveTo(from);
        f.station.camera = false;
        f.board.input = kStart | kTrigger;
        f.machine.Step();
        EXPECT_EQ(f.machine.State(), S::hasError);
        EXPECT_EQ(f.station.posted, std::vector<long>{cCaptureStationNoCamera});
        EXPECT_EQ(f.station.messages.size(), 1u);
        // The camera is asked for before the grab, so no attempt is counted.
        EXPECT_EQ(f.station.grabs, 0);
        const int reads = f.board.reads;
        // A camera that comes back does not end the error. The machine does not even read the
        // board any more, which the unchanged read count shows.
        f.station.camera = true;
        f.machine.Step();
        EXPECT_EQ(f.machine.State(), S::hasError);
        EXPECT_EQ(f.station.grabs, 0);
        EXPECT_EQ(f.board.reads, reads);
        EXPECT_TRUE(f.board.writes.empty());
    }
}

TEST(CaptureStation, FailingSecondGrabIsRetriedABoundedNumberOfTimes) {
    tStationFixture f;
    f.DriveTo(S::wait2ndGrabRetry);
    // The list must hold at least kSecondGrabRetries failures, because the fake reports success
    // once it runs out.
    f.station.grabResults = {-1, -1, -1, -1, -1};
    // The failure that led into the retry state is not counted, as DriveTo has cleared the
    // records. All retries but the last leave the state alone, and the last one ends in hasError.
    for (int retry = 1; retry < TCaptureStation::kSecondGrabRetries; ++retry) {
        f.machine.Step();
        EXPECT_EQ(f.machine.State(), S::wait2ndGrabRetry);
    }
    f.machine.Step();
    EXPECT_EQ(f.machine.State(), S::hasError);
    EXPECT_EQ(f.station.posted, std::vector<long>{cCaptureStationNoCamera});
    EXPECT_EQ(f.station.messages.size(), 1u);
    // A further step after the error must add neither a beep nor a grab, so both counts stay at
    // the limit.
    f.machine.Step();
    EXPECT_EQ(f.station.beeps, TCaptureStation::kSecondGrabRetries);
    EXPECT_EQ(f.station.grabs, TCaptureStation::kSecondGrabRetries);
}

TEST(CaptureStation, RetryCountStartsAfreshForEachSitting) {
    tStationFixture f;
    f.DriveTo(S::wait2ndGrabRetry);
    // The first sitting uses up one failed retry before it succeeds.
    f.station.grabResults = {-1, 0};
    f.machine.Step();
    f.machine.Step();
    ASSERT_EQ(f.machine.State(), S::waitDone);
    f.board.input = 0;
    f.machine.Step(); // released: start
    f.board.input = kStart;
    f.machine.Step(); // barcode
    f.machine.Step(); // first grab
    f.board.input = kStart | kTrigger;
    f.machine.Step();
    // These results are set only after the first grab, which would otherwise take the first of
    // them. One failure enters the retry state and two more are retries. If the failed retry of
    // the first sitting were carried over, the count would be three.
    f.station.grabResults = {-1, -1, -1};
    f.machine.Step(); // second grab fails
    f.machine.Step();
    f.machine.Step();
    EXPECT_EQ(f.machine.State(), S::wait2ndGrabRetry);
}

TEST(CaptureStation, GrabDelayIsRememberedNotWaited) {
    for (bool second : {false, true}) {
        SCOPED_TRACE(second ? "second grab" : "first grab");
        tCaptureDelays delays;
        (second ? delays.secondGrab : delays.firstGrab) = 0.5f; // 30 ticks
        tStationFixture f(delays);
        f.DriveTo(second ? S::wait2ndGrab : S::wait1stGrab);
        const S waiting = f.machine.State();
        f.board.input = kTrigger;
        // The trigger only starts the delay. The grab is noted as pending and left to a later
        // step, so Step itself does not block.
        f.machine.Step();
        EXPECT_TRUE(f.machine.GrabPending());
        // The trigger is let go during the delay: the grab still comes.
        f.board.input = 0;
        // After 29 of the 30 ticks there is still no grab, and the code for waiting is not posted
        // again either. One more tick is enough, so the delay ends exactly at 30.
        f.now += 29;
        f.machine.Step();
        EXPECT_EQ(f.machine.State(), waiting);
        EXPECT_EQ(f.station.grabs, 0);
        EXPECT_TRUE(f.station.posted.empty());
        f.now += 1;
        f.machine.Step();
        EXPECT_EQ(f.station.grabs, 1);
        EXPECT_FALSE(f.machine.GrabPending());
        EXPECT_EQ(f.machine.State(), second ? S::waitDone : S::wait2ndGrab);
    }
}

TEST(CaptureStation, DelayAcrossTheTickCounterWrap) {
    tStationFixture f({1.0f, 0});
    f.DriveTo(S::wait1stGrab);
    // Adding 59 ticks takes the counter past its end to 43, and the last tick makes it 44.
    // Unsigned subtraction still gives 60 ticks from the start, which is the one second asked for.
    // The clock is set after DriveTo, just before the trigger.
    f.now = 0xFFFFFFF0u;
    f.board.input = kTrigger;
    f.machine.Step();
    f.now += 59; // wraps
    f.machine.Step();
    EXPECT_EQ(f.station.grabs, 0);
    f.now += 1;
    f.machine.Step();
    EXPECT_EQ(f.station.grabs, 1);
}

TEST(CaptureStation, NoDelayOrANegativeOneGrabsAtOnce) {
    // A negative delay must count as none and not turn into a long wait. In both cases the grab
    // comes in the same step as the trigger.
    for (float delay : {0.0f, -2.0f}) {
        tStationFixture f({delay, delay});
        f.DriveTo(S::wait1stGrab);
        f.board.input = kTrigger;
        f.machine.Step();
        EXPECT_EQ(f.station.grabs, 1);
        EXPECT_EQ(f.machine.State(), S::wait2ndGrab);
    }
}

} // namespace

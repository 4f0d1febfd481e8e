// The capture station over a simulated I/O board: the board read again after a failure, a
// station that waits for its board, the lamps the board shows through a sitting, and the
// settings key that runs it.

#include "review/CaptureStationDriver.h"

#include "platform/defaults/UserDefaults.h"
#include "platform/devices/SimulatedIOBoard.h"
#include "support/CapturedDiagnostics.h"
#include "utilities/operator/ShownMessages.h"

#include <gtest/gtest.h>

namespace {

constexpr UInt8 kStart = TCaptureStation::kStartSwitch, kTrigger = TCaptureStation::kGrabTrigger;
// Outputs are active low: bit 0 the ready lamp, bit 1 the grab lamp.
constexpr UInt8 kAllOff = 0xFF, kReadyOn = 0xFE, kBothOn = 0xFC;

// A simulated board together with the handler that talks to it. The handler owns the bus and the
// raw pointer only looks at it, so bus is valid just as long as the handler.
struct tBoardOnBus {
    CSimulatedIOBoards* bus;
    AccessIOHandler handler;

    tBoardOnBus() : tBoardOnBus(std::make_unique<CSimulatedIOBoards>()) {}
    // The raw pointer is taken before the ownership moves on. This relies on bus being declared
    // before handler, since members are initialised in that order.
    explicit tBoardOnBus(std::unique_ptr<CSimulatedIOBoards> owned) : bus(owned.get()), handler(std::move(owned)) {}
    // front() needs at least one device on the bus, so the tests ask for the address while the
    // board is still attached.
    UInt16 Address() { return bus->Devices(kAccessIOVendor).front().address; }
};

TEST(CaptureBoard, AFailedReadLooksForTheBoardAndReadsOnceMore) {
    tBoardOnBus board;
    ASSERT_TRUE(board.handler.FindDevice());
    CCaptureBoard capture(board.handler);
    CCapturedDiagnostics diagnostics;
    board.bus->SetInput(kStart);
    // Just one read fails, so the second try within the same ReadInput succeeds. The caller gets 0
    // and the right byte, and the failure shows only as one diagnostic.
    board.bus->FailReads(1);
    UInt8 input = 0;
    EXPECT_EQ(capture.ReadInput(input), 0);
    EXPECT_EQ(input, kStart);
    EXPECT_EQ(diagnostics.of(eDiagnosticCategory::devices).size(), 1u);

    // With the board gone the second try cannot succeed either. The byte is then 0 and not the
    // earlier kStart, so a lost board does not look like a pressed switch.
    board.bus->SetAttached(board.Address(), false);
    EXPECT_EQ(capture.ReadInput(input), CCaptureBoard::kBoardNotFound);
    EXPECT_EQ(input, 0);
    EXPECT_FALSE(board.handler.IsConnected());
}

class CaptureStationIdler : public testing::Test {
protected:
    void SetUp() override {
        // The lambda reads fSittingStarts at each call, so a test can change the answer halfway
        // through. A false answer stands for a cancelled barcode.
        fInstallations.Install(gCaptureSittingStart, [this](const std::string&) { return fSittingStarts; });
    }

    tBoardOnBus fBoard;
    bool fSittingStarts = true;
    vorn::CInstallations fInstallations;
};

TEST_F(CaptureStationIdler, WaitsForItsBoardAndStartsWhenItComes) {
    const UInt16 address = fBoard.Address();
    fBoard.bus->SetAttached(address, false);
    ShownMessages messages;
    TCaptureStationIdler idler(fBoard.handler);
    // Step returns true while the board is missing, so the idling goes on and a later look can
    // find it. The machine stays in init and nothing is written.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(idler.Step());
    EXPECT_EQ(messages.texts(), std::vector<std::string>{kCaptureBoardMissingText}) << "told once, not at each look";
    EXPECT_EQ(idler.Station().State(), tCaptureState::init);
    EXPECT_TRUE(fBoard.bus->OutputsWritten().empty());

    fBoard.bus->SetAttached(address, true);
    // The step that finds the board also runs init, which switches all outputs off and moves on to
    // start. Finding it adds no message.
    EXPECT_TRUE(idler.Step());
    EXPECT_EQ(idler.Station().State(), tCaptureState::start);
    EXPECT_EQ(fBoard.bus->Outputs(), kAllOff);
    EXPECT_EQ(messages.texts().size(), 1u);

    // The review window opened again without the board: told again, once.
    fBoard.bus->SetAttached(address, false);
    fBoard.handler.FindDevice();
    // Whether the operator was told is kept per idler. A new one therefore tells once more, and
    // its second step stays silent, which makes two messages in all.
    TCaptureStationIdler reopened(fBoard.handler);
    reopened.Step();
    reopened.Step();
    EXPECT_EQ(messages.texts().size(), 2u);
}

TEST_F(CaptureStationIdler, SaysNothingAboutABoardThatIsThere) {
    ShownMessages messages;
    TCaptureStationIdler idler(fBoard.handler);
    idler.Step();
    idler.Step();
    EXPECT_TRUE(messages.texts().empty());
}

// Through a sitting the lamps follow the station: ready at the barcode, both at the grabs, and
// both off once the pictures are taken. Without a camera the station stops at the first grab.
TEST_F(CaptureStationIdler, TheLampsFollowTheSittingUntilTheGrabFindsNoCamera) {
    TCaptureStationIdler idler(fBoard.handler);
    fBoard.bus->SetInput(0);
    idler.Step(); // init
    idler.Step(); // start, not pressed
    EXPECT_EQ(idler.Station().State(), tCaptureState::start);
    // The start switch takes the machine from start to getBarCode and lights the ready lamp by
    // clearing bit 0. The next step starts the sitting and clears bit 1 as well.
    fBoard.bus->SetInput(kStart);
    idler.Step();
    EXPECT_EQ(idler.Station().State(), tCaptureState::getBarCode);
    EXPECT_EQ(fBoard.bus->Outputs(), kReadyOn);
    idler.Step();
    EXPECT_EQ(idler.Station().State(), tCaptureState::wait1stGrab);
    EXPECT_EQ(fBoard.bus->Outputs(), kBothOn);
    // The error leaves the outputs as they were, so both lamps are still lit.
    fBoard.bus->SetInput(kStart | kTrigger);
    idler.Step();
    EXPECT_EQ(idler.Station().State(), tCaptureState::hasError) << "no input handler, no camera";
    EXPECT_EQ(fBoard.bus->Outputs(), kBothOn);
}

TEST_F(CaptureStationIdler, ACancelledBarcodeStopsTheIdlingUntilRestarted) {
    TCaptureStationIdler idler(fBoard.handler);
    fBoard.bus->SetInput(kStart);
    fSittingStarts = false;
    // Two steps bring the machine through init and start to the barcode. The third one meets the
    // refusal, returns false and goes back to init.
    idler.Step();
    idler.Step();
    EXPECT_FALSE(idler.Step());
    EXPECT_FALSE(idler.IsRunning());
    EXPECT_EQ(idler.GetIdleFreq(), kMaxIdleTime);
    EXPECT_EQ(idler.Station().State(), tCaptureState::init);
    // A stopped idler must not step the machine when idle time still reaches it. One step would
    // have moved the state from init to start.
    EXPECT_FALSE(idler.DoIdle(idleContinue));
    EXPECT_EQ(idler.Station().State(), tCaptureState::init);

    fSittingStarts = true;
    // Restart brings back the normal step interval but does not step the machine itself, so the
    // next Step runs init.
    idler.Restart();
    EXPECT_EQ(idler.GetIdleFreq(), TCaptureStationIdler::kStepTicks);
    idler.Step();
    EXPECT_EQ(idler.Station().State(), tCaptureState::start);
}

TEST(CaptureStationSetting, RunsTheStationOnlyWhenSwitchedOn) {
    struct tCase {
        const char* name;
        std::optional<tDefaultsData> stored;
        bool wanted;
    };
    // The character '1' and the byte 1 both switch the station on. Zero in either form, or no
    // value, leaves it off.
    const tCase cases[] = {
        {"absent", std::nullopt, false},        {"one", tDefaultsData{'1'}, true},
        {"byte one", tDefaultsData{1}, true},   {"zero", tDefaultsData{'0'}, false},
        {"byte zero", tDefaultsData{0}, false},
    };
    for (const tCase& c : cases) {
        if (c.stored)
            WriteToMyUserDefaults(*c.stored, kCaptureStationKey, false);
        else
            WriteToMyUserDefaults(tDefaultsData{}, kCaptureStationKey, false);
        EXPECT_EQ(captureStationWanted(), c.wanted) << c.name;
    }
    // Empty data is also what the "absent" case writes, so the setting is left unset for the tests
    // that follow.
    WriteToMyUserDefaults(tDefaultsData{}, kCaptureStationKey, false);
}

} // namespace

// The capture station run by the review window over the simulated I/O board and the simulated
// tethered camera: the start switch, the barcode, two triggers and the release take two pictures
// into the sitting by idle steps alone, the board's lamps following.

#include "app/TetheredStationFixture.h"

#include "platform/defaults/UserDefaults.h"
#include "platform/devices/SimulatedIOBoard.h"
#include "review/CaptureStationDriver.h"
#include "review/views/PreviewImageWindow.h"
#include "support/WindowTestKit.h"

namespace {

constexpr UInt8 kStart = TCaptureStation::kStartSwitch, kTrigger = TCaptureStation::kGrabTrigger;
// Outputs are active low: bit 0 the ready lamp, bit 1 the grab lamp.
constexpr UInt8 kAllOff = 0xFF, kReadyOn = 0xFE, kBothOn = 0xFC;

class CaptureStationReview : public TetheredStationFixture {
protected:
    void SetUp() override {
        TetheredStationFixture::SetUp();
        vorn::test::ensureWidgetApplication();
        registerReviewViewClasses();
        // The program's board is made again over a simulated one the test holds.
        releaseCaptureBoard();
        fInstallations.Install(gCaptureBusMaker, [this]() -> std::unique_ptr<MUsbBus> {
            auto board = std::make_unique<CSimulatedIOBoards>();
            fBoard = board.get();
            return board;
        });
    }
    void TearDown() override {
        fReview.reset();
        releaseCaptureBoard();
        fInstallations.Restore();
        TetheredStationFixture::TearDown();
    }

    // One idle pass as the program runs it: the station's input, then the capture station.
    void idleStep() {
        fStations.back()->DoIdle(idleContinue);
        fReview->GetCaptureStation()->DoIdle(idleContinue);
    }
    tCaptureState state() const { return fReview->GetCaptureStation()->Station().State(); }

    std::unique_ptr<TPreviewImageWindow> fReview;
    CSimulatedIOBoards* fBoard = nullptr;
    vorn::CInstallations fInstallations;
};

TEST_F(CaptureStationReview, WithoutTheSettingTheReviewWindowRunsNoStation) {
    startWithCamera(kInputTypeNikon);
    fReview = openPreviewImageWindow(false);
    ASSERT_NE(fReview, nullptr);
    EXPECT_EQ(fReview->GetCaptureStation(), nullptr);
    EXPECT_EQ(fBoard, nullptr) << "no board looked for";
}

TEST_F(CaptureStationReview, TheSwitchAndTwoTriggersTakeTwoPicturesIntoTheSitting) {
    startWithCamera(kInputTypeNikon);
    startSitting();
    WriteToMyUserDefaults(tDefaultsData{'1'}, kCaptureStationKey, false);
    fReview = openPreviewImageWindow(false);
    ASSERT_NE(fReview, nullptr);
    ASSERT_NE(fReview->GetCaptureStation(), nullptr);
    ASSERT_NE(fBoard, nullptr);

    idleStep();
    idleStep();
    EXPECT_EQ(state(), tCaptureState::start);
    EXPECT_EQ(fBoard->Outputs(), kAllOff);

    fBoard->SetInput(kStart);
    idleStep();
    EXPECT_EQ(fBoard->Outputs(), kReadyOn);
    idleStep(); // the barcode: the pictures go into the open sitting
    EXPECT_EQ(state(), tCaptureState::wait1stGrab);
    EXPECT_EQ(fBoard->Outputs(), kBothOn);

    fBoard->SetInput(kStart | kTrigger);
    idleStep();
    EXPECT_EQ(state(), tCaptureState::wait2ndGrab);
    ASSERT_TRUE(idleUntil([this] { return fHandler->GetNumberOfFiles() == 1; })) << toldTheOperator();
    // The trigger still held takes the second picture at the next step.
    idleStep();
    EXPECT_EQ(state(), tCaptureState::waitDone);
    ASSERT_TRUE(idleUntil([this] { return fHandler->GetNumberOfFiles() == 2; })) << toldTheOperator();

    fBoard->SetInput(kStart);
    idleStep();
    EXPECT_EQ(state(), tCaptureState::waitDone) << "the switch is still held";
    EXPECT_EQ(fBoard->Outputs(), kAllOff);
    fBoard->SetInput(0);
    idleStep();
    EXPECT_EQ(state(), tCaptureState::start);

    EXPECT_EQ(filesIn(sittingFolder()).size(), 2u);
    for (long code : {kCaptureStationInitialised, kCaptureStationWaitsForStart, kCaptureStationWaitsForBarcode,
                      kCaptureStationWaitsFor1stGrab, kCaptureStationWaitsFor2ndGrab, kCaptureStationWaitsForRelease})
        EXPECT_GE(fCodes.count(code), 1) << code;
    EXPECT_EQ(fCodes.count(kCaptureStationInError), 0);
    WriteToMyUserDefaults(tDefaultsData{}, kCaptureStationKey, false);
}

} // namespace

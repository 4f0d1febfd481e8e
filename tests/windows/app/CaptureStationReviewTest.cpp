// The review window with a tethered camera (the simulated one): the capture station over the
// simulated I/O board, whose start switch, barcode, two triggers and release take two pictures
// into the sitting by idle steps alone, the board's lamps and the capture status window
// following; and the Space bar, which takes a picture once the sitting has started.

#include "app/TetheredStationFixture.h"

#include "windows/capture/CameraStatusWindow.h"
#include "windows/capture/CaptureViewClasses.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/devices/SimulatedIOBoard.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "review/CaptureStationDriver.h"
#include "windows/review/PreviewImageWindow.h"
#include "support/WindowTestKit.h"

#include <QTest>
#include <QWidget>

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
        registerCaptureViewClasses();
        // The program's board is made again over a simulated one the test holds.
        releaseCaptureBoard();
        fInstallations.Install(gCaptureBusMaker, [this]() -> std::unique_ptr<MUsbBus> {
            auto board = std::make_unique<CSimulatedIOBoards>();
            fBoard = board.get();
            return board;
        });
    }
    void TearDown() override {
        fStatusWindow.reset();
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
    std::string shownStatus() {
        auto* text = fStatusWindow ? findSubViewAs<TStaticText>(*fStatusWindow, fourCC("stat")) : nullptr;
        return text ? text->GetText() : "(no status window)";
    }
    void pressSpace() {
        QTest::keyClick(widgetOf(*fReview), Qt::Key_Space);
        vorn::test::processEvents();
    }

    std::unique_ptr<TCameraStatusWindow> fStatusWindow;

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
    ASSERT_NE(showCameraStatusWindow(fStatusWindow), nullptr);

    idleStep();
    idleStep();
    EXPECT_EQ(state(), tCaptureState::start);
    EXPECT_EQ(fBoard->Outputs(), kAllOff);
    EXPECT_EQ(shownStatus(), "WAITING for System To START...");

    fBoard->SetInput(kStart);
    idleStep();
    EXPECT_EQ(fBoard->Outputs(), kReadyOn);
    idleStep(); // the barcode: the pictures go into the open sitting
    EXPECT_EQ(state(), tCaptureState::wait1stGrab);
    EXPECT_EQ(fBoard->Outputs(), kBothOn);
    EXPECT_EQ(shownStatus(), "Waiting to Grab Image1...");
    vorn::test::processEvents();
    fStatusWindow->Show(true);
    vorn::test::processEvents();
    EXPECT_TRUE(
        widgetOf(*fStatusWindow)
            ->grab()
            .save(QString::fromStdString((vorn::test::screenshotFolder() / "capture-status-station.png").string())));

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
    EXPECT_EQ(shownStatus(), "WAITING for System To START...");

    EXPECT_EQ(filesIn(sittingFolder()).size(), 2u);
    for (long code : {cCaptureStationReset, cCaptureStationWaitingForStart, cCaptureStationWaitingForBarcode,
                      cCaptureStationWaitingForFirstTrigger, cCaptureStationWaitingForSecondTrigger, cCaptureStationWaitingForRelease})
        EXPECT_GE(fCodes.count(code), 1) << code;
    EXPECT_EQ(fCodes.count(cCaptureStationNoCamera), 0);
    WriteToMyUserDefaults(tDefaultsData{}, kCaptureStationKey, false);
}

TEST_F(CaptureStationReview, SpaceTakesAPictureOnlyOnceTheSittingHasStarted) {
    startWithCamera(kInputTypeCanon);
    ASSERT_TRUE(pollUntil([this] { return fHandler->IsConnected(); }));
    fReview = openPreviewImageWindow(false);
    ASSERT_NE(fReview, nullptr);
    pressSpace();
    for (int pass = 0; pass < 20; ++pass)
        fHandler->Check4NewFiles();
    EXPECT_TRUE(fCamera->card().empty()) << "no picture before the sitting";

    startSitting();
    pressSpace();
    ASSERT_TRUE(idleUntil([this] { return fHandler->GetNumberOfFiles() == 1; })) << toldTheOperator();
    EXPECT_EQ(fCamera->card().size(), 1u);
}

} // namespace

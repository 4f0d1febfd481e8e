// The idle pass over a running hot-folder sitting: captures enter the sitting once, also when
// the program is started again during the sitting, and nothing is polled or announced while the
// main window is in front.

#include "capture/HotFolderFixture.h"

#include "app/IdlePass.h"
#include "app/StationShell.h"
#include "app/StationWindows.h"
#include "support/TestCoreApplication.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

// Windows of a test: the main window shown or not, a review window or not.
class TFakeWindows : public THeadlessStationWindows {
public:
    bool MainWindowShown() override { return fMainShown; }
    bool ReviewWindowExists() override { return fReview; }
    bool fMainShown = false;
    bool fReview = false;
};

class IdlePassOverASitting : public HotFolderFixture {
protected:
    void SetUp() override {
        HotFolderFixture::SetUp();
        fSavedShell = gInputHandlerShell.install(&fShell);
        fSavedWindows = gStationWindows.install(&fWindows);
        startSitting(*fHandler);
    }
    void TearDown() override {
        gStationWindows.install(fSavedWindows);
        gInputHandlerShell.install(fSavedShell);
        HotFolderFixture::TearDown();
    }

    // The sitting runs and its input is polled, as once the review window shows it.
    void startSitting(TDummyCameraHandler& handler) {
        handler.SetStartSitting(true);
        handler.StartIdle();
    }

    // One idle pass once the hot folder's files have settled.
    void idleSettled(TApplicationIdle& idle) {
        fElapsed += std::chrono::milliseconds(5000);
        vorn::forgetFolderListings();
        idle.DoIdle(idleContinue);
    }

    // An image whose bytes differ from makeImage's.
    void makeOtherImage(const std::filesystem::path& folder, const std::string& name) {
        const Rect bounds{0, 0, 7, 10};
        vorn::tOwnedOffscreen world(myNewGWorld(&bounds));
        const FSSpec spec = itemSpec(folder, name);
        ASSERT_EQ(writeGWorldToImageFile(world.get(), &spec, kFileTypeJPEG, 72), noErr);
    }

    TStationShell fShell;
    TFakeWindows fWindows;

private:
    MInputHandlerShell* fSavedShell = nullptr;
    MStationWindows* fSavedWindows = nullptr;
};

TEST_F(IdlePassOverASitting, ANewHotFolderFileEntersTheSittingOnce) {
    TApplicationIdle idle(fShell);
    ASSERT_TRUE(fShell.CheckForNewFiles()) << "starting the handler's idle switches polling on";
    makeImage(fHot, "IMG_0001.jpg");

    idleSettled(idle);
    ASSERT_EQ(sittingFiles().size(), 1u);
    EXPECT_EQ(fHandler->GetNumberOfFiles(), 1);

    idleSettled(idle);
    idleSettled(idle);
    EXPECT_EQ(sittingFiles().size(), 1u);
    EXPECT_EQ(fHandler->GetNumberOfFiles(), 1);
}

TEST_F(IdlePassOverASitting, ACaptureIsNotTakenAgainAfterARestartDuringTheSitting) {
    makeImage(fHot, "IMG_0001.jpg");
    {
        TApplicationIdle idle(fShell);
        idleSettled(idle);
    }
    ASSERT_EQ(sittingFiles().size(), 1u);
    const std::string capture = sittingFiles().front();

    // The program ends and starts again on the same sitting: a new handler that has seen nothing.
    gSittingStartHooks.install(nullptr);
    setCurrentInputHandler(nullptr);
    fHandler = std::make_unique<TDummyCameraHandler>();
    setCurrentInputHandler(fHandler.get());
    gSittingStartHooks.install(fHandler.get());
    fHandler->SetStartSittingFSSpec(folderSpec(fSitting));
    fHandler->SetHotFolderFSSpec(folderSpec(fHot));
    startSitting(*fHandler);
    TApplicationIdle idle(fShell);
    makeOtherImage(fHot, "IMG_0002.jpg");

    idleSettled(idle);
    idleSettled(idle);

    EXPECT_EQ(sittingFiles().size(), 2u) << "only the new capture is copied";
    EXPECT_EQ(fHandler->GetNumberOfFiles(), 1);
    const tSeenFile* remembered = fHandler->GetSeenFileList().At(1);
    ASSERT_NE(remembered, nullptr);
    EXPECT_EQ(remembered->state, tSeenFileState::copied) << "so the hot folder's clean-up may delete it";
    EXPECT_EQ(remembered->copy.name.toUtf8(), capture);
}

TEST_F(IdlePassOverASitting, ACaptureSeenSettlingIsTakenWhenItsQuietTimeEndsWithoutAnotherPass) {
    const CTestCoreApplication application;
    TApplicationIdle idle(fShell);
    makeImage(fHot, "IMG_0001.jpg");
    vorn::forgetFolderListings();
    idle.DoIdle(idleContinue);
    ASSERT_TRUE(sittingFiles().empty()) << "just seen, the capture is still settling";

    // By the capture clock its quiet time is over; only the event loop runs from here.
    fElapsed += kMinimumSettleTime;
    QElapsedTimer waited;
    waited.start();
    while (sittingFiles().empty() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(sittingFiles().size(), 1u);
    EXPECT_EQ(fHandler->GetNumberOfFiles(), 1);
}

TEST_F(IdlePassOverASitting, NothingIsPolledOrAnnouncedWhileTheMainWindowIsShown) {
    fWindows.fMainShown = true;
    fWindows.fReview = true;
    TApplicationIdle idle(fShell);
    makeImage(fHot, "IMG_0001.jpg");

    for (int pass = 0; pass < 3; ++pass)
        idleSettled(idle);

    EXPECT_TRUE(sittingFiles().empty());
    EXPECT_EQ(THeadlessAlerts::shared().shownCount(), 0u) << "no message on every pass";
}

TEST_F(IdlePassOverASitting, OnlyTheContinuingPhaseOfARunningSittingPolls) {
    TApplicationIdle idle(fShell);
    makeImage(fHot, "IMG_0001.jpg");
    fElapsed += std::chrono::milliseconds(5000);
    vorn::forgetFolderListings();
    idle.DoIdle(idleBegin);
    idle.DoIdle(idleEnd);
    EXPECT_TRUE(sittingFiles().empty());

    fHandler->SetStartSitting(false);
    idle.DoIdle(idleContinue);
    EXPECT_TRUE(sittingFiles().empty()) << "no sitting, no polling";
}

} // namespace

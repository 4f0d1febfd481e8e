/*
 * Checks the state VORNFileHandler keeps between calls: rotation, scaling, current folder,
 * start-of-sitting hook and pending print request. The handler reaches polling, the application
 * mode and the review window through the global gInputHandlerShell, so tests of these install a
 * TRecordingShell first. They set its fields to play the application's state, call the handler,
 * and read what it asked the shell to do. ScopedShell puts the former shell back at the end of the
 * test.
 */
#include "HandlerFixture.h"
#include "sittings/InputHandlerShell.h"

#include <gtest/gtest.h>

namespace {

// Answers from its public fields and records requests. Polling and frequency keep only the last
// value, while posted commands pile up in order.
class TRecordingShell : public MInputHandlerShell {
public:
    void SetInputPolling(bool on) override { fPolling = on; }
    void SetIdleFrequency(long ticks) override { fFrequency = ticks; }
    short GetAppMode() override { return fMode; }
    bool ReviewWindowExists() override { return fWindowExists; }
    bool ReviewWindowIsActive() override { return fWindowActive; }
    void PostReviewCommand(long command, long delay) override { fPosted.push_back({command, delay}); }
    void UpdateActiveWindow() override {}

    bool fPolling = false;
    long fFrequency = 0;
    short fMode = 0;
    bool fWindowExists = false;
    bool fWindowActive = false;
    std::vector<std::pair<long, long>> fPosted;
};

// Declare it after the shell it installs: it is then destroyed first, and the global does not keep
// pointing at a dead shell.
class ScopedShell {
public:
    explicit ScopedShell(MInputHandlerShell* shell) : fBefore(gInputHandlerShell.install(shell)) {}
    ~ScopedShell() { gInputHandlerShell.install(fBefore); }

private:
    MInputHandlerShell* fBefore;
};

// Counts its own destruction in the test's variable, which must therefore outlive the handler's
// hold on the hook.
class TCountingHook : public TStartSittingHandler {
public:
    explicit TCountingHook(int* destroyed, bool startAnswer = true) : fDestroyed(destroyed), fStart(startAnswer) {}
    ~TCountingHook() override { ++*fDestroyed; }
    bool ProcessFunction1() override { return fStart; }

private:
    int* fDestroyed;
    bool fStart;
};

using VORNFileHandlerTest = HandlerFixture;

TEST_F(VORNFileHandlerTest, NewHandlerStartsEmptyAndServesAsImageHost) {
    EXPECT_EQ(fHandler->GetNumberOfFiles(), 0);
    EXPECT_EQ(fHandler->GetScalingFactor(), 1);
    EXPECT_FALSE(fHandler->IsStartSitting());
    // Filled beforehand, so the test sees that the call empties it.
    Str255 package("x");
    fHandler->GetPackageName(package);
    EXPECT_TRUE(package.empty());
    EXPECT_EQ(getImageObjectHost(), fHandler.get());
    EXPECT_EQ(fHandler->GetCurrentFile(nullptr), -1);

    // A handler that goes hands the host back.
    const MImageObjectHost* gone = fHandler.get();
    fHandler.reset();
    // The pointer is only compared, as its object no longer exists.
    EXPECT_NE(getImageObjectHost(), gone);
}

TEST_F(VORNFileHandlerTest, RotationCodesAndAnglesAreHeldToOneTurn) {
    struct Case {
        const char* name;
        std::vector<short> codes;
        float expected;
    };
    const Case codeCases[] = {
        {"code 2 is 90", {2}, 90}, {"code 1 is 270", {1}, 270}, {"code 3 is none", {2, 3}, 0},
        {"code 4 keeps the angle", {2, 4}, 90}, {"code 0 keeps the angle", {1, 0}, 270},
    };
    // The angle carries over between cases, so each begins with a code that sets it outright: 2
    // for 90, 1 for 270. Code 3 sets 0, while 0 and 4 leave the angle alone.
    for (const Case& c : codeCases) {
        for (short code : c.codes)
            fHandler->SetRotation(code);
        EXPECT_EQ(fHandler->GetRotation(), c.expected) << c.name;
    }
    // A full turn is added or taken off: -90 becomes 270 and 450 becomes 90. 720 becomes 360, not
    // 0, so the upper end is included.
    const std::pair<float, float> angles[] = {{-90, 270}, {450, 90}, {720, 360}, {0, 0}, {359, 359}};
    for (const auto& [given, stored] : angles) {
        fHandler->SetRotationFloat(given);
        EXPECT_EQ(fHandler->GetRotation(), stored) << given;
    }
}

TEST_F(VORNFileHandlerTest, RotateImageTurnsByTheHandlersAngle) {
    const Rect bounds{0, 0, 6, 10};
    struct Case {
        float angle;
        short height;
        short width;
    };
    // The picture is 6 high and 10 wide. Only 90 and 270 swap the sides; 45, no quarter turn,
    // leaves the size as it was.
    for (const Case c : {Case{90, 10, 6}, Case{270, 10, 6}, Case{180, 6, 10}, Case{0, 6, 10}, Case{45, 6, 10}}) {
        fHandler->SetRotationFloat(c.angle);
        vorn::tOwnedOffscreen turned(fHandler->RotateImage(myNewGWorld(&bounds)));
        ASSERT_TRUE(turned) << c.angle;
        Rect result;
        GetPortBounds(turned.get(), &result);
        EXPECT_EQ(result.bottom - result.top, c.height) << c.angle;
        EXPECT_EQ(result.right - result.left, c.width) << c.angle;
    }
    EXPECT_EQ(fHandler->RotateImage(nullptr), nullptr);
}

TEST_F(VORNFileHandlerTest, CurrentFolderIsTheSittingFolderOnlyWhileSittingCopiesPrinted) {
    FSSpec current;
    current.parID = 11;
    FSSpec sitting;
    sitting.parID = 22;
    struct Case {
        bool started;
        SInt16 copyPrinted;
        SInt32 expected;
    };
    // The sitting folder's 22 needs both a started sitting and the printing preference; either one
    // alone gives the current file's 11.
    for (const Case c : {Case{true, 1, 22}, Case{true, 0, 11}, Case{false, 1, 11}, Case{false, 0, 11}}) {
        fHandler->SetStartSittingFSSpec(sitting);
        fHandler->SetCurrentFile(current);
        fHandler->SetStartSitting(c.started);
        getMyPrintingPrefs()->saveListDuringSitting = c.copyPrinted;
        FSSpec folder;
        fHandler->GetCurrentFolderFSSpec(folder);
        EXPECT_EQ(folder.parID, c.expected) << c.started << " " << c.copyPrinted;
    }
}

TEST_F(VORNFileHandlerTest, StartSittingHookIsOwnedAndReplacedWithoutLeaking) {
    int destroyed = 0;
    // The result is the hook's own start answer. A hook that answers false is still kept, as the
    // next lines show.
    EXPECT_FALSE(fHandler->SetStartSittingHandler(std::make_unique<TCountingHook>(&destroyed, false)));
    TStartSittingHandler* first = fHandler->GetStartSittingHandler();
    ASSERT_NE(first, nullptr);

    // Null is refused and leaves the installed hook in place.
    EXPECT_FALSE(fHandler->SetStartSittingHandler(nullptr));
    EXPECT_EQ(fHandler->GetStartSittingHandler(), first);

    // Replacing destroys the old hook at once, and ending the sitting destroys the new one, which
    // makes two.
    EXPECT_TRUE(fHandler->SetStartSittingHandler(std::make_unique<TCountingHook>(&destroyed)));
    EXPECT_EQ(destroyed, 1);
    fHandler->SetStartSitting(true);
    EXPECT_NE(fHandler->GetStartSittingHandler(), nullptr);
    fHandler->SetStartSitting(false);
    EXPECT_EQ(fHandler->GetStartSittingHandler(), nullptr);
    EXPECT_EQ(destroyed, 2);
}

TEST_F(VORNFileHandlerTest, PrintRequestWaitsForTheActiveReviewWindow) {
    TRecordingShell shell;
    ScopedShell installed(&shell);
    fHandler->SetNeedToPrint(true);
    shell.fWindowExists = true;
    // With the window there but not active, the request stays pending and nothing is posted. Once
    // it is active, one command goes out and the request is cleared, so it is not printed twice.
    fHandler->CheckIfNeedToPrint();
    EXPECT_TRUE(shell.fPosted.empty());
    EXPECT_TRUE(fHandler->NeedsToPrint());

    shell.fWindowActive = true;
    fHandler->CheckIfNeedToPrint();
    ASSERT_EQ(shell.fPosted.size(), 1u);
    EXPECT_EQ(shell.fPosted[0], (std::pair<long, long>{178, 60}));
    EXPECT_FALSE(fHandler->NeedsToPrint());
}

TEST_F(VORNFileHandlerTest, IdleRegistrationAndScalingFactorFollowTheShell) {
    TRecordingShell shell;
    ScopedShell installed(&shell);
    fHandler->StartIdle();
    EXPECT_TRUE(shell.fPolling);
    EXPECT_EQ(shell.fFrequency, 30);
    fHandler->StopIdle();
    EXPECT_EQ(shell.fFrequency, kNeverIdle);

    const auto folder = makeFolder("sitting");
    makeImage(folder, "A.png");
    loadFolder(folder);
    fHandler->SetCurrentFile(1);
    fHandler->SetScalingFactor(4);
    // In mode 3 the current image's own factor counts, with 0 meaning that it has none and the
    // handler's 4 applies. In mode 4 the handler's factor is used even though the image has 2.
    fHandler->GetImage(1)->SetScalingFactor(0);
    shell.fMode = 3;
    EXPECT_EQ(fHandler->GetScalingFactor(), 4);
    fHandler->GetImage(1)->SetScalingFactor(2);
    EXPECT_EQ(fHandler->GetScalingFactor(), 2);
    shell.fMode = 4;
    EXPECT_EQ(fHandler->GetScalingFactor(), 4);
}

} // namespace

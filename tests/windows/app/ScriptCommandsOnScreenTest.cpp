// Companion programs' messages arriving at the station's socket while the station shows its
// windows on the offscreen display: the counter message refreshes the review window's counter, a
// barcode reply ends the barcode program's waiting window, and a quit that comes while a window
// waits for the operator's answer leaves that window in front and quits once it is answered.
// Besides, the Review menu as the menu bar shows it after a modal window of the review window.

#include "windows/app/MenuBarChoices.h"
#include "windows/app/ReviewWindowFixture.h"

#include "app/ScriptCommands.h"
#include "windows/app/BarcodeApplicationOnScreen.h"
#include "windows/app/ScriptCommandHostOnScreen.h"
#include "capture/BarcodeApplication.h"
#include "platform/ipc/MessageChannel.h"
#include "platform/ipc/RuntimeFolder.h"
#include "windows/framework/WindowWidgets.h"
#include "sittings/CompanionPrograms.h"
#include "windows/sittings/ImageQuestionsOnScreen.h"
#include "support/Environment.h"
#include "support/Eventually.h"

#include <future>
#include <map>
#include <thread>

namespace fs = std::filesystem;
using vorn::test::CWindowKit;

namespace {

class ScriptCommandsOnScreen : public ReviewWindowFixture {
protected:
    void SetUp() override {
        ReviewWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        fs::create_directories(fRoot / "programs");
        fs::create_directories(fRoot / "runtime");
        fEnvironment.set("VORN_PROGRAM_DIR", (fRoot / "programs").c_str());
        fEnvironment.set("VORN_RUNTIME_DIR", (fRoot / "runtime").c_str());
        // This test program is the barcode companion: its messages come from an installed one.
        fs::create_symlink(fs::read_symlink("/proc/self/exe"), fRoot / "programs" / kBarcodeProgramName);
        fInstallations.Install(gScriptCommandHost, static_cast<MScriptCommandHost*>(&fHost));
        fServer = std::make_unique<CScriptCommandServer>(fApplication->Commands());
        ASSERT_TRUE(fServer->IsListening());
    }
    void TearDown() override {
        fServer.reset();
        ReviewWindowFixture::TearDown();
    }

    // Sends the message as a companion program does and lets the station run (inside a modal
    // window's pose too) until `done`.
    void send(const char (&eventClass)[5], const char (&eventID)[5], const std::function<bool()>& done) {
        const std::optional<fs::path> socket = vorn::programSocketPath(kStationSocketName);
        ASSERT_TRUE(socket);
        const vorn::tMessage message{fourCC(eventClass), fourCC(eventID), {}};
        std::future<OSErr> sent = std::async(std::launch::async, [&] {
            return vorn::sendMessage(*socket, message, vorn::sameUserRule(), 60000);
        });
        (void)vorn::test::eventually(done, vorn::test::kPatience, [] { vorn::test::processEvents(); });
        EXPECT_EQ(sent.get(), noErr);
    }

    Environment fEnvironment;
    TScriptCommandHostOnScreen fHost;
    std::unique_ptr<CScriptCommandServer> fServer;
};

TEST_F(ScriptCommandsOnScreen, TheCounterMessageShowsTheReviewWindowsCounterAfresh) {
    TPreviewImageWindow& review = openOnTheSitting();
    ASSERT_NE(label(review).find("(1 of 3)"), std::string::npos) << label(review);
    auto* file = findSubViewAs<TStaticText>(review, fourCC("file"));
    ASSERT_NE(file, nullptr);
    file->SetText("A_0001.jpg");
    send("KUVz", "mesg", [&] { return label(review).find("(1 of 3)") != std::string::npos; });
    EXPECT_NE(label(review).find("(1 of 3)"), std::string::npos) << label(review);
}

TEST_F(ScriptCommandsOnScreen, ABarcodeReplyEndsTheBarcodeWaitingWindow) {
    CWindowKit waiting(kBarcodeWaitViewID);
    gBarcodeAppDone = false;
    const OSType answer = waiting.poseModally([&](CWindowKit&) {
        send("barc", "ok01", [&] { return !isPosingModally(waiting.window()); });
    });
    EXPECT_EQ(answer, kBarcodeWaitButtonID);
    EXPECT_TRUE(gBarcodeAppDone);
    gBarcodeAppDone = false;
}

TEST_F(ScriptCommandsOnScreen, AQuitDuringAModalWindowWaitsForItsAnswerAndLeavesItInFront) {
    openOnTheSitting();
    ASSERT_FALSE(fWindows.MainWindowShown());
    CWindowKit question(kRenameViewID);
    const OSType answer = question.poseModally([&](CWindowKit& kit) {
        send("aevt", "quit", [&] { return fApplication->CountPendingCommands() > 0; });
        vorn::test::processEvents();
        EXPECT_FALSE(fWindows.MainWindowShown()) << "the main window came over the question";
        EXPECT_FALSE(fApplication->IsClosed());
        EXPECT_TRUE(isPosingModally(kit.window()));
        kit.key(Qt::Key_Escape);
    });
    EXPECT_EQ(answer, kCancelIdentifier);
    vorn::test::runPostedCommands();
    EXPECT_TRUE(fApplication->IsClosed()) << "the quit went through once the question was answered";
}


TEST_F(ScriptCommandsOnScreen, TheReviewMenuKeepsItsStatesAfterAModalWindowOfTheReviewWindow) {
    TImageHandlerQuestionsOnScreen rotationWindow;
    fInstallations.Install(gImageHandlerQuestions, static_cast<MImageHandlerQuestions*>(&rotationWindow));
    TPreviewImageWindow& review = openOnTheSitting();
    CWindowKit(review).key(Qt::Key_Home);
    const std::map<std::string, bool> before = vorn::test::menuStates(review, "Review");
    ASSERT_TRUE(before.at("Custom Rotation…"));
    ASSERT_TRUE(before.at("Full Screen"));

    vorn::test::whilePosed(fourCC("crot"), [](TWindow& window) { CWindowKit(window).key(Qt::Key_Escape); });
    ASSERT_TRUE(vorn::test::chooseFromBar(review, "Review", "Custom Rotation…"));
    vorn::test::runPostedCommands();
    EXPECT_EQ(vorn::test::forgetPosedActs(), 0u);
    EXPECT_EQ(vorn::test::menuStates(review, "Review"), before);
}

} // namespace

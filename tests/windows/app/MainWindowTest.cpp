// The main window on the offscreen display: opened by the station's start from view resource
// 1000, its buttons and keys reaching the application, and vorn-x started with its windows.

#include "app/RecordingStationApplication.h"
#include "app/StationFixture.h"

#include "app/CommandDispatch.h"
#include "app/OperationsManual.h"
#include "app/VornXApplication.h"
#include "windows/app/AboutBox.h"
#include "windows/app/MainWindow.h"
#include "windows/app/StationWindowsOnScreen.h"
#include "platform/framework/CommandEnabling.h"
#include "platform/framework/KeyEvents.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/PreferencePanels.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/StartSittingSettings.h"
#include "windows/preferences/printers/FujiPanel.h"
#include "windows/printing/SlideShowMainView.h"
#include "windows/review/PreviewImageWindow.h"
#include "windows/spooler/SpoolerPreferencesWindow.h"
#include "support/Eventually.h"
#include "support/SpawnedProgram.h"
#include "support/StationOnDisplay.h"
#include "support/TempDir.h"
#include "support/WindowTestKit.h"
#include "utilities/operator/HeadlessAlerts.h"
#include "utilities/operator/UserMessages.h"

#include <QWidget>

#include <csignal>
#include <functional>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Drives the main window of a started station and checks what reaches the application. A test
// presses a button or chooses a popup item, runs the application until idle, then compares the
// commands recorded since set-up, the messages shown or the window's title. The input settings are
// shared with the running station, so a test that changes them puts the earlier values back. Two
// tests stand outside the fixture: one makes and renders the view resources, the other runs the
// program as a child process and ends it by a signal.
extern char** environ;

namespace {

using vorn::test::CWindowKit;

// The accessors are public because the case table's functions reach them through a MainWindowTest
// reference; from a test body, which is a derived class, protected members could not be reached
// that way.
class MainWindowTest : public StationOnDisplayFixture<TRecordingStationApplication> {
protected:
    void SetUp() override {
        StationOnDisplayFixture::SetUp();
        // A failed ASSERT in the base set-up returns from that function alone, so without this
        // check the next line would go on with a station that may not be there.
        if (HasFatalFailure())
            return;
        // Taken once the station has started, so that commands recorded during the start do not
        // count as the test's own.
        fSeenAtStart = fApplication->fSeen.size();
    }

public:
    TMainWindow& main() { return *fWindows.MainWindow(); }
    TRecordingStationApplication& application() { return *fApplication; }
    // The parameter type takes a literal of exactly four characters and its terminator; a shorter
    // or longer identifier does not compile.
    TButton& button(const char (&identifier)[5]) {
        auto* found = findSubViewAs<TButton>(main(), fourCC(identifier));
        // ASSERT needs a function that returns void, so a missing button is reported by an
        // exception, which GoogleTest turns into a failure of the running test.
        if (!found)
            throw std::runtime_error(std::string("no button ") + identifier);
        return *found;
    }

protected:
    // A copy of the tail of the record. It needs fSeen to keep at least fSeenAtStart entries, so a
    // test that trims the record must not cut below that.
    std::vector<long> commandsSinceStart() const {
        return {fApplication->fSeen.begin() + long(fSeenAtStart), fApplication->fSeen.end()};
    }

    size_t fSeenAtStart = 0;
};

TEST_F(MainWindowTest, TheStartOpensItWithTheVersionAndTheTitleOfTheInput) {
    EXPECT_TRUE(fWindows.MainWindowShown());
    EXPECT_TRUE(fWindows.MainWindowIsFront());
    EXPECT_EQ(FindWindowWithIdentifier(fourCC("main")), &main());
    EXPECT_EQ(main().GetTitle(), mainWindowTitle(getMyInputPrefs()->inputType, ""));
    auto* version = findSubViewAs<TStaticText>(main(), fourCC("vers"));
    ASSERT_NE(version, nullptr);
    // rfind from position 0 can match only at the very beginning, which makes this a starts-with
    // check; the version number after the prefix is left open.
    EXPECT_EQ(version->GetText().rfind("Version:  ", 0), 0u) << "two spaces after the colon";
    for (const char* identifier :
         {"abou", "bout", "quit", "prim", "drdr", "stsi", "util", "setu", "pop1", "pop2", "pop3", "sste", "vers"})
        EXPECT_NE(main().FindSubView(fourCCFromString(identifier)), nullptr) << identifier;
    // With the station's input handler every control can act.
    for (const char* identifier : {"quit", "prim", "drdr", "pop1", "stsi", "pop2", "bout", "abou", "util", "setu", "pop3"})
        EXPECT_TRUE(widgetOf(*main().FindSubView(fourCCFromString(identifier)))->isEnabled()) << identifier;

    // Opening it again shows the one window.
    TMainWindow* first = &main();
    fApplication->DoMenuCommand(cOpenMainWindow);
    // Compared by address: a second window with the same look would fail here.
    EXPECT_EQ(&main(), first);
}

TEST_F(MainWindowTest, TitlesFollowTheInputType) {
    EXPECT_EQ(mainWindowTitle(14, "Input 2"), "Vorn-Fenlark");
    // Type 15 takes its name from the second argument, while type 14 above drops it and shows the
    // bare program name.
    EXPECT_EQ(mainWindowTitle(15, "Input 2"), "Vorn-Fenlark [Input: Input 2]");
    EXPECT_EQ(mainWindowTitle(17, ""), "Vorn-Fenlark [Input: Nikon Camera]");
    EXPECT_EQ(mainWindowTitle(18, ""), "Vorn-Fenlark [Input: Canon Camera]");
    EXPECT_EQ(mainWindowTitle(200, ""), "Vorn-Fenlark [Input: ]") << "a missing entry reads as empty";
}

TEST_F(MainWindowTest, StartSittingPostsTheSittingCommandOfTheInput) {
    button("stsi").Press();
    EXPECT_TRUE(commandsSinceStart().empty()) << "it runs after the press";
    fApplication->RunUntilIdle();
    // Input type 1 is the one that leads to a card sitting; other types expect the direct-connect
    // command.
    const long expected = getMyInputPrefs()->inputType == 1 ? long(cNewCardSitting) : long(cStartDirectConnectSitting);
    EXPECT_EQ(commandsSinceStart(), (std::vector<long>{expected}));
}

TEST_F(MainWindowTest, TheCardSittingItemOfAKodakInputOnlySaysSo) {
    const SInt16 saved = getMyInputPrefs()->inputType;
    getMyInputPrefs()->inputType = 7;
    static_cast<TPopup*>(main().FindSubView(fourCC("pop2")))->Choose(4);
    fApplication->RunUntilIdle();
    // Given back before the checks, since a failing ASSERT below would leave the test at once and
    // the changed type would stay for later tests.
    getMyInputPrefs()->inputType = saved;
    EXPECT_TRUE(commandsSinceStart().empty());
    ASSERT_FALSE(fMessages->texts().empty());
    EXPECT_EQ(fMessages->texts().back(), "Please enable USE CARD in Kodak camera settings…");
}

// Type 3 has no literal title: it is compared with what mainWindowTitle gives for an empty name,
// although the settings hold "Studio", so the configured name must not show in it.
TEST_F(MainWindowTest, TheTitleAndTheInputTextFollowTheInputType) {
    struct tCase {
        SInt16 inputType;
        const char* title;
        const char* statusText; // null: 'sste' keeps what it showed
    };
    const tCase cases[] = {
        {14, "Vorn-Fenlark", nullptr},
        {15, "Vorn-Fenlark [Input: Studio]", nullptr},
        {17, "Vorn-Fenlark [Input: Nikon Camera]", nullptr},
        {18, "Vorn-Fenlark [Input: Canon Camera]", nullptr},
        {3, nullptr, "Start a sitting, or open images to review."},
    };
    tInputPrefs& input = *getMyInputPrefs();
    // The whole record is copied because both the type and the configuration name are changed
    // below.
    const tInputPrefs saved = input;
    input.configurationName = Str31::fromUtf8("Studio");
    auto& status = *findSubViewAs<TStaticText>(main(), fourCC("sste"));
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.inputType);
        // A marker text: if it still reads "before" after the update, the update left the status
        // text alone, as the four cases without a status text expect.
        status.SetText("before");
        input.inputType = c.inputType;
        // As the preferences window asks when it closes.
        fWindows.UpdateMainWindowTitle();
        EXPECT_EQ(main().GetTitle(), c.title ? std::string(c.title) : mainWindowTitle(c.inputType, ""));
        EXPECT_EQ(status.GetText(), c.statusText ? c.statusText : "before");
    }
    input = saved;
}

TEST_F(MainWindowTest, SittingControlsStartTheSittingOfTheInputType) {
    struct tCase {
        const char* name;
        SInt16 inputType;
        std::function<void(MainWindowTest&)> act;
        std::vector<long> posted;
        const char* message; // null: none
    };
    auto startButton = [](MainWindowTest& t) { t.button("stsi").Press(); };
    auto sittingItem = [](short item) {
        // The item is captured by value because the returned function runs long after this call's
        // parameter is gone.
        return [item](MainWindowTest& t) { static_cast<TPopup*>(t.main().FindSubView(fourCC("pop2")))->Choose(item); };
    };
    const std::vector<tCase> cases = {
        {"Start Sitting, card input", 1, startButton, {cNewCardSitting}, nullptr},
        {"Start Sitting, hot folder input", 3, startButton, {cStartDirectConnectSitting}, nullptr},
        {"the popup's Start Sitting, card input", 1, sittingItem(3), {cNewCardSitting}, nullptr},
        {"the popup's Start Sitting, camera", 17, sittingItem(3), {cStartDirectConnectSitting}, nullptr},
        {"Start Card Sitting, hot folder input", 3, sittingItem(4), {cNewCardSitting}, nullptr},
        {"Start Card Sitting, Kodak camera", 7, sittingItem(4), {}, "Please enable USE CARD in Kodak camera settings…"},
        {"the popup's title item", 3, sittingItem(1), {}, nullptr},
    };
    const SInt16 saved = getMyInputPrefs()->inputType;
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        getMyInputPrefs()->inputType = c.inputType;
        const size_t messages = fMessages->texts().size();
        c.act(*this);
        fApplication->RunUntilIdle();
        EXPECT_EQ(commandsSinceStart(), c.posted);
        if (c.message) {
            ASSERT_EQ(fMessages->texts().size(), messages + 1);
            EXPECT_EQ(fMessages->texts().back(), c.message);
        }
        // Cuts the record back to its length after set-up, so the next case sees its own commands
        // and not those of this one.
        fApplication->fSeen.resize(fSeenAtStart);
    }
    getMyInputPrefs()->inputType = saved;
}

TEST_F(MainWindowTest, TheCameraCardSittingRunsWithTheCardKindAndKeepsTheSetting) {
    const SInt16 savedType = getMyInputPrefs()->inputType;
    SInt16& kind = getMyStartSittingPrefs()->startKind;
    const SInt16 savedKind = kind;
    // A known value to compare with after the sitting: a kind changed for the sitting and not
    // given back would show as something other than 1.
    kind = 1;
    // With type 10 the same popup item posts no command, unlike type 3, where it posts
    // cNewCardSitting.
    getMyInputPrefs()->inputType = 10;
    static_cast<TPopup*>(main().FindSubView(fourCC("pop2")))->Choose(4);
    fApplication->RunUntilIdle();
    EXPECT_EQ(kind, 1) << "the start-sitting setting is given back";
    EXPECT_TRUE(commandsSinceStart().empty()) << "started at once, not through a command";
    kind = savedKind;
    getMyInputPrefs()->inputType = savedType;
}

TEST_F(MainWindowTest, TitlesSeparatorsAndUnknownItemsDoNothing) {
    auto& tools = *findSubViewAs<TPopup>(main(), fourCC("pop3"));
    // The casts give the list one element type; plain numbers would make it a list of int. The
    // record is not trimmed between items, so a command from item 1 would fail the checks of items
    // 2 and 7 too.
    for (short item : {short(1), short(2), short(7)}) {
        SCOPED_TRACE(item);
        tools.Choose(item);
        fApplication->RunUntilIdle();
        EXPECT_TRUE(commandsSinceStart().empty());
        EXPECT_TRUE(fWindows.MainWindowShown());
    }
}

// The operator's way to them is VornXAsOperatorTest's; without windows nothing could show them.
TEST_F(MainWindowTest, WithoutWindowsTheHelpItemsAreOff) {
    THeadlessStationWindows headless;
    // Undone before `headless` ends: the application, closed after the test, asks for its windows.
    vorn::CInstallations withoutWindows;
    withoutWindows.Install(gStationWindows, static_cast<MStationWindows*>(&headless));
    EXPECT_FALSE(vorn::test::chooseMenuCommand(cAboutBox));
    EXPECT_FALSE(vorn::test::chooseMenuCommand(cUpdatePage));
    EXPECT_FALSE(vorn::test::chooseMenuCommand(cOperationsManual));
}

// Every view resource of the program, made and rendered for a person to look at.
TEST(ViewResources, EveryOneIsMadeAndRendered) {
    vorn::test::ensureWidgetApplication();
    // No station is started here, so the test registers the view classes itself before it makes
    // windows from the resources.
    registerStationViewClasses();
    registerSpoolerViewClasses();
    // With an empty list the loop would check nothing and the test would pass.
    ASSERT_FALSE(viewResourceIDs().empty());
    for (short id : viewResourceIDs()) {
        SCOPED_TRACE(id);
        // A panel is no window: the preferences window's tests show each one inside it.
        if (isPanelIndex(short(id - kPanelViewResourceBase)))
            continue;
        if (isSpoolerPanelResource(id))
            continue;
        // Nor is a printer model's controls view, which its panel shows inside it.
        if (isFujiModelView(id))
            continue;
        // Nor the slide show's page view, which the two-page print preview holds.
        if (id == kSlideShowMainViewID)
            continue;
        // Nor the review window's bar, a bar view of its own class that the review window holds
        // (its screenshots are the review window's).
        if (id == kReviewWindowBarViewID)
            continue;
        CWindowKit kit(NewTemplateWindow(id));
        QWidget* top = widgetOf(kit.window());
        ASSERT_NE(top, nullptr);
        EXPECT_GT(top->width(), 0);
        EXPECT_FALSE(kit.window().GetTitle().empty()) << "every window has a title";
        // The number in the name keeps one picture per resource: id 1000 gives "view-1000".
        EXPECT_TRUE(std::filesystem::exists(kit.screenshot("view-" + std::to_string(id))));
    }
}

// vorn-x without --headless: its windows on the offscreen display, ended by SIGTERM.
TEST(VornXProgram, OpensItsWindowsAndQuitsOnSigterm) {
    // Data, configuration and home folder all lie in the temporary folder, so the child does not
    // work on the settings of the person running the test.
    TempDir temp;
    const std::string data = (temp.path() / "data").string();
    const std::string config = (temp.path() / "config").string();
    std::filesystem::create_directories(data);
    std::filesystem::create_directories(config);
    const std::string program = VORN_X_PROGRAM;
    const pid_t child =
        spawnProgram(program, {"--data-folder", data},
                     {"QT_QPA_PLATFORM=offscreen", "XDG_CONFIG_HOME=" + config, "HOME=" + temp.path().string()});
    // Later calls need a real process number: to kill and waitpid, 0 and -1 stand for groups of
    // processes, not for one child.
    ASSERT_GT(child, 0);
    // The start says in its log that it is done; its windows are then up or coming.
    int status = 0;
    // Waiting stops on either the log line or the child's end, so a crash during the start does
    // not use up the whole wait. With WNOHANG, waitpid gives 0 while the child still runs.
    ASSERT_TRUE(vorn::test::eventually([&] {
        return readFileText(std::filesystem::path(data) / "VornFenlarkLog.txt").find("Initialization Completed") !=
                   std::string::npos ||
               waitpid(child, &status, WNOHANG) != 0;
    })) << "vorn-x never completed its start";
    // This also catches a child already collected by the wait above: a second waitpid for it gives
    // -1, which is not 0 either.
    ASSERT_EQ(waitpid(child, &status, WNOHANG), 0) << "vorn-x ended before it was asked to";
    kill(child, SIGTERM);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Unhandled, SIGTERM would kill the process and WIFEXITED would be false. A normal exit shows
    // that the program took the signal and left by itself, and only then does the exit status
    // below mean anything.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace

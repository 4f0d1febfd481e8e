// The photo station's application object over the framework's real command queue: its first
// commands in order, the command dispatch's fall-through, and the ways a quit ends (or waits).

#include "RecordingStationApplication.h"
#include "StationFixture.h"

#include "app/CommandDispatch.h"
#include "app/CurrentInputHandler.h"
#include "app/QuitSignals.h"
#include "app/VornXApplication.h"
#include "app/VornXArguments.h"
#include "platform/framework/PostedCommands.h"
#include "preferences/printers/PrintCountSettings.h"
#include "printing/request/GeneralPrintHandler.h"
#include "settings/SettingsPasses.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/operator/HeadlessAlerts.h"

#include <QCoreApplication>

#include <csignal>
#include <optional>

namespace fs = std::filesystem;

namespace {

using TRecordingApplication = TRecordingStationApplication;

// An input handler that takes one command of its own and records what it is offered.
class TOfferedCommands : public TVORNFileHandler {
public:
    bool DoHandleMyMenus(long command) override {
        // Each offer is noted before the answer is given, so a declined command is recorded too.
        // Returning true takes the command; false lets the dispatch go on looking, which the test
        // with 4243 needs.
        fOffered.push_back(command);
        return command == kOwnCommand;
    }
    // This has to be a number the application does not handle itself, or the command would never
    // be offered here.
    static constexpr long kOwnCommand = 4242;
    std::vector<long> fOffered;
};

class VornXApplication : public StationFixture {
protected:
    void TearDown() override {
        // The alert object is shared by the tests in this process, so an answer queued but not
        // used up would otherwise be given to an alert of a later test.
        THeadlessAlerts::shared().clearAnswers();
        StationFixture::TearDown();
    }

    // The first event, then everything it posted, as the event loop would run them.
    void start(TVornXApplication& application) {
        // What DoInitialState posts stays queued until HandleEvent returns. A start that fails
        // leaves this helper at the assertion, before the queue is run, but the calling test
        // itself goes on.
        application.HandleEvent([&] { application.DoInitialState(); });
        ASSERT_EQ(application.StartupResult(), tStartupResult::started);
        application.RunUntilIdle();
    }
};

TEST_F(VornXApplication, TheFirstCommandsRunInOrderAfterTheStartAndMakeTheInputHandler) {
    // The print count at start is a stored setting: a first run stores it.
    startStation();
    getMyPrintCountPrefs()->showAtStart = 1;
    SavePreferences();
    // The station that stored the setting has to end before the application starts, since a second
    // one on the same data folder ends with anotherCopyRunning.
    fStations.clear();

    TRecordingApplication application(options());
    application.HandleEvent([&] { application.DoInitialState(); });
    EXPECT_TRUE(application.fSeen.empty()) << "posted commands wait for the start's event to end";
    EXPECT_EQ(application.CountPendingCommands(), 5u);

    application.RunUntilIdle();
    // The whole list is compared, so a command that is missing, extra or out of turn fails here.
    EXPECT_EQ(application.fSeen, (std::vector<long>{1311, 1312, 1313, 1351, 1203}));
    EXPECT_NE(getCurrentInputHandler(), nullptr) << "1312 made the input handler";
    EXPECT_FALSE(application.IsClosed());
}

TEST_F(VornXApplication, NumbersTheApplicationDoesNotKnowGoToTheInputHandlerFirst) {
    TRecordingApplication application(options());
    start(application);
    TOfferedCommands handler;
    // The handler made during the start is kept aside, and the local one takes its place for the
    // three commands below.
    TVORNFileHandler* const own = setCurrentInputHandler(&handler);

    application.DoMenuCommand(TOfferedCommands::kOwnCommand);
    application.DoMenuCommand(4243); // nobody's: the framework ignores it
    application.DoMenuCommand(cUnmarkAll);

    // The local handler is destroyed before the application, so the application's own one must be
    // current again by then, or the teardown would meet a pointer to a dead object.
    setCurrentInputHandler(own);
    EXPECT_EQ(handler.fOffered, (std::vector<long>{TOfferedCommands::kOwnCommand, 4243}))
        << "the application's own numbers are not offered";
    EXPECT_FALSE(application.IsClosed());
}

TEST_F(VornXApplication, QuitAsksAndTheScriptQuitIsTheSameQuit) {
    TVornXApplication application(options());
    start(application);
    // Alerts shown during the start are dropped, so the count of two below covers the two quits
    // alone.
    THeadlessAlerts::shared().clearShown();
    // The one queued answer is used up by the first quit, which leaves the second to the alert's
    // default.
    THeadlessAlerts::shared().queueAnswer(1000, 1); // Cancel

    application.DoMenuCommand(cQuit);
    EXPECT_FALSE(application.IsClosed());
    EXPECT_TRUE(application.Station().IsRunning());

    // With the file gone beforehand, finding it again can only mean that the quit wrote it.
    fs::remove(settingsFile());
    application.DoMenuCommand(cScriptQuit); // unscripted: the alert's default item quits
    EXPECT_TRUE(application.IsClosed());
    EXPECT_FALSE(application.Station().IsRunning());
    EXPECT_EQ(getCurrentInputHandler(), nullptr);
    EXPECT_TRUE(fs::exists(settingsFile())) << "the quit saved the settings";
    const std::vector<tShownAlert> shown = THeadlessAlerts::shared().shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].alertID, 1000);
    EXPECT_EQ(shown[1].alertID, 1000);
}

TEST_F(VornXApplication, AQuitDuringAPrintWaitsUntilThePrintIsWritten) {
    TVornXApplication application(options());
    start(application);

    application.HandleEvent([&] {
        // The handler's lifetime stands for the print: it exists while the quit is asked for and
        // is gone when the lambda returns, so the quit that comes again finds nothing to wait for.
        TGeneralPrintHandler print; // the print job being written
        application.DoMenuCommand(cForceQuit);
        EXPECT_FALSE(application.IsClosed());
        EXPECT_TRUE(application.Station().IsRunning()) << "nothing is torn down under the print";
    });
    EXPECT_EQ(application.CountPendingCommands(), 1u) << "the quit comes again";

    application.RunUntilIdle();
    EXPECT_TRUE(application.IsClosed());
    EXPECT_FALSE(application.Station().IsRunning());
}

TEST_F(VornXApplication, SigtermQuitsThroughTheEventLoopAndSavesTheSettings) {
    // The signal's note arrives through Qt's event loop; the Qt application goes with the test.
    int argc = 1;
    char name[] = "vorn_app_tests";
    char* argv[] = {name, nullptr};
    // Qt allows one application object per process, so one is made only if none exists. It keeps
    // references to argc and argv, which are declared first and so outlive it.
    std::optional<QCoreApplication> qt;
    if (!QCoreApplication::instance())
        qt.emplace(argc, argv);
    TVornXApplication application(options());
    start(application);
    CQuitOnSignals quitOnSignals;
    // This must stop the test on failure: without the handler, SIGTERM would end the whole test
    // process.
    ASSERT_TRUE(quitOnSignals.IsInstalled());
    fs::remove(settingsFile());

    std::raise(SIGTERM);
    // One pass may not be enough for the signal's note to arrive. The limit of 100 turns a lost
    // signal into a failed expectation instead of an endless loop.
    for (int pass = 0; pass < 100 && !application.IsClosed(); ++pass)
        application.RunUntilIdle();

    EXPECT_TRUE(application.IsClosed());
    EXPECT_TRUE(fs::exists(settingsFile()));
}

TEST_F(VornXApplication, ASecondStationOnTheSameDataFolderEndsAtOnce) {
    TVornXApplication first(options());
    start(first);
    TVornXApplication second(options());
    // The start helper cannot be used here, as it asserts a start that succeeds.
    second.HandleEvent([&] { second.DoInitialState(); });

    EXPECT_EQ(second.StartupResult(), tStartupResult::anotherCopyRunning);
    EXPECT_TRUE(second.IsClosed());
    EXPECT_EQ(second.ExitStatus(), 1);
    EXPECT_EQ(second.CountPendingCommands(), 0u);
    EXPECT_TRUE(first.Station().IsRunning());
}

struct tArgumentsCase {
    const char* name;
    std::vector<std::string> arguments;
    bool headless;
    bool error;
    const char* dataFolder;
    // The defaults let a case that expects no files or commands leave both lists out.
    std::vector<fs::path> files = {};
    std::vector<long> choose = {};
};

class VornXArguments : public testing::TestWithParam<tArgumentsCase> {};

TEST_P(VornXArguments, AreReadOrRefused) {
    const tVornXArguments parsed = parseVornXArguments(GetParam().arguments);
    EXPECT_EQ(parsed.headless, GetParam().headless);
    // Only the presence of an error text is compared, not its wording.
    EXPECT_EQ(!parsed.error.empty(), GetParam().error) << parsed.error;
    EXPECT_EQ(parsed.startup.dataFolder, fs::path(GetParam().dataFolder));
    EXPECT_EQ(parsed.filesToOpen, GetParam().files);
    EXPECT_EQ(parsed.commandsToChoose, GetParam().choose);
}

// Repeated --choose lists add up in order: "1199,1305" and then "36" give 1199, 1305, 36. One bad
// item refuses its list whole, so "1199,Quit" leaves not even 1199. A refused line still keeps
// what was read before the error, as missingValue shows with headless true, and a misspelt option
// is an error, not a file to open.
INSTANTIATE_TEST_SUITE_P(
    VornX, VornXArguments,
    testing::Values(
        tArgumentsCase{"windowed", {}, false, false, ""}, tArgumentsCase{"headless", {"--headless"}, true, false, ""},
        tArgumentsCase{"dataFolder", {"--headless", "--data-folder", "/srv/vorn"}, true, false, "/srv/vorn"},
        tArgumentsCase{"missingValue", {"--headless", "--data-folder"}, true, true, ""},
        tArgumentsCase{"emptyValue", {"--import-settings", ""}, false, true, ""},
        tArgumentsCase{"unknown", {"--headles"}, false, true, ""},
        tArgumentsCase{"filesAndFolders",
                       {"/srv/shoot/img_1.jpg", "--headless", "/srv/shoot"},
                       true,
                       false,
                       "",
                       {"/srv/shoot/img_1.jpg", "/srv/shoot"}},
        tArgumentsCase{"choose", {"--choose", "1199,1305", "--choose", "36"}, false, false, "", {}, {1199, 1305, 36}},
        tArgumentsCase{"chooseNoNumber", {"--choose", "1199,Quit"}, false, true, ""},
        tArgumentsCase{"chooseEmptyItem", {"--choose", "1199,"}, false, true, ""},
        tArgumentsCase{"chooseNegative", {"--choose", "-36"}, false, true, ""},
        tArgumentsCase{"chooseMissing", {"--choose"}, false, true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

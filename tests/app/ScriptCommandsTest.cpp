// The script commands of the companion programs: the event table, who may send what, what each
// command does, the quit that honours the operator, and a command that arrives at the station's
// socket.

#include "StationFixture.h"

#include "app/CommandDispatch.h"
#include "app/ScriptCommands.h"
#include "app/StationWindows.h"
#include "app/VornXApplication.h"
#include "capture/BarcodeApplication.h"
#include "platform/ipc/MessageChannel.h"
#include "platform/ipc/RuntimeFolder.h"
#include "preferences/printers/SpoolerStart.h"
#include "printing/output/DiscBurning.h"
#include "sittings/CompanionMessages.h"
#include "sittings/CompanionPrograms.h"
#include "sittings/VORNFileHandler.h"
#include "support/Environment.h"
#include "support/Eventually.h"
#include "utilities/operator/HeadlessAlerts.h"

#include <QCoreApplication>

#include <future>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using vorn::tMessage;

// Each code is taken as a reference to an array of five chars, four characters and the closing
// null, so a literal of another length does not compile. The message starts without parameters; a
// test that needs one adds it with SetParameter.
tMessage message(const char (&eventClass)[5], const char (&eventID)[5]) {
    return tMessage{fourCC(eventClass), fourCC(eventID), {}};
}

// One row of the event table. A number of 0 is expected for a message that is no command, and an
// empty sender list for one that names no companion.
struct tTableCase {
    const char* name;
    tMessage message;
    long number;
    std::vector<std::string> senders;
};

class ScriptCommandTable : public testing::TestWithParam<tTableCase> {};

// The sender lookup gets the row's expected number, not the result of the first lookup, so a wrong
// mapping does not also upset the sender check.
TEST_P(ScriptCommandTable, MapsEachMessageToItsNumberAndSender) {
    const tTableCase& c = GetParam();
    EXPECT_EQ(scriptCommandNumber(c.message), c.number);
    EXPECT_EQ(requiredSenders(c.number, c.message), c.senders);
}

const std::vector<std::string> kAnyone;

// In class "disc" the event ID itself spells the number: "1803" gives 1803, while "1810" and
// "18x3" give 0. The class counts as much as the ID, so "quit" under "zzzz" gives 0 although under
// "aevt" it gives 44. The camera row expects two programs, in this order.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptCommandTable,
    testing::Values(tTableCase{"quit", message("aevt", "quit"), 44, kAnyone},
                    tTableCase{"otherSystemEvent", message("aevt", "odoc"), 0, kAnyone},
                    tTableCase{"counter", message("KUVz", "mesg"), 1800, kAnyone},
                    tTableCase{"imageListChanged", message("KUVz", "chng"), 3000, kAnyone},
                    tTableCase{"bringToFront", message("KUVz", "actv"), 3001, kAnyone},
                    tTableCase{"spoolerShown", message("KUVz", "spsh"), 3002, {kSpoolerProgramName}},
                    tTableCase{"barcodeReply", message("barc", "err1"), 1801, {kBarcodeProgramName}},
                    tTableCase{"discNotBlank", message("disc", "1803"), 1803, {kDiscBurningProgramName}},
                    tTableCase{"discStatusOutOfRange", message("disc", "1810"), 0, kAnyone},
                    tTableCase{"discStatusNotANumber", message("disc", "18x3"), 0, kAnyone},
                    tTableCase{
                        "camera", message("cmra", "mesg"), 1900, {kNikonCameraProgramName, kCanonCameraProgramName}},
                    tTableCase{"orderReply", message("FB3a", "rply"), 2000, {kPointOfSaleProgramName}},
                    tTableCase{"unknownClass", message("zzzz", "quit"), 0, kAnyone}),
    [](const auto& info) { return std::string(info.param.name); });

// Windows a test arranges: which is in front, and whether an order window is open.
class TArrangedWindows : public THeadlessStationWindows {
public:
    // Stands in for an open order window: asked for "auth" while fOrderOpen is set, it returns a
    // pointer that is not null. The pointer is really this object, so it serves for a null test
    // and must never be used as a window.
    TWindow* FindWindowWithIdentifier(OSType identifier) override {
        return identifier == fourCC("auth") && fOrderOpen ? reinterpret_cast<TWindow*>(this) : nullptr;
    }
    bool MainWindowExists() override { return fMainExists; }
    // Both conditions are needed, because fFront is 0 by default even when there is no main
    // window.
    bool MainWindowIsFront() override { return fMainExists && fFront == 0; }
    OSType ActiveWindowIdentifier() override { return fFront; }
    // Leaves fMainExists alone and only puts fFront back to 0, which is how a test sees that the
    // station returned to its main window.
    void ShowMainWindow() override { fFront = 0; }

    bool fMainExists = false;
    bool fOrderOpen = false;
    OSType fFront = 0; // 0: the main window when it exists
};

// Runs a started application over private program and runtime folders and arranged windows. A test
// sets the windows, makes a TScriptCommands from the application's Commands(), hands it messages
// and looks at the alerts, the globals or IsClosed().
class ScriptCommands : public StationFixture {
protected:
    void SetUp() override {
        StationFixture::SetUp();
        fs::create_directories(fRoot / "programs");
        fs::create_directories(fRoot / "runtime");
        fEnvironment = std::make_unique<Environment>();
        // The folders are created and named in the environment before the application is built, so
        // its start already finds the test's own and not those of the machine.
        fEnvironment->set("VORN_PROGRAM_DIR", (fRoot / "programs").c_str());
        fEnvironment->set("VORN_RUNTIME_DIR", (fRoot / "runtime").c_str());
        // Installed ahead of the application, so that its initial state already meets the arranged
        // windows.
        fInstallations.Install(gStationWindows, static_cast<MStationWindows*>(&fWindows));
        fApplication = std::make_unique<TVornXApplication>(options());
        fApplication->HandleEvent([&] { fApplication->DoInitialState(); });
        // A fatal failure here keeps the test body from running against an application that did
        // not start.
        ASSERT_EQ(fApplication->StartupResult(), tStartupResult::started);
        fApplication->RunUntilIdle();
        // The alerts object is shared by the whole process. Clearing it after the start-up work
        // leaves alertsShown() with only what the test itself causes.
        THeadlessAlerts::shared().clearShown();
        // These two flags are globals that outlast a test, so they are reset here and again in
        // TearDown.
        gBarcodeAppDone = false;
        gAbortOperation = false;
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the application goes first, while the windows and
        // the environment it was started with are still in place, and the base fixture goes last.
        fApplication.reset();
        fInstallations.Restore();
        fEnvironment.reset();
        // An answer queued but never asked for would otherwise be waiting for a later test's
        // alert.
        THeadlessAlerts::shared().clearAnswers();
        gBarcodeAppDone = false;
        gAbortOperation = false;
        StationFixture::TearDown();
    }

    // This test program, installed under the companion's name: its connections come from it.
    void installThisProgramAs(const char* program) {
        // The link points to the resolved path of this binary, because "/proc/self/exe" itself
        // would mean a different program in each process that follows it. Creating a link that
        // exists throws, so a name can be installed once per test; names installed earlier stay
        // valid.
        fs::create_symlink(fs::read_symlink("/proc/self/exe"), fRoot / "programs" / program);
    }
    // The true identity of this process, with the same executable path that installThisProgramAs
    // links to. With it a test can call Receive directly, without a socket.
    vorn::tPeerCredentials thisProgram() const {
        return {getpid(), geteuid(), getegid(), fs::read_symlink("/proc/self/exe")};
    }
    // Alert numbers in the order they are listed, repeats included, so comparing the whole list
    // also catches an alert too many.
    std::vector<long> alertsShown() const {
        std::vector<long> ids;
        for (const tShownAlert& alert : THeadlessAlerts::shared().shown())
            ids.push_back(alert.alertID);
        return ids;
    }

    // Declared ahead of fInstallations and fApplication, so it is destroyed after them; the
    // installation holds a pointer to it.
    TArrangedWindows fWindows;
    vorn::CInstallations fInstallations;
    std::unique_ptr<Environment> fEnvironment;
    std::unique_ptr<TVornXApplication> fApplication;
};

// The first fields arrange the windows, the last two are the outcome. Without a quitAlertAnswer,
// no alert at all may appear.
struct tQuitCase {
    const char* name;
    bool mainExists;
    OSType front;
    bool orderOpen;
    std::optional<short> quitAlertAnswer; // alert 1000 expected, with this answer
    bool quits;
};

class ScriptQuit : public ScriptCommands, public testing::WithParamInterface<tQuitCase> {};

TEST_P(ScriptQuit, EndsTheStationOnlyAsTheApplicationsQuitWould) {
    const tQuitCase& c = GetParam();
    fWindows.fMainExists = c.mainExists;
    fWindows.fFront = c.front;
    fWindows.fOrderOpen = c.orderOpen;
    if (c.quitAlertAnswer)
        THeadlessAlerts::shared().queueAnswer(1000, *c.quitAlertAnswer);
    TScriptCommands commands(fApplication->Commands());

    // True in every case, also where the station stays open: the result says that the message was
    // accepted, not that the quit went through.
    EXPECT_TRUE(commands.Receive(message("aevt", "quit"), thisProgram()));

    EXPECT_EQ(fApplication->IsClosed(), c.quits);
    EXPECT_EQ(alertsShown(), c.quitAlertAnswer ? std::vector<long>{1000} : std::vector<long>{});
}

// Item numbers of alert 1000 as the cases use them: answering 2 ends the station, answering 1
// keeps it open.
constexpr short kQuitItem = 2;
constexpr short kCancelItem = 1;

// An open order decides first: with the main window in front and fOrderOpen set, the station stays
// and nobody is asked. Without an order, an existing main window means a quit without asking,
// whatever is in front. Only when there is no main window does alert 1000 appear, and its answer
// decides.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptQuit,
    testing::Values(
        tQuitCase{"mainWindowInFrontQuitsWithoutAsking", true, 0, false, std::nullopt, true},
        tQuitCase{"utilitiesWindowInFrontQuitsWithoutAsking", true, fourCC("utlw"), false, std::nullopt, true},
        tQuitCase{"reviewWindowInFrontReturnsToMainThenQuits", true, fourCC("prev"), false, std::nullopt, true},
        tQuitCase{"anOpenOrderIsNeverEnded", true, 0, true, std::nullopt, false},
        tQuitCase{"anOpenOrderBehindTheReviewWindow", true, fourCC("prev"), true, std::nullopt, false},
        tQuitCase{"theOperatorCancels", false, 0, false, kCancelItem, false},
        tQuitCase{"theOperatorConfirms", false, 0, false, kQuitItem, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A quit while a window waits for the operator's answer changes no window: it runs once the
// window has gone, as it would have run then.
TEST_F(ScriptCommands, AQuitDuringAModalWindowRunsOnceTheWindowIsGone) {
    class CModalHost final : public MScriptCommandHost {
    public:
        bool ModalWindowIsUp() override { return fModal; }
        bool fModal = true;
    } host;
    fInstallations.Install(gScriptCommandHost, static_cast<MScriptCommandHost*>(&host));
    fWindows.fMainExists = true;
    fWindows.fFront = fourCC("prev");
    TScriptCommands commands(fApplication->Commands());

    // Accepted although a modal window is up; the quit is put off, not refused.
    EXPECT_TRUE(commands.Receive(message("aevt", "quit"), thisProgram()));
    EXPECT_EQ(fWindows.fFront, fourCC("prev")) << "nothing went back to the main window";
    EXPECT_FALSE(fApplication->IsClosed());

    // No second message is sent. Once the host reports no modal window, the idle loop runs the
    // waiting quit, which moves the front from "prev" to 0 and then closes the application.
    host.fModal = false;
    fApplication->RunUntilIdle();
    EXPECT_EQ(fWindows.fFront, 0u) << "back at the main window";
    EXPECT_TRUE(fApplication->IsClosed());
}

TEST_F(ScriptCommands, ReportsNamingASenderAreTakenOnlyFromThatCompanion) {
    TScriptCommands commands(fApplication->Commands());
    // SetUp does not reset this report, so its code is kept here and handed back at the end of the
    // test.
    const long shownBefore = currentBurnedCDReport().code;

    // This program is no disc burner and no barcode program yet: nothing happens.
    EXPECT_FALSE(commands.Receive(message("disc", "1801"), thisProgram()));
    EXPECT_FALSE(commands.Receive(message("barc", "ok01"), thisProgram()));
    EXPECT_FALSE(commands.Receive(message("FB3a", "rply"), thisProgram()));
    EXPECT_EQ(currentBurnedCDReport().code, shownBefore);
    EXPECT_FALSE(gBarcodeAppDone);
    EXPECT_NE(toldTheOperator().find("was refused"), std::string::npos) << toldTheOperator();

    // The same commands object and the same credentials refused above are accepted from here on,
    // so the permission is not settled when the object is made but follows the programs folder as
    // it stands.
    installThisProgramAs(kDiscBurningProgramName);
    EXPECT_TRUE(commands.Receive(message("disc", "1803"), thisProgram()));
    EXPECT_EQ(currentBurnedCDReport().code, 1803);
    EXPECT_FALSE(commands.Receive(message("barc", "ok01"), thisProgram())) << "the disc burner is no barcode program";

    // Both links now exist, and this one binary counts as either companion.
    installThisProgramAs(kBarcodeProgramName);
    EXPECT_TRUE(commands.Receive(message("barc", "ok01"), thisProgram()));
    EXPECT_TRUE(gBarcodeAppDone);
    showCDImageThatWasBurned(shownBefore);
}

TEST_F(ScriptCommands, APointOfSaleReplyReachesTheOrderOnlyFromThePointOfSaleProgram) {
    class CRecordingHost final : public MScriptCommandHost {
    public:
        void PointOfSaleReply(const std::string& command) override { fReplies.push_back(command); }
        std::vector<std::string> fReplies;
    } host;
    fInstallations.Install(gScriptCommandHost, static_cast<MScriptCommandHost*>(&host));
    TScriptCommands commands(fApplication->Commands());
    // The reply's text can come in two places: under "TEXT", as here, or as the direct parameter
    // "----", as in the second message.
    vorn::tMessage release = message("FB3a", "rply");
    release.SetParameter(fourCC("TEXT"), "ReleaseOrder");
    vorn::tMessage started = message("FB3a", "rply");
    started.SetParameter(fourCC("----"), "OrderStarted");

    EXPECT_FALSE(commands.Receive(release, thisProgram()));
    installThisProgramAs(kBarcodeProgramName);
    EXPECT_FALSE(commands.Receive(release, thisProgram())) << "another companion may not release an order";
    EXPECT_TRUE(host.fReplies.empty());

    installThisProgramAs(kPointOfSaleProgramName);
    EXPECT_TRUE(commands.Receive(release, thisProgram()));
    EXPECT_TRUE(commands.Receive(started, thisProgram())) << "the direct parameter when there is no text";
    // The exact list shows that the replies arrive in order and that the refused ones left nothing
    // behind.
    EXPECT_EQ(host.fReplies, (std::vector<std::string>{"ReleaseOrder", "OrderStarted"}));
}

// doneBefore and inStartSitting are set up before the command; told, done and aborted are what
// must hold after it.
struct tBarcodeCase {
    const char* name;
    const char* code;
    bool doneBefore;
    bool inStartSitting;
    const char* told; // the start of the message shown; "" none
    bool done;
    bool aborted;
};

class BarcodeReplies : public ScriptCommands, public testing::WithParamInterface<tBarcodeCase> {};

TEST_P(BarcodeReplies, TellTheOperatorAndEndTheWait) {
    const tBarcodeCase& c = GetParam();
    gBarcodeAppDone = c.doneBefore;
    if (c.inStartSitting)
        getCurrentInputHandler()->SetStartSitting(true);
    TScriptCommands commands(fApplication->Commands());
    const std::string before = toldTheOperator();

    // Calls the command by its number and so passes by the sender check in Receive, which is why
    // no companion is installed. The code is a run-time string, which message() cannot take.
    commands.DoScriptCommand(1801, tMessage{fourCC("barc"), fourCCFromString(c.code), {}});

    const std::string after = toldTheOperator();
    if (*c.told) {
        // The text must be absent beforehand; otherwise finding it afterwards would not prove that
        // this command showed it.
        EXPECT_EQ(before.find(c.told), std::string::npos);
        EXPECT_NE(after.find(c.told), std::string::npos) << after;
    } else {
        EXPECT_EQ(after, before);
    }
    EXPECT_EQ(gBarcodeAppDone, c.done);
    EXPECT_EQ(gAbortOperation, c.aborted);
    // The input handler is not a member of the fixture, so the start-sitting flag is put back for
    // the tests that follow.
    getCurrentInputHandler()->SetStartSitting(false);
}

// "qend" depends on the state: silent when the work was done before or no sitting is starting, and
// reported as unexpected when a sitting starts with the work undone. Telling and aborting are
// separate: "err2" shows a message but leaves gAbortOperation false, while "err0", "err1", "err3"
// and "abrt" set it. Only "ok01" turns the done flag on.
INSTANTIATE_TEST_SUITE_P(
    Cases, BarcodeReplies,
    testing::Values(tBarcodeCase{"finished", "ok01", false, true, "", true, false},
                    tBarcodeCase{"erased", "ok02", false, false, "Erasing PC-Card Photos", false, false},
                    tBarcodeCase{"quitAfterFinishing", "qend", true, true, "", true, false},
                    tBarcodeCase{"quitWithoutASitting", "qend", false, false, "", false, false},
                    tBarcodeCase{"quitUnexpectedly", "qend", false, true, "The Barcode Matching Has Unexpectedly Quit",
                                 false, false},
                    tBarcodeCase{"noDevice", "err0", false, true, "Unable to Find Your Physical Barcode Device", false,
                                 true},
                    tBarcodeCase{"noMatch", "err1", false, true, "Unable to Match Barcode IDs", false, true},
                    tBarcodeCase{"notDeleted", "err2", false, true, "Problem with Deleting Data", false, false},
                    tBarcodeCase{"badFolder", "err3", false, true, "Folder Path is empty", false, true},
                    tBarcodeCase{"aborted", "abrt", false, true, "Barcode Process Aborted by User", false, true},
                    tBarcodeCase{"unknownCodeShownAsItIs", "w?x!", false, true, "w?x!", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The whole way: a companion's message at the station's socket, the peer checked, the command
// run on the event thread by the dispatch.
TEST_F(ScriptCommands, ACommandArrivingAtTheSocketRunsThroughTheDispatch) {
    // Qt keeps references to argc and argv, so they are declared before the application object and
    // outlive it.
    int argc = 1;
    char name[] = "vorn_app_tests";
    char* argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> qt;
    // A process may have only one QCoreApplication, so one is made only if no earlier test code
    // left one in place.
    if (!QCoreApplication::instance())
        qt = std::make_unique<QCoreApplication>(argc, argv);
    installThisProgramAs(kBarcodeProgramName);
    CScriptCommandServer server(fApplication->Commands());
    ASSERT_TRUE(server.IsListening());
    const std::optional<fs::path> socket = vorn::programSocketPath(kStationSocketName);
    ASSERT_TRUE(socket);

    const auto sendAndWait = [&](const tMessage& sent, auto done) {
        // Sending waits for the station's answer, and the station answers from this thread's
        // events. The send therefore runs on a thread of its own while this one processes events
        // until done() holds; on a single thread each side would wait for the other.
        std::future<OSErr> result = std::async(
            std::launch::async, [&] { return vorn::sendMessage(*socket, sent, vorn::sameUserRule(), 60000); });
        (void)vorn::test::eventually(done, vorn::test::kPatience,
                                     [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 10); });
        // Waits for the sending thread to end, so the values it captured by reference are still
        // alive while it uses them.
        return result.get();
    };
    EXPECT_EQ(sendAndWait(message("barc", "ok01"), [] { return gBarcodeAppDone; }), noErr);
    EXPECT_TRUE(gBarcodeAppDone);

    // With a main window in front the quit needs no answer; without one, alert 1000 would be asked
    // and no answer is queued.
    fWindows.fMainExists = true;
    EXPECT_EQ(sendAndWait(message("aevt", "quit"), [&] { return fApplication->IsClosed(); }), noErr);
    EXPECT_TRUE(fApplication->IsClosed());
}

// The spooler's Vorn-X button: its message reaches the station's socket and brings the station's
// windows forward; with no station running the sender hears why.
TEST_F(ScriptCommands, TheSpoolersBringToFrontMessageBringsTheStationForward) {
    int argc = 1;
    char name[] = "vorn_app_tests";
    char* argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> qt;
    if (!QCoreApplication::instance())
        qt = std::make_unique<QCoreApplication>(argc, argv);
    class CRecordingHost final : public MScriptCommandHost {
    public:
        void BringStationToFront() override { ++fBrought; }
        int fBrought = 0;
    } host;
    fInstallations.Install(gScriptCommandHost, static_cast<MScriptCommandHost*>(&host));
    installThisProgramAs(kStationSocketName);
    // This process plays both the spooler and the station. No server has been made yet, so the
    // call returns the reason as text; the empty string expected further down means success.
    EXPECT_EQ(myBringPhotoStationToFront(), "Vorn-X is not running.");

    CScriptCommandServer server(fApplication->Commands());
    ASSERT_TRUE(server.IsListening());
    // Sent from another thread for the same reason as in the socket test: this thread has to
    // process the events that answer it.
    std::future<std::string> told = std::async(std::launch::async, [] { return myBringPhotoStationToFront(); });
    (void)vorn::test::eventually([&] { return host.fBrought != 0; }, vorn::test::kPatience,
                                 [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 10); });
    EXPECT_EQ(told.get(), "");
    EXPECT_EQ(host.fBrought, 1);
}

} // namespace

/*
 * Turns a companion program's message into a numbered command and carries it out. The socket
 * server hands each message and its sender's credentials to Receive, which looks up the number,
 * checks the sender against the programs that number requires, and only then calls
 * DoScriptCommand. Barcode replies and the quit have methods of their own, because both depend on
 * what the station is doing: a sitting that waits, a modal window, an open order. Effects on
 * windows go through the installed host, so the same path also runs without windows.
 */
#include "app/ScriptCommands.h"

#include "app/CommandDispatch.h"
#include "app/CurrentInputHandler.h"
#include "app/StationWindows.h"
#include "capture/BarcodeApplication.h"
#include "platform/framework/Application.h"
#include "platform/ipc/MessageChannel.h"
#include "platform/ipc/RuntimeFolder.h"
#include "preferences/printers/SpoolerStart.h"
#include "printing/output/DiscBurning.h"
#include "sittings/ChangeCodes.h"
#include "sittings/CompanionMessages.h"
#include "sittings/CompanionPrograms.h"
#include "sittings/ImageFileList.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/operator/LogFile.h"
#include "utilities/operator/UserMessages.h"

#include <algorithm>

namespace {

constexpr OSType kOrderWindowID = fourCC("auth");
constexpr OSType kUtilitiesWindowID = fourCC("utlw");
// An order reply's text is looked up under this keyword first and under the direct object second.
constexpr OSType kTextKeyword = fourCC("TEXT");

// Stands in until another host is installed, so the code below calls through the host pointer
// without a null test.
MScriptCommandHost gHeadlessHost;

void logLine(const std::string& line) { writeToLogFile(line.c_str()); }

// The status number a disc-burning identifier carries ('1803'); 0 for any other.
long discStatusNumber(OSType eventID) {
    // The digit test has to come before std::stol, which throws on text that does not start with a
    // number. '1803' gives 1803; '18a3' fails the test, and '1810' is a number outside the range,
    // so both give 0.
    const std::string digits = fourCCToString(eventID);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    const long number = std::stol(digits);
    return number >= cScriptFirstReport && number <= cScriptLastReport ? number : 0;
}

// An empty list accepts whichever program sent the message; otherwise one accepted match is
// enough, as with the two camera programs.
bool senderRuns(const vorn::tPeerCredentials& peer, const std::vector<std::string>& programs) {
    return programs.empty() || std::any_of(programs.begin(), programs.end(), [&](const std::string& program) {
               return vorn::checkPeer(peer, companionPeerRule(program.c_str())) == vorn::tPeerVerdict::accepted;
           });
}

} // namespace

// constinit makes the compiler insist on constant initialization, so the headless host is in place
// before dynamic initializers run.
constinit vorn::Installed<MScriptCommandHost*> gScriptCommandHost{&gHeadlessHost};

void MScriptCommandHost::PointOfSaleReply(const std::string& command) {
    logLine("The point-of-sale reply \"" + command + "\" came with no order window to take it.");
}

// Both the class and the identifier count for quit, station and disc messages, and an unknown
// identifier in those classes gives 0. For barcode, camera and order messages the class alone
// decides.
long scriptCommandNumber(const vorn::tMessage& message) {
    switch (message.eventClass) {
    case kQuitEventClass:
        return message.eventID == kQuitEventID ? long(cScriptQuitEvent) : 0;
    case kStationEventClass:
        if (message.eventID == kCounterMessageID)
            return cScriptCounterMessage;
        if (message.eventID == kBringStationToFrontID)
            return cScriptBringToFront;
        if (message.eventID == kSpoolerWindowShownID)
            return cScriptSpoolerShown;
        return message.eventID == kImageListChangedID ? long(cScriptImageListChanged) : 0;
    case kBarcodeReplyClass:
        // Every reply code reaches the barcode range; the code is the identifier.
        return cScriptFirstReport;
    case kDiscStatusClass:
        return discStatusNumber(message.eventID);
    case kCameraMessageClass:
        return cScriptCameraMessage;
    case kOrderReplyClass:
        return cScriptOrderReply;
    default:
        return 0;
    }
}

std::vector<std::string> requiredSenders(long number, const vorn::tMessage& message) {
    // Barcode replies and disc statuses share the numbers 1801 to 1809, so the number alone does
    // not tell who should have sent it; the message class does.
    if (number >= cScriptFirstReport && number <= cScriptLastReport)
        return {message.eventClass == kBarcodeReplyClass ? kBarcodeProgramName : kDiscBurningProgramName};
    switch (number) {
    case cScriptCameraMessage:
        return {kNikonCameraProgramName, kCanonCameraProgramName};
    case cScriptOrderReply:
        return {kPointOfSaleProgramName};
    case cScriptSpoolerShown:
        return {kSpoolerProgramName};
    default:
        // The quit, the counter message, bring-to-front and the image list change end here and
        // name no particular sender.
        return {};
    }
}

// The order matters: the number decides which senders are acceptable, and nothing is carried out
// before the sender has passed. True means the command was handed on, not that it had an effect; a
// counter message without a review window still returns true.
bool TScriptCommands::Receive(const vorn::tMessage& message, const vorn::tPeerCredentials& peer) {
    const long number = scriptCommandNumber(message);
    const std::string what = fourCCToString(message.eventClass) + "/" + fourCCToString(message.eventID);
    if (number == 0) {
        logLine("A message " + what + " from process " + std::to_string(peer.pid) + " names no script command.");
        return false;
    }
    if (!senderRuns(peer, requiredSenders(number, message))) {
        logLine("The script command " + std::to_string(number) + " (" + what + ") from process " +
                std::to_string(peer.pid) + " (" + peer.executable.string() +
                ") was refused: it is not from the companion that sends it.");
        return false;
    }
    DoScriptCommand(number, message);
    return true;
}

void TScriptCommands::DoScriptCommand(long number, const vorn::tMessage& message) {
    MStationWindows& windows = stationWindows();
    // The shared range is handled ahead of the switch. A barcode reply is passed on by its
    // identifier, since its number is 1801 whatever the code; a disc status is passed on by its
    // number, which is the status itself.
    if (number >= cScriptFirstReport && number <= cScriptLastReport) {
        if (message.eventClass == kBarcodeReplyClass)
            barcodeReply(message.eventID);
        else
            showCDImageThatWasBurned(number);
        return;
    }
    switch (number) {
    case cScriptQuitEvent:
        quit();
        return;
    case cScriptCounterMessage:
        if (windows.ReviewWindowExists())
            gScriptCommandHost.get()->RefreshReviewCounter();
        return;
    case cScriptCameraMessage:
        DisplayNormalMessage("Got Message from CameraApp");
        return;
    case cScriptOrderReply: {
        // The pointer refers to text held by the message, so it is used only while the message is
        // alive. A missing or empty text falls back to the direct object, and with neither the
        // host gets an empty string.
        const std::string* text = message.Parameter(kTextKeyword);
        if (!text || text->empty())
            text = message.Parameter(kDirectObjectKeyword);
        gScriptCommandHost.get()->PointOfSaleReply(text ? *text : std::string());
        return;
    }
    case cScriptBringToFront:
        gScriptCommandHost.get()->BringStationToFront();
        return;
    case cScriptSpoolerShown:
        gScriptCommandHost.get()->BringQuestionsToFront();
        return;
    case cScriptImageListChanged:
        // The review window may be open without an input handler or without a list, so all three
        // are tested before the list is told of the change.
        if (windows.ReviewWindowExists())
            if (TVORNFileHandler* handler = getCurrentInputHandler(); handler && handler->GetFileList())
                handler->GetFileList()->Changed(cKeepAdjustmentPanelValues, nullptr);
        return;
    default:
        return;
    }
}

// The quit event as it would have run, once the modal window it came during has gone: posted
// commands never run inside a modal window's pose.
class TScriptCommands::CQuitAfterModalWindow : public TCommand {
public:
    // Keeps a reference, not a copy: the script commands object must still exist when the posted
    // command runs.
    explicit CQuitAfterModalWindow(TScriptCommands& commands) : TCommand(cScriptQuitEvent), fCommands(commands) {}
    // Goes through the whole of quit() again, so a modal window or an order opened in the meantime
    // is taken into account.
    void DoIt() override { fCommands.quit(); }

private:
    TScriptCommands& fCommands;
};

// The checks run from the strongest obstacle down: a modal window postpones the quit, an open
// order refuses it, and a window other than the main or utilities one has to be left first. Only
// then is the forced quit sent to the command dispatch.
void TScriptCommands::quit() {
    logLine("cAEQuit");
    // The operator's answer is neither taken away nor covered by the main window: the quit waits.
    if (gScriptCommandHost.get()->ModalWindowIsUp() && gApplication) {
        logLine("The quit waits until the window asking the operator is answered.");
        // Without an application object there is no queue to post to, and the quit goes on at once
        // even if a modal window is up.
        gApplication->PostCommand(std::make_unique<CQuitAfterModalWindow>(*this));
        return;
    }
    MStationWindows& windows = stationWindows();
    const auto atMain = [&windows] { return windows.MainWindowExists() && windows.MainWindowIsFront(); };
    // An open order is never ended from outside, as the application's Quit would not end it.
    if (windows.FindWindowWithIdentifier(kOrderWindowID)) {
        logLine("The quit was refused: an order window is open.");
        return;
    }
    // With the main window in front, or the utilities window active, there is nothing to leave and
    // the forced quit follows directly.
    if (!atMain() && windows.ActiveWindowIdentifier() != kUtilitiesWindowID) {
        // Without a main window to come back to, the application's Quit asks and has the last
        // word. Otherwise what it does before its question (back to the main window); refused, it
        // has the last word, and the question is not asked: a companion's quit ends the program.
        if (!windows.MainWindowExists()) {
            fCommands.Quit();
            return;
        }
        // False means that leaving was refused, and the station keeps running.
        if (!fCommands.LeaveForQuit())
            return;
    }
    fCommands.DoMenuCommand(cForceQuit);
}

// Whatever the code, even an unknown one, the station first comes to the front and the waiting
// window is dismissed, so a message shown afterwards is not hidden behind either.
void TScriptCommands::barcodeReply(OSType code) {
    MScriptCommandHost& host = *gScriptCommandHost.get();
    host.BringStationToFront();
    host.DismissBarcodeWaitWindow();
    // Shared by the replies that end the sitting's wait: err0, err1, err3 and abrt. The other
    // codes must not use it, because it sets the abort flag.
    const auto failed = [](const char* text) {
        DisplayNormalMessage(text);
        // The sitting's wait ends; the barcode program is told to quit.
        gAbortOperation = true;
        mySendDummyEvent(fourCC("quit"));
    };
    switch (code) {
    case fourCC("ok01"):
        // Remembered for the later 'qend': once this is set, the barcode program's ending counts
        // as expected and nothing is shown.
        gBarcodeAppDone = true;
        return;
    case fourCC("ok02"):
        DisplayNormalMessage("Erasing PC-Card Photos and Data In Barcode Unit Were Successful!");
        return;
    case fourCC("qend"): {
        const TVORNFileHandler* handler = getCurrentInputHandler();
        // The ending is reported only if no 'ok01' came before it and a sitting is being started;
        // in every other case it passes silently.
        if (!gBarcodeAppDone && handler && handler->IsStartSitting())
            DisplayNormalMessage("The Barcode Matching Has Unexpectedly Quit???\rPlease Retry the Start Sitting "
                                 "Process Again.\r\rIf Still Not Successful - Please contact tech support??");
        return;
    }
    case fourCC("err0"):
        failed("Unable to Find Your Physical Barcode Device???\rPlease Retry the Start Sitting Process Again.\r\rIf "
               "Still Not Successful - Please contact tech support??");
        return;
    case fourCC("err1"):
        failed("Unable to Match Barcode IDs with PC-Card Images???\rPlease Retry the Start Sitting Process Again.");
        return;
    case fourCC("err2"):
        // Only a message: the abort flag stays as it is, so this failure to delete does not end
        // the sitting's wait.
        DisplayNormalMessage(
            "Problem with Deleting Data in Barcode Device - You NEED to Delete Data Manually From the Device!!!");
        return;
    case fourCC("err3"):
        failed("Folder Path is empty or contains bad characters???\rPlease Check Your Vorn-X Folder Paths.\r\rIf "
               "Still Not Successful, please call for tech support.");
        return;
    case fourCC("abrt"):
        failed("Barcode Process Aborted by User;\rPlease Retry the Start Sitting Process Again.");
        return;
    default:
        // An unknown code is shown as its four characters, so the operator can at least read out
        // what arrived.
        DisplayNormalMessage(fourCCToString(code).c_str());
        return;
    }
}

struct CScriptCommandServer::tServer {
    // The handler keeps a reference to the script commands, which must outlive the server. When an
    // event is already being handled, the message runs inside it instead of opening a second one.
    // Receive's result is dropped and an empty optional returned either way, so a refusal shows
    // only in the log.
    explicit tServer(TScriptCommands& commands)
        : server(
              [&commands](const vorn::tMessage& message, const vorn::tPeerCredentials& peer) {
                  // One event of the application, as a click is: what the command closes goes
                  // after it, and what it posts runs after it.
                  if (gApplication && !gApplication->IsHandlingEvent())
                      gApplication->HandleEvent([&] { commands.Receive(message, peer); });
                  else
                      commands.Receive(message, peer);
                  return std::optional<vorn::tMessage>();
              },
              logLine) {}
    vorn::CMessageServer server;
};

// fCommands is declared before fServer in the class, so it is built first and destroyed last;
// swapping the two members would leave the server's handler with a dangling reference.
CScriptCommandServer::CScriptCommandServer(TStationCommands& commands)
    : fCommands(commands), fServer(std::make_unique<tServer>(fCommands)) {
    const std::optional<std::filesystem::path> socket = vorn::programSocketPath(kStationSocketName);
    // A missing runtime folder or a failed Listen is only logged. The object stays usable and the
    // station runs on without script commands.
    if (!socket || !fServer->server.Listen(*socket))
        logLine("The photo station does not listen for its companion programs: " +
                (socket ? socket->string() + " is taken or cannot be made." : std::string("no runtime folder.")));
}

// Defined here because tServer is incomplete in the header, where unique_ptr could not delete it.
CScriptCommandServer::~CScriptCommandServer() = default;

bool CScriptCommandServer::IsListening() const { return fServer->server.IsListening(); }

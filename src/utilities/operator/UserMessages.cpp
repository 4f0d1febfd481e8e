/*
 * Routes each text for the operator to an alert or to the log, and lets code on the same thread
 * overhear it. Ordinary messages are turned into UTF-8 and meet in displayNormalMessage, which
 * weighs the program's policy, an open relay, the current thread and the message setting. Failures
 * go their own way: they are logged first, then shown unless the policy, a relay or the thread
 * rules that out. Both routes tell the thread's innermost witness, which passes the text outward.
 * The policy is shared by all threads, while a chain of witnesses belongs to one.
 */
#include "utilities/operator/UserMessages.h"

#include "platform/defaults/UserDefaults.h"
#include "platform/framework/Alerts.h"
#include "platform/framework/EventThread.h"
#include "platform/framework/KeyEvents.h"
#include "platform/resources/AppResources.h"
#include "platform/toolbox/PascalString.h"
#include "utilities/operator/LogFile.h"
#include "utilities/operator/RelayedMessages.h"
#include "utilities/program/PlatformHooks.h"

#include <atomic>
#include <filesystem>
#include <string>

namespace {

constexpr short kMessageAlert = 1001;
constexpr short kWarningsList = 4105;
constexpr short kCancelledEntry = 4;
constexpr unsigned char kEscape = 27;

short factoryMessageSetting() { return 0; }

std::atomic<MessagePolicy> gPolicy{MessagePolicy::photoStation};

// Head of this thread's chain of witnesses; a text reported on another thread does not reach it.
thread_local CMessageWitness* tInnermostWitness = nullptr;

// The texts travel in UTF-8 from here on, whole: a line with a long path in it is not cut to
// the 255 bytes of a length-prefixed string.
void witness(const std::string& first, const std::string& second = {}) {
    if (!tInnermostWitness)
        return;
    std::string text = first;
    // The texts are joined with one space, and an empty first text leaves no leading space: "" and
    // "disk full" give "disk full".
    if (!second.empty())
        text += (text.empty() ? "" : " ") + second;
    tInnermostWitness->Witness(text);
}

// A job-pool worker (a read made ahead) can show no window, nor wait for the event thread, which
// may be waiting for it: what it says is logged. Work of runOffEventThread has its alerts shown by
// the event thread.
bool mayShowWindowHere() { return vorn::onEventThread() || vorn::inWorkOffEventThread(); }

void showMessageAlert(const std::string& first, const std::string& second = {}) {
    // Told before the alert goes up, so the text is already recorded while the alert waits for its
    // answer.
    witness(first, second);
    ParamTextUtf8({first, second, {}, {}});
    Alert(kMessageAlert);
}

std::string utf8Of(ConstStringPtr text) { return Str255::fromPascal(text).toUtf8(); }

// The common path of a UTF-8 text.
void displayNormalMessage(const std::string& text) {
    // Read once, so both tests below see the same policy even if another thread changes it. The
    // setting is asked for last: at the factory value 0 a photo station logs, while the spooler
    // alerts without asking.
    const MessagePolicy policy = gPolicy.load();
    if (policy != MessagePolicy::unattended && !CRelayedMessages::Active() && mayShowWindowHere() &&
        (policy == MessagePolicy::spooler || gMessageSettingSource.get()() != 0))
        showMessageAlert(text);
    else {
        witness(text);
        writeToLogFile(text.c_str());
    }
}

// A damaged or unwritable settings store is something the operator must hear about.
void showDefaultsProblem(const tDefaultsReport& report) {
    std::string text = report.problem == eDefaultsProblem::storeDamaged
                           ? "The settings file was damaged and was kept aside: "
                       : report.problem == eDefaultsProblem::storeUnreadable  ? "The settings file cannot be read: "
                       : report.problem == eDefaultsProblem::storeWriteFailed ? "The settings could not be saved: "
                                                                              : "A setting was ignored: ";
    if (report.problem == eDefaultsProblem::storeWriteFailed) {
        // Which folder is full or locked, and why, in words.
        const std::string folder = std::filesystem::path(report.path).parent_path().string();
        // A bare file name has no parent folder, so the path itself is named: "/data/prefs" gives
        // "/data", but "prefs" gives "prefs".
        text = "The settings could not be saved in \"" + (folder.empty() ? report.path : folder) + "\"";
        if (!report.detail.empty())
            text += ": " + report.detail;
        text += ". Changes made now may be lost.";
        DisplayNormalMessage(text.c_str());
        return;
    }
    text += report.path;
    if (!report.detail.empty())
        text += " (" + report.detail + ")";
    DisplayNormalMessage(text.c_str());
}

bool isCancelKey(const tKeyEvent& key) {
    // Escape counts with any modifiers; a period counts only with Command held, so a plain typed
    // period stays in the queue.
    return key.character == kEscape || (key.character == '.' && (key.modifiers & cmdKey));
}

} // namespace

constinit vorn::Installed<MessageSettingSource> gMessageSettingSource{factoryMessageSetting};

void setMessagePolicy(MessagePolicy policy) { gPolicy = policy; }

MessagePolicy messagePolicy() { return gPolicy.load(); }

void takeDiagnostic(const tDiagnostic& diagnostic) {
    // Tried first, so a settings report takes the operator's path whatever its category.
    if (const auto report = defaultsReportOf(diagnostic))
        showDefaultsProblem(*report);
    else if (diagnostic.category == eDiagnosticCategory::spooler)
        writeToLogFileOskel(diagnostic.text.c_str());
    else
        writeToLogFile(diagnostic.text.c_str());
}

void DisplayNormalMessagePascal(unsigned char* text) { displayNormalMessage(utf8Of(text)); }

void DisplayFailureMessage(const std::string& text) {
    // Logged before the choice below, so the line is written whichever way that goes. The log gets
    // the text as it came, the witness and the alert its UTF-8 form.
    writeToLogFile(text.c_str());
    const std::string message = vorn::utf8FromCText(text.c_str());
    if (gPolicy.load() == MessagePolicy::unattended || CRelayedMessages::Active() || !mayShowWindowHere())
        witness(message);
    else
        showMessageAlert(message);
}

void DisplayFailureMessage(short listID, short index, const std::string& more) {
    Str255 entry;
    GetIndString(entry, listID, index);
    std::string text = entry.toUtf8();
    if (!more.empty())
        text += (text.empty() ? "" : " ") + more;
    DisplayFailureMessage(text);
}

// Links itself in front of the witness that was open before; the destructor puts that one back, so
// witnesses must close innermost first, on the thread that opened them.
CMessageWitness::CMessageWitness() : fOuter(tInnermostWitness) { tInnermostWitness = this; }

CMessageWitness::~CMessageWitness() { tInnermostWitness = fOuter; }

void CMessageWitness::Witness(const std::string& text) {
    fLast = text;
    // Passed outward, so an enclosing witness ends up with this text too, in place of any earlier
    // one it held.
    if (fOuter)
        fOuter->Witness(text);
}

void DisplayNormalMessage(short listID, short index) {
    Str255 text;
    GetIndString(text, listID, index);
    DisplayNormalMessagePascal(text);
}

void DisplayNormalMessage(const char* text) { displayNormalMessage(text ? vorn::utf8FromCText(text) : std::string()); }

void newDisplayNormalMessage(char* text) { DisplayNormalMessage(static_cast<const char*>(text)); }

void DisplayNormalMessage(const unsigned char* text) {
    Str255 message = Str255::fromPascal(text);
    DisplayNormalMessagePascal(message);
}

void DisplayWarningMessage(short listID, short index) { DisplayNormalMessage(listID, index); }

void DisplayWarningMessage(short listID, short index, short show) {
    if (show)
        DisplayNormalMessage(listID, index);
}

void DisplayWarningMessage(unsigned char* text, short show) {
    if (show)
        DisplayNormalMessagePascal(text);
}

void DisplayWarningMessage(unsigned char*) {}

void DisplayNormalMessage(unsigned char* first, unsigned char* second) { showMessageAlert(utf8Of(first), utf8Of(second)); }

bool checkForCmdDot(short show) {
    // Only a cancel key is taken: other keys typed during a long loop stay for their owner.
    tKeyEvent key;
    // The key leaves the queue here, so one press answers true once and a later call needs a new
    // press.
    if (!takeKeyEventIf(isCancelKey, key))
        return false;
    SysBeep(2);
    if (show)
        DisplayNormalMessage(kWarningsList, kCancelledEntry);
    flushStickyFingers();
    return true;
}

bool checkForCmdDot() { return checkForCmdDot(1); }

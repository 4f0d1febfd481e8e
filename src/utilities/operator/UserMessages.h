#pragma once
// The one path of messages to the operator: alert 1001 when messages to the user are on,
// one dated line in the main log file otherwise. The spooler always shows the alert; an
// unattended program (the headless spooler) always logs, since nobody could answer an alert.

#include "platform/toolbox/Diagnostics.h"
#include "platform/toolbox/Installed.h"
#include "platform/toolbox/MacTypes.h"
#include "utilities/operator/LogFile.h"

#include <string>

// The common path: alert or log, by the message setting.
void DisplayNormalMessagePascal(unsigned char* text);
// Entry `index` of string list `listID` (empty when missing), through the common path.
void DisplayNormalMessage(short listID, short index);
// A C string (UTF-8, else Mac OS Roman), whole, through the common path.
void DisplayNormalMessage(const char* text);
void newDisplayNormalMessage(char* text);
void DisplayNormalMessage(const unsigned char* text);
// Always through the common path.
void DisplayWarningMessage(short listID, short index);
// Through the common path only when `show` is non-zero.
void DisplayWarningMessage(short listID, short index, short show);
void DisplayWarningMessage(unsigned char* text, short show);
// Shows and logs nothing: the image reader reports unsupported variants through it.
void DisplayWarningMessage(unsigned char* text);
// Always shows alert 1001 with the two texts; never logs, ignores the message setting.
void DisplayNormalMessage(unsigned char* first, unsigned char* second);

// A failure the operator has to see to act on (a refused password, a capture or print that did
// not happen, a camera not found): alert 1001 whatever the message setting, and one line in
// the log as well, so the log keeps the whole account. An unattended program only logs it.
void DisplayFailureMessage(const std::string& text);
// Entry `index` of string list `listID` as such a failure, with `more` after it when given.
void DisplayFailureMessage(short listID, short index, const std::string& more = {});

// Keeps the last text that took the message path on this thread while it lives, so that a
// caller can say why a step it ran failed (the order print names the reason of a print that
// failed). Witnesses nest: each one sees the texts of its own time.
class CMessageWitness {
public:
    CMessageWitness();
    ~CMessageWitness();
    CMessageWitness(const CMessageWitness&) = delete;
    CMessageWitness& operator=(const CMessageWitness&) = delete;

    // The last text seen (UTF-8), empty for none.
    const std::string& LastText() const { return fLast; }
    void Witness(const std::string& text);

private:
    CMessageWitness* fOuter;
    std::string fLast;
};

// Where the message setting comes from (the barcode-application settings record owns it).
// Until a source is installed the factory value 0 holds: messages go to the log.
using MessageSettingSource = short (*)();
extern vorn::Installed<MessageSettingSource> gMessageSettingSource;

// Which program runs the path: the spooler always shows messages, an unattended program always
// logs them.
enum class MessagePolicy { photoStation, spooler, unattended };
void setMessagePolicy(MessagePolicy policy);
MessagePolicy messagePolicy();

// This path as the sink of the layers' diagnostics (gDiagnosticSink, installed by each program's
// wiring): a settings store problem is shown like any message, the spooler's lines go to the
// processor log and every other line to the main log.
void takeDiagnostic(const tDiagnostic& diagnostic);

// True when a cancel key (Escape, or Command-period) is pending; that key is taken out of the
// queue, the beep sounds and, when `show` is non-zero, entry 4 of list 4105 takes the common
// path. Other pending keys stay. The form without argument shows the message.
bool checkForCmdDot(short show);
bool checkForCmdDot();

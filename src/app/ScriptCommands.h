#pragma once
// The script commands the companion programs send the photo station: the barcode program's
// report of a barcode sitting, the disc burner's state, the camera companion's and the
// point-of-sale program's replies, the change of the image list and the quit. They arrive as
// messages at the station's socket (CScriptCommandServer), run on the event thread and go to the
// command dispatch. A message becomes a command number through the event table
// (scriptCommandNumber); where a number names its sender, the peer must run that installed
// companion, else the message is refused and logged.

#include "platform/ipc/Messages.h"
#include "platform/ipc/PeerCheck.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/Installed.h"
#include "platform/toolbox/MacTypes.h"

#include <memory>
#include <string>
#include <vector>

class TStationCommands;

enum : long {
    cScriptQuitEvent = 44,
    cScriptCounterMessage = 1800,
    cScriptFirstReport = 1801, // 1801 to 1809: a barcode reply or a disc-burning status
    cScriptLastReport = 1809,
    cScriptCameraMessage = 1900,
    cScriptOrderReply = 2000,
    cScriptImageListChanged = 3000,
    cScriptBringToFront = 3001,
    cScriptSpoolerShown = 3002,
};

// The classes and identifiers of the event table.
inline constexpr OSType kQuitEventClass = fourCC("aevt");
inline constexpr OSType kQuitEventID = fourCC("quit");
inline constexpr OSType kStationEventClass = fourCC("KUVz");
inline constexpr OSType kCounterMessageID = fourCC("mesg");
inline constexpr OSType kImageListChangedID = fourCC("chng");
inline constexpr OSType kBarcodeReplyClass = fourCC("barc");
// A disc-burning status: its identifier is the status number in four digits ('1803').
inline constexpr OSType kDiscStatusClass = fourCC("disc");
inline constexpr OSType kCameraMessageClass = fourCC("cmra");
inline constexpr OSType kOrderReplyClass = fourCC("FB3a");

// What the script commands ask of the windows and of the order window. The headless host has
// no windows: it logs the order replies and does nothing else.
class MScriptCommandHost {
public:
    virtual ~MScriptCommandHost() = default;
    // The review window's image counter, when the review window exists.
    virtual void RefreshReviewCounter() {}
    // The photo station's windows come to the front.
    virtual void BringStationToFront() {}
    // The spooler's window came over the display: the questions waiting come in front of it.
    virtual void BringQuestionsToFront() {}
    // The barcode waiting window 'bcwd', when open, is dismissed as by its button 'but1'.
    virtual void DismissBarcodeWaitWindow() {}
    // Whether a modal window waits for the operator's answer now.
    virtual bool ModalWindowIsUp() { return false; }
    // A reply of the point-of-sale program about the current order ("OrderStarted", ...).
    virtual void PointOfSaleReply(const std::string& command);
};
extern vorn::Installed<MScriptCommandHost*> gScriptCommandHost;

// The command number of a message; 0 when the event table has none.
long scriptCommandNumber(const vorn::tMessage& message);
// The installed companion programs one of which must have sent the message of that number;
// empty: any program of this user.
std::vector<std::string> requiredSenders(long number, const vorn::tMessage& message);

class TScriptCommands {
public:
    explicit TScriptCommands(TStationCommands& commands) : fCommands(commands) {}

    // A message of a peer of this user: its number, its sender checked, then its command. False
    // when it was refused (logged) or maps to no command.
    bool Receive(const vorn::tMessage& message, const vorn::tPeerCredentials& peer);
    // Carries out the command of the number.
    void DoScriptCommand(long number, const vorn::tMessage& message);

private:
    class CQuitAfterModalWindow;

    void quit();
    void barcodeReply(OSType code);

    TStationCommands& fCommands;
};

// The station's socket ("vorn-x.socket" in the runtime folder) for as long as it lives: every
// message of an accepted peer goes to the script commands on the event thread; refusals go to
// the log.
class CScriptCommandServer {
public:
    explicit CScriptCommandServer(TStationCommands& commands);
    ~CScriptCommandServer();
    CScriptCommandServer(const CScriptCommandServer&) = delete;
    CScriptCommandServer& operator=(const CScriptCommandServer&) = delete;

    bool IsListening() const;

private:
    TScriptCommands fCommands;
    struct tServer;
    std::unique_ptr<tServer> fServer;
};

/*
 * Takes messages from the spooler's local socket and, when an accepted process asks for it, moves
 * the spooler's window clear of the areas named and brings the program forward. The constructor
 * hands answer and logLine to the message server and starts listening. A message then passes the
 * peer check, the match on class and ID, the placement and the raising, in that order. No message
 * gets a reply; refused and unknown ones leave a line in the log.
 */
#include "windows/spooler/SpoolerFrontRequests.h"

#include "platform/framework/AreasAsText.h"
#include "platform/framework/Views.h"
#include "platform/ipc/MessageChannel.h"
#include "platform/ipc/RuntimeFolder.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/printers/SpoolerStart.h"
#include "sittings/CompanionMessages.h"
#include "sittings/CompanionPrograms.h"
#include "utilities/operator/LogFile.h"
#include "windows/framework/ClearPlacement.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowStacking.h"

#include <QWidget>

#include <optional>
#include <string>
#include <vector>

namespace {

void logLine(const std::string& line) { writeToLogFile(line.c_str()); }

// The window comes forward off the station's controls and questions as they stand now, which
// the request names (a window manager, where there is one, may place it again).
void placeClearOfTheStation(const vorn::tMessage& message) {
    const std::string* text = message.Parameter(kKeepClearKeyword);
    const std::optional<std::vector<tGlobalRect>> areas = text ? areasFromText(*text) : std::nullopt;
    TWindow* window = findWindowByIdentifier(fourCC("bgpw"));
    QWidget* top = window ? widgetOf(*window) : nullptr;
    // Without readable areas, or with the window missing or hidden, nothing is moved; the program
    // still comes to the front afterwards.
    if (areas && top && top->isVisible())
        placeClearOfAreas(*top, *areas);
}

std::optional<vorn::tMessage> answer(const vorn::tMessage& message, const vorn::tPeerCredentials& peer) {
    // The peer is checked before the message is looked at, so a refused process can neither move
    // nor raise a window.
    if (vorn::checkPeer(peer, companionPeerRule(kStationSocketName)) != vorn::tPeerVerdict::accepted) {
        logLine("A request to come to the front was refused: process " + std::to_string(peer.pid) +
                " is not the photo station.");
        return std::nullopt;
    }
    if (message.eventClass == kSpoolerSignature && message.eventID == kBringStationToFrontID) {
        // Placing comes before raising, so that the window does not first come up over the areas
        // it should keep clear of.
        placeClearOfTheStation(message);
        bringProgramToFront();
    }
    else
        logLine("The spooler does not know the message " + fourCCToString(message.eventClass) + "/" +
                fourCCToString(message.eventID) + ".");
    return std::nullopt;
}

} // namespace

CSpoolerFrontRequests::CSpoolerFrontRequests() : fServer(std::make_unique<vorn::CMessageServer>(answer, logLine)) {
    const std::optional<std::filesystem::path> socket = vorn::programSocketPath(kSpoolerProgramName);
    // Without a runtime folder Listen is not called. Neither failure stops the construction, so
    // IsListening is the way to learn the outcome.
    if (!socket || !fServer->Listen(*socket))
        logLine("The spooler does not listen for the photo station: " +
                (socket ? socket->string() + " is taken or cannot be made." : std::string("no runtime folder.")));
}

CSpoolerFrontRequests::~CSpoolerFrontRequests() = default;

bool CSpoolerFrontRequests::IsListening() const { return fServer->IsListening(); }

/*
 * Finds, starts and messages the companion programs. Most messages name a signature:
 * sendToSignature picks the first running companion that has it, and send looks up its socket,
 * delivers the message and logs a failed delivery. The station and the spooler are instead
 * addressed directly by their program names. Only mySendOpenFileAppleEvent starts a missing
 * companion before it sends; the other senders answer procNotFound or an error text when none
 * runs.
 */
#include "sittings/CompanionMessages.h"

#include "platform/files/FileSpecs.h"
#include "platform/ipc/MessageChannel.h"
#include "platform/ipc/RuntimeFolder.h"
#include "platform/toolbox/ResultCodes.h"
#include "platform/toolbox/ResultReasons.h"
#include "preferences/printers/SpoolerStart.h"
#include "sittings/CompanionPrograms.h"
#include "utilities/operator/LogFile.h"
#include "utilities/operator/ProgressIndicator.h"
#include "utilities/operator/UserMessages.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

constexpr int kSendTimeoutMs = 5000;
// Integer division makes this 16, so the 600 ticks of kCompanionStartTicks come to 9,600 ms.
constexpr long kMillisecondsPerTick = 1000 / 60;

// The first running companion of the signature.
std::optional<tCompanion> runningCompanion(OSType signature) {
    // When several run, the order of companionsOfSignature decides which one gets the message.
    for (const tCompanion& companion : companionsOfSignature(signature))
        if (isCompanionRunning(companion.program))
            return companion;
    return std::nullopt;
}

// A missing socket path answers procNotFound without a log line; a failed delivery is logged and
// its code handed on unchanged.
OSErr send(const tCompanion& companion, const vorn::tMessage& message, int timeoutMs, vorn::tMessage* reply) {
    const std::optional<std::filesystem::path> socket = vorn::programSocketPath(companion.program);
    if (!socket)
        return procNotFound;
    const OSErr result = vorn::sendMessage(*socket, message, companionPeerRule(companion.program), timeoutMs, reply);
    if (result != noErr) {
        const std::string line = "A message to " + std::string(companion.program) + " (" +
                                 fourCCToString(message.eventClass) + "/" + fourCCToString(message.eventID) +
                                 ") failed: " + std::to_string(result);
        writeToLogFile(line.c_str());
    }
    return result;
}

// Sends to the running companion of the signature; procNotFound when none runs.
OSErr sendToSignature(OSType signature, const vorn::tMessage& message, int timeoutMs, vorn::tMessage* reply = nullptr) {
    const std::optional<tCompanion> companion = runningCompanion(signature);
    if (!companion) {
        const std::string line = "No companion " + fourCCToString(signature) + " runs to take a message.";
        writeToLogFile(line.c_str());
        return procNotFound;
    }
    return send(*companion, message, timeoutMs, reply);
}

// No check for a running copy is made here: each call starts the program with the file as its one
// argument.
OSErr launchWithFile(const char* program, const FSSpec& file) {
    std::filesystem::path path;
    if (const OSErr found = pathFromFSSpec(&file, &path); found != noErr)
        return found;
    return startCompanionProgram(program, {path.string()});
}

} // namespace

std::size_t commandDataBytes(const kuvAppleEventDataStruct& record) {
    // Clamping comes before the cast, since a negative length would turn into a huge size: -3
    // gives 0, 120 stays 120 and 700 gives 500.
    return std::size_t(std::clamp<SInt32>(record.dataLength, 0, SInt32(kCommandDataBytes)));
}

short isAppRunning(OSType signature) {
    short running = 0;
    for (const tCompanion& companion : companionsOfSignature(signature))
        running += isCompanionRunning(companion.program) ? 1 : 0;
    return running;
}

bool isRazaDavaAppRunning() { return isCompanionRunning(kDiscBurningProgramName); }

OSErr LaunchApplication(OSType signature) {
    // Any running companion of the signature will do, even if it is not the first in the list,
    // which is the one started below.
    if (runningCompanion(signature))
        return noErr;
    const std::vector<tCompanion> companions = companionsOfSignature(signature);
    if (companions.empty())
        return procNotFound;
    if (const OSErr started = startCompanionProgram(companions.front().program, {}); started != noErr)
        return started;
    // The steady clock keeps the wait at its length when the system time is changed.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kCompanionStartTicks * kMillisecondsPerTick);
    while (std::chrono::steady_clock::now() < deadline) {
        if (isCompanionRunning(companions.front().program))
            return noErr;
        // Each round checks, polls and then sleeps 50 ms, so the 9,600 ms allow at most about 192
        // checks.
        myApplicationPollEvent();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const std::string line = "The companion " + std::string(companions.front().program) + " did not come up.";
    writeToLogFile(line.c_str());
    return procNotFound;
}

// noErr after a start does not mean that the program listens yet; a message sent straight
// afterwards can still get procNotFound. LaunchApplication is the one that waits.
OSErr LaunchVornRelatedApp(short kind) {
    const char* program = nullptr;
    switch (kind) {
    case 33:
    case 34:
        program = kNikonCameraProgramName;
        break;
    case 35:
    case 36:
        program = kCanonCameraProgramName;
        break;
    case 39:
        program = kPointOfSaleProgramName;
        break;
    default:
        return paramErr;
    }
    // Only the same program running keeps it from starting: a running camera companion is no
    // reason not to start the point-of-sale program.
    if (isCompanionRunning(program))
        return noErr;
    return startCompanionProgram(program, {});
}

OSErr LaunchVornCameraForCanon() { return LaunchVornRelatedApp(35); }

OSErr LaunchTheDocument(const FSSpec& file) { return launchWithFile(kDiscBurningProgramName, file); }

OSErr LaunchTheDocument2(const FSSpec& file) { return launchWithFile(kBarcodeProgramName, file); }

OSErr mySendOpenFileAppleEvent(OSType signature, const FSSpec& file) {
    std::filesystem::path path;
    // The path is resolved first, so that a file that cannot be found starts no program.
    if (const OSErr found = pathFromFSSpec(&file, &path); found != noErr)
        return found;
    if (const OSErr launched = LaunchApplication(signature); launched != noErr)
        return launched;
    vorn::tMessage message{kOpenDocumentsClass, kOpenDocumentsID, {}};
    message.SetParameter(kDirectObjectKeyword, path.string());
    // The running companion is looked up again here, so one that has quit since the launch gives
    // procNotFound.
    return sendToSignature(signature, message, kSendTimeoutMs);
}

std::string myBringPhotoStationToFront() {
    const tCompanion station{kStationSocketName, kStationSignature};
    // Checked apart from the send, so the operator can tell a station that is not running from one
    // that did not take the message.
    if (!isCompanionRunning(station.program))
        return "Vorn-X is not running.";
    const OSErr sent = send(station, vorn::tMessage{kStationSignature, kBringStationToFrontID, {}}, kSendTimeoutMs, nullptr);
    return sent == noErr ? std::string() : "Vorn-X did not take the message to come to the front: " + resultInWords(sent) + ".";
}

OSErr myBringSpoolerToFront(const std::string& keepClearOf) {
    const tCompanion spooler{kSpoolerProgramName, kSpoolerSignature};
    if (!isCompanionRunning(spooler.program))
        return procNotFound;
    // The identifier is the same as in the station's message; the class tells the two apart.
    vorn::tMessage message{kSpoolerSignature, kBringStationToFrontID, {}};
    // Without areas the parameter is left out altogether, not sent as empty text.
    if (!keepClearOf.empty())
        message.SetParameter(kKeepClearKeyword, keepClearOf);
    return send(spooler, message, kSendTimeoutMs, nullptr);
}

OSErr myTellStationSpoolerShown() {
    const tCompanion station{kStationSocketName, kStationSignature};
    if (!isCompanionRunning(station.program))
        return procNotFound;
    return send(station, vorn::tMessage{kStationSignature, kSpoolerWindowShownID, {}}, kSendTimeoutMs, nullptr);
}

OSErr mySendDummyEvent(OSType eventID) {
    // The class is the station's signature although the message goes to the barcode program; the
    // signature in the first argument only chooses the receiver.
    return sendToSignature(kBarcodeSignature, vorn::tMessage{kStationSignature, eventID, {}}, kSendTimeoutMs);
}

OSErr mySendAppleEventWithNoReply(OSType signature, OSType eventClass, OSType eventID) {
    return sendToSignature(signature, vorn::tMessage{eventClass, eventID, {}}, kSendTimeoutMs);
}

OSErr mySendAppleEventWithReply(OSType signature, OSType eventClass, OSType eventID, kuvAppleEventDataStruct* record) {
    if (!record)
        return -1;
    vorn::tMessage message{eventClass, eventID, {}};
    // The length is bounded by the array, so a command that fills all 500 bytes without a closing
    // zero is still read correctly.
    message.SetParameter(kCommandKeyword,
                         std::string(record->command, strnlen(record->command, sizeof record->command)));
    // The data is passed with its length, so zero bytes inside it are kept.
    if (const std::size_t bytes = commandDataBytes(*record); bytes > 0)
        message.SetParameter(kDataKeyword, std::string(record->data, bytes));
    vorn::tMessage reply;
    // Seconds become milliseconds: 3 gives 3,000, and a negative time-out counts as 0.
    const int timeoutMs = int(std::max<SInt32>(record->timeout, 0)) * 1000;
    const OSErr result = sendToSignature(signature, message, timeoutMs, &reply);
    // After a failed send the record's reply fields still hold what they held before the call, so
    // the caller must look at the result first.
    if (result != noErr)
        return result;
    // Longer text is cut to the 255 characters a Str255 can hold. Without a response the old text
    // stays in the record and the result is still noErr.
    if (const std::string* response = reply.Parameter(kResponseKeyword))
        record->response = Str255(std::string_view(*response).substr(0, 255));
    else
        writeToLogFile("A companion's reply had no response text.");
    // Reset before the reply is looked at, so that a count from an earlier call does not survive a
    // reply without data.
    record->replyDataLength = 0;
    if (const std::string* data = reply.Parameter(kDataKeyword)) {
        // A reply of 620 bytes is stored as its first 500, and the count says 500. Bytes of
        // replyData beyond the count are not cleared.
        const std::size_t bytes = std::min(data->size(), kCommandDataBytes);
        std::memcpy(record->replyData, data->data(), bytes);
        record->replyDataLength = SInt32(bytes);
    } else if (record->expectedReplyDataLength != 0) {
        writeToLogFile("A companion's reply had no data where data was expected.");
    }
    return noErr;
}

OSErr mySendAEWithReplyToCameraApp(kuvAppleEventDataStruct* record) {
    return mySendAppleEventWithReply(kCameraCompanionSignature, fourCC("cmra"), fourCC("cmds"), record);
}

OSErr mySendStartOrderEvent() {
    vorn::tMessage message{fourCC("VORN"), fourCC("AAAA"), {}};
    message.SetParameter(kDirectObjectKeyword, "StartNewOrder");
    // The point-of-sale program is not started from here; when it is not running, the operator
    // gets the message below and the caller gets procNotFound.
    const OSErr result = sendToSignature(kPointOfSaleSignature, message, kSendTimeoutMs);
    if (result != noErr) {
        const std::string text = "Problem with sending the new order to KassoltX: " + resultInWords(result) + ".";
        DisplayNormalMessage(text.c_str());
    }
    return result;
}

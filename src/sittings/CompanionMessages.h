#pragma once
// What the photo station asks of its companion programs while they run: messages over their
// local sockets (MessageChannel.h), each listener checked to run the installed companion before
// a byte is sent. The messages keep the events' classes, identifiers and parameter keywords:
// open a file ('aevt'/'odoc', the file's path as '----'), the barcode program's quit and erase
// ('KUVz'), the point-of-sale program's new order ('VORN'/'AAAA') and the command with a reply
// ('cmd0' the command, 'data' up to 500 bytes; the reply's 'resp' and 'data'). Companions that
// are not running are started from the installed program folder, never through a shell.

#include "platform/files/FileTypes.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"

#include <cstddef>
#include <string>

inline constexpr OSType kOpenDocumentsClass = fourCC("aevt");
inline constexpr OSType kOpenDocumentsID = fourCC("odoc");
inline constexpr OSType kDirectObjectKeyword = fourCC("----");
inline constexpr OSType kCommandKeyword = fourCC("cmd0");
inline constexpr OSType kDataKeyword = fourCC("data");
inline constexpr OSType kResponseKeyword = fourCC("resp");
// The message ('KUVz'/'actv') that asks the photo station, at its own socket, to come to the front.
inline constexpr OSType kBringStationToFrontID = fourCC("actv");
// The print spooler's signature: 'KUVb'/'actv' at its socket asks it to come to the front, its
// window first moved off the areas of the display the 'clr ' parameter names (as
// "left,top,width,height;…": the station's controls and questions).
inline constexpr OSType kSpoolerSignature = fourCC("KUVb");
inline constexpr OSType kKeepClearKeyword = fourCC("clr ");
// The message ('KUVz'/'spsh') by which the spooler the station started tells it that its window
// now shows: the station's questions come in front of it.
inline constexpr OSType kSpoolerWindowShownID = fourCC("spsh");

// How long a companion started for a message is waited for, and a reply by default.
inline constexpr long kCompanionStartTicks = 600;
inline constexpr std::size_t kCommandDataBytes = 500;

// The command record of the message with a reply.
struct kuvAppleEventDataStruct {
    char command[500] = {}; // C text
    char data[kCommandDataBytes] = {};
    // How many of the data bytes are sent: 0 sends none, more than 500 sends the 500.
    SInt32 dataLength = 0;
    // The reply's 'resp' (up to 255 characters).
    Str255 response;
    // The reply's 'data' (up to 500 bytes) and how many bytes it held.
    char replyData[kCommandDataBytes] = {};
    SInt32 replyDataLength = 0;
    // Non-zero: a 'data' reply is expected (its absence is reported).
    SInt32 expectedReplyDataLength = 0;
    // Seconds to wait for the reply.
    SInt32 timeout = 0;
};

// The number of data bytes a record sends: its length clamped to 0 ... 500.
std::size_t commandDataBytes(const kuvAppleEventDataStruct& record);

// The number of running companions of the signature (0 or more).
short isAppRunning(OSType signature);
bool isRazaDavaAppRunning();

// Starts the companion of the signature unless one runs, and waits up to kCompanionStartTicks
// until it listens: noErr when one listens; procNotFound when none came up, else the start's
// error (fnfErr missing, permErr refused, ioErr not started).
OSErr LaunchApplication(OSType signature);
// The camera companions (33, 34 Nikon; 35, 36 Canon) and the point-of-sale program (39),
// started without waiting unless that same program runs already; paramErr for other kinds.
OSErr LaunchVornRelatedApp(short kind);
OSErr LaunchVornCameraForCanon();
// The disc burner and the barcode program started with the file (its path as argument).
OSErr LaunchTheDocument(const FSSpec& file);
OSErr LaunchTheDocument2(const FSSpec& file);

// LaunchApplication, then the open-documents message: noErr only when it was delivered.
OSErr mySendOpenFileAppleEvent(OSType signature, const FSSpec& file);
// Asks the running photo station (the installed "vorn-x", checked before a byte is sent) to bring
// its windows to the front. Empty when it was asked; else why not, in words for the operator.
std::string myBringPhotoStationToFront();
// Asks the spooler on a display, at its socket, to bring its window to the front, off the areas
// given (areasAsText; none: where it stands): noErr once it took the message; procNotFound when
// none listens (none runs, or one serves without a display).
OSErr myBringSpoolerToFront(const std::string& keepClearOf = {});
// Tells the photo station that the spooler's window now shows: noErr once it took the message.
OSErr myTellStationSpoolerShown();
// The message 'KUVz' with the identifier ('quit', 'eras') to the barcode program; the send's
// result.
OSErr mySendDummyEvent(OSType eventID);
OSErr mySendAppleEventWithNoReply(OSType signature, OSType eventClass, OSType eventID);
// Sends the record's command and its data bytes and waits up to its time-out for the reply,
// which fills the response and the reply data. -1 for a missing record, else the send's result
// (errAETimeout when no reply came).
OSErr mySendAppleEventWithReply(OSType signature, OSType eventClass, OSType eventID, kuvAppleEventDataStruct* record);
OSErr mySendAEWithReplyToCameraApp(kuvAppleEventDataStruct* record);
// "StartNewOrder" to the point-of-sale program.
OSErr mySendStartOrderEvent();

#pragma once
// What the capture status window shows for each change announced on the image list of the
// current sitting: a text, its colour and an icon. The idle state (an image added, the input
// ready) is the input handler's own text and icon, red with the alert icon; the capture and capture-station states have
// fixed texts in red or black, a failed capture its reason in red. Any other code leaves the window as it is.

#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"

class TVORNFileHandler;

inline constexpr short kCaptureStatusViewID = 1211;
inline constexpr OSType kCaptureStatusWindowIdentifier = 0x63616D73; // 'cams'
inline constexpr short kCaptureQuietIcon = 1210;
inline constexpr short kCaptureAlertIcon = 1211;

struct tCaptureStatus {
    Str255 text; // Mac OS Roman; "\r" breaks lines
    short iconID = 0;
    bool red = false;
};

// The input handler's own status (red with the alert icon, else black); an empty status without a handler.
tCaptureStatus captureIdleStatus(TVORNFileHandler* handler);
// The status a change code shows (`object` is the one announced with it: a failed capture's
// reason); false for a code that changes nothing.
bool captureStatusForChange(long change, const void* object, TVORNFileHandler* handler, tCaptureStatus& status);
// The tethered cameras (Kodak 7, Nikon 17, Canon 18) offer a button that takes a picture.
bool captureOffersGrabButton(short inputType);

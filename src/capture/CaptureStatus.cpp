/*
 * Turns a change code announced on the image list into the text, icon and colour of the capture
 * status window. An added image or a ready input takes the input handler's own status, a failed
 * capture takes the reason passed along, and other known codes are looked up in a fixed table. A
 * code found nowhere leaves the caller's status untouched.
 */
#include "capture/CaptureStatus.h"

#include "preferences/general/InputSettings.h"
#include "sittings/ChangeCodes.h"
#include "sittings/VORNFileHandler.h"

namespace {

struct tFixedStatus {
    long change;
    bool red;
    short iconID;
    const char* text; // Mac OS Roman
};

// Colour is stored apart from the icon because the two do not always agree: waiting for the system
// to start is red with the quiet icon.
constexpr tFixedStatus kFixedStatuses[] = {
    {cAcquiringImage, true, kCaptureAlertIcon, "Acquiring Image From Camera\xC9"},
    {cCardUnmounted, false, kCaptureQuietIcon, "PC-Card was unmounted\xC9"},
    {cCameraDisconnected, true, kCaptureAlertIcon, "CAMERA DISCONNECTED!"},
    {cCameraStillWriting, true, kCaptureAlertIcon, "CAMERA IS UPDATING IMAGE FILE\xC9"},
    {cCaptureStationWaitingForStart, true, kCaptureQuietIcon, "WAITING for System To START..."},
    {cCaptureStationWaitingForBarcode, true, kCaptureAlertIcon, "SCAN YOUR BARCODE..."},
    {cCaptureStationWaitingForFirstTrigger, true, kCaptureAlertIcon, "Waiting to Grab Image1..."},
    {cCaptureStationWaitingForSecondTrigger, true, kCaptureAlertIcon, "Waiting to Grab Image2..."},
    {cCaptureStationWaitingForRelease, true, kCaptureAlertIcon, "WAITING for System To Release..."},
    {cCaptureStationNoCamera, true, kCaptureAlertIcon, "ERROR: cAccessIOStateHasERROR..."},
};

} // namespace

// Without a handler the defaults remain: empty text, icon 0, not red.
tCaptureStatus captureIdleStatus(TVORNFileHandler* handler) {
    tCaptureStatus status;
    if (handler)
        status.iconID = handler->GetIconAndStatusText(status.text);
    // An input showing the alert icon says something is wrong, in red as the fixed alerts do.
    status.red = status.iconID == kCaptureAlertIcon;
    return status;
}

// `object` is read only for cCaptureFailed and must then point to a std::string, since the cast
// cannot check it; null shows the heading alone.
bool captureStatusForChange(long change, const void* object, TVORNFileHandler* handler, tCaptureStatus& status) {
    if (change == cImageAdded || change == cInputReady) {
        status = captureIdleStatus(handler);
        return true;
    }
    if (change == cCaptureFailed) {
        // The reason stays until the next capture or the input's next state replaces it.
        status.text = Str255::fromUtf8(object ? "CAPTURE FAILED!\r" + *static_cast<const std::string*>(object)
                                              : std::string("CAPTURE FAILED!"));
        status.iconID = kCaptureAlertIcon;
        status.red = true;
        return true;
    }
    for (const tFixedStatus& fixed : kFixedStatuses) {
        if (fixed.change == change) {
            // Assigned byte for byte, as the table is already Mac OS Roman: \xC9 is the ellipsis
            // there and would not be valid UTF-8 on its own.
            status.text.assign(fixed.text);
            status.iconID = fixed.iconID;
            status.red = fixed.red;
            return true;
        }
    }
    return false;
}

// Narrower than isCameraInputType: most camera input types get no button.
bool captureOffersGrabButton(short inputType) {
    return inputType == kInputTypeKodakTethered || inputType == kInputTypeNikon || inputType == kInputTypeCanon;
}

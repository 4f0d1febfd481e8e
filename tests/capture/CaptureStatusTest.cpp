// What the capture status shows for each change of the image list.

#include "capture/CaptureStatus.h"
#include "sittings/ChangeCodes.h"
#include "sittings/VORNFileHandler.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Gives the idle codes a known text and icon. 1217 and this text come back in the table's first
// two rows, which shows that the idle status is read from the handler.
class TStatusHandler : public TVORNFileHandler {
public:
    short GetIconAndStatusText(Str255& text) override {
        // \xC9 is the ellipsis in Mac Roman; the table expects it as the UTF-8 "…" after toUtf8().
        text.assign("Polling Hot Folder\xC9");
        return 1217;
    }
};

TEST(CaptureStatus, EachChangeShowsItsTextColourAndIcon) {
    struct tCase {
        long change;
        bool red;
        short icon;
        std::string text; // UTF-8
    };
    // Colour and icon vary independently: cCardUnmounted is black with the quiet icon, while
    // cCaptureStationWaitingForStart is red with the same icon.
    const tCase cases[] = {
        {cImageAdded, false, 1217, "Polling Hot Folder…"},
        {cInputReady, false, 1217, "Polling Hot Folder…"},
        {cAcquiringImage, true, kCaptureAlertIcon, "Acquiring Image From Camera…"},
        {cCardUnmounted, false, kCaptureQuietIcon, "PC-Card was unmounted…"},
        {cCameraDisconnected, true, kCaptureAlertIcon, "CAMERA DISCONNECTED!"},
        {cCameraStillWriting, true, kCaptureAlertIcon, "CAMERA IS UPDATING IMAGE FILE…"},
        {cCaptureStationWaitingForStart, true, kCaptureQuietIcon, "WAITING for System To START..."},
        {cCaptureStationWaitingForBarcode, true, kCaptureAlertIcon, "SCAN YOUR BARCODE..."},
        {cCaptureStationWaitingForFirstTrigger, true, kCaptureAlertIcon, "Waiting to Grab Image1..."},
        {cCaptureStationWaitingForSecondTrigger, true, kCaptureAlertIcon, "Waiting to Grab Image2..."},
        {cCaptureStationWaitingForRelease, true, kCaptureAlertIcon, "WAITING for System To Release..."},
        {cCaptureStationNoCamera, true, kCaptureAlertIcon, "ERROR: cAccessIOStateHasERROR..."},
        {cCaptureFailed, true, kCaptureAlertIcon, "CAPTURE FAILED!\rThe Nikon camera did not take the picture."},
    };
    // Must match the last row's text after the \r, since the failure status puts the reason on its
    // own line.
    const std::string reason = "The Nikon camera did not take the picture.";
    TStatusHandler handler;
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.change);
        // A red status before, so the idle codes must set black themselves.
        tCaptureStatus status;
        status.red = !c.red;
        // Only cCaptureFailed gets a reason; the other codes must cope with null. ASSERT ends the
        // whole test, so rows after a failing one are not run.
        ASSERT_TRUE(captureStatusForChange(c.change, c.change == cCaptureFailed ? &reason : nullptr, &handler, status));
        EXPECT_EQ(status.red, c.red);
        EXPECT_EQ(status.iconID, c.icon);
        EXPECT_EQ(status.text.toUtf8(), c.text);
    }
}

TEST(CaptureStatus, OtherChangesLeaveTheStatusAlone) {
    TStatusHandler handler;
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (long change : {long(cImageSelectedForDisplay), long(cImageStateChanged), long(cCaptureStationReset), 0L}) {
        SCOPED_TRACE(change);
        tCaptureStatus status;
        status.text.assign("as it was");
        status.red = true;
        // Differs from the handler's 1217, so a status wrongly filled from the handler would show.
        status.iconID = 7;
        EXPECT_FALSE(captureStatusForChange(change, nullptr, &handler, status));
        EXPECT_EQ(status.text.toUtf8(), "as it was");
        EXPECT_TRUE(status.red);
        EXPECT_EQ(status.iconID, 7);
    }
}

TEST(CaptureStatus, WithoutAnInputHandlerTheIdleStatusIsEmpty) {
    tCaptureStatus status;
    status.text.assign("Acquiring");
    status.red = true;
    // A null handler still counts as handled: the call returns true, and the old text and red must
    // be cleared.
    ASSERT_TRUE(captureStatusForChange(cInputReady, nullptr, nullptr, status));
    EXPECT_TRUE(status.text.toUtf8().empty());
    EXPECT_FALSE(status.red);
}

TEST(CaptureStatus, OnlyTheTetheredCamerasOfferTheGrabButton) {
    // The range takes in the neighbours of the accepted types, so 6, 8, 16 and 19 must be refused.
    for (short type = 0; type <= 20; ++type)
        EXPECT_EQ(captureOffersGrabButton(type), type == 7 || type == 17 || type == 18) << type;
}

} // namespace

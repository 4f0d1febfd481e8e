// The card-formatting window (1186): what the card holds, the question before formatting, and
// what the camera answered told in the window and, for a failure, in a message.

#include "windows/capture/FormatCardWindow.h"
#include "capture/AllFilesHandler.h"
#include "capture/CameraHandler.h"
#include "capture/CardFormatting.h"
#include "windows/capture/CaptureViewClasses.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewClasses.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/InputSettings.h"
#include "support/WindowTestKit.h"
#include "utilities/operator/ShownMessages.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using vorn::test::CWindowKit;

// A tethered camera whose card holds `fImages`; formatting answers `fAnswer` (unset: the base's
// answer, a camera that cannot) and empties the card when it succeeds.
class TFormatCamera : public TAllFilesHandler, public TCameraHandler {
public:
    Str31 GetExtension() override { return Str31(".jpg"); }
    Str255 GetBaseName() override { return Str255("IMG"); }
    short GetNumberOfImagesOnPCCard() override { return fImages; }
    // Counts the attempt before deciding the answer, so a refused or failed format still shows as
    // 1. The optional is tested for having a value, not for being nonzero: noErr counts as set and
    // succeeds, while unset falls through to the base class.
    OSErr FormatCard() override {
        ++fFormats;
        const OSErr err = fAnswer ? *fAnswer : TCameraHandler::FormatCard();
        if (err == noErr)
            fImages = 0;
        return err;
    }
    short fImages = 12;
    std::optional<OSErr> fAnswer;
    int fFormats = 0;
};

class FormatCardWindowTest : public ::testing::Test {
protected:
    // The preferences are copied before the type and camera name are overwritten; the name set
    // here is the one the window is expected to show in "camr".
    void SetUp() override {
        vorn::test::ensureWidgetApplication();
        registerFrameworkViewClasses();
        registerCaptureViewClasses();
        fSavedInput = *getMyInputPrefs();
        getMyInputPrefs()->inputType = kInputTypeKodakTethered;
        getMyInputPrefs()->cameraName = Str31("DCS Pro 14n");
        fSavedHandler = setCurrentInputHandler(&fCamera);
    }
    // Runs while fCamera still exists, so the current handler is switched back before the camera
    // goes away with the fixture.
    void TearDown() override {
        setCurrentInputHandler(fSavedHandler);
        *getMyInputPrefs() = fSavedInput;
    }

    TFormatCamera fCamera;
    ShownMessages fMessages;

private:
    tInputPrefs fSavedInput;
    TVORNFileHandler* fSavedHandler = nullptr;
};

TEST_F(FormatCardWindowTest, FormatsOnlyAfterTheQuestionAndTellsWhatHappened) {
    struct Case {
        const char* label;
        // In the cases below 1 cancels and 2 goes ahead.
        short answer; // alert 1189
        std::optional<OSErr> camera;
        int formats;
        std::string status;
        std::string onCard;
        std::string message;
    };
    // Only the successful format changes the count on the card. Cancelling leaves the status empty
    // and sends no message; the two failures share one status and differ in the message.
    const Case cases[] = {
        {"cancelled", 1, noErr, 0, "", "12 images", ""},
        {"formatted", 2, noErr, 1, "The card is formatted.", "no images", ""},
        {"camera cannot", 2, std::nullopt, 1, "The card was not formatted.", "12 images",
         "This camera cannot format its card from Vorn-X; format the card in the camera. Nothing was erased."},
        {"camera failed", 2, OSErr(-36), 1, "The card was not formatted.", "12 images",
         "The card could not be formatted: the disk could not be read or written (-36)."},
    };
    for (const Case& c : cases) {
        fCamera.fImages = 12;
        fCamera.fFormats = 0;
        fCamera.fAnswer = c.camera;
        // The checks below read the messages by position, so each case has to start without those
        // of the case before.
        THeadlessAlerts::shared().reset();
        // Opened after the camera is set up, so the window starts from 12 images in each case.
        CWindowKit kit(kFormatCardViewID);
        EXPECT_EQ(kit.textOf(fourCC("camr")), "DCS Pro 14n") << c.label;
        EXPECT_EQ(kit.textOf(fourCC("cnt1")), "12 images") << c.label;
        // Queued before the click, because the question is asked and answered while the click is
        // handled.
        THeadlessAlerts::shared().queueAnswer(kFormatCardAlert, c.answer);
        kit.click(fourCC("frmt"));

        const std::vector<std::string> shown = fMessages.texts();
        ASSERT_FALSE(shown.empty()) << c.label;
        EXPECT_EQ(shown.front(), "12 images") << c.label << ": the question says what goes";
        EXPECT_EQ(fCamera.fFormats, c.formats) << c.label;
        EXPECT_EQ(kit.textOf(fourCC("stat")), c.status) << c.label;
        EXPECT_EQ(kit.textOf(fourCC("cnt1")), c.onCard) << c.label;
        // The question is always the first text; a second exists only after a failure, and its
        // absence is compared as an empty string.
        EXPECT_EQ(shown.size() > 1 ? shown[1] : std::string(), c.message) << c.label;
        // An unset optional does not equal noErr, so the camera that cannot format is left out;
        // the count leaves out the cancelled case, whose camera is also noErr.
        if (c.formats == 1 && c.camera == noErr)
            kit.screenshot("format-card-1186");
    }
}

} // namespace

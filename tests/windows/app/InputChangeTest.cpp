// The input changed in the preferences while the review window is open (the main window hidden)
// serves the next sitting: the operator opens the preferences from the review window's menu bar,
// picks the Nikon camera as the input panel's source and confirms; the hot-folder handler serves the
// sitting to its end, and once back at the main window the Nikon camera's handler is there.

#include "windows/app/MenuBarChoices.h"
#include "windows/app/ReviewWindowFixture.h"

#include "app/CurrentInputHandler.h"
#include "capture/tethered/BrandHandlers.h"
#include "preferences/PreferencePanels.h"
#include "preferences/general/InputSettings.h"
#include "sittings/VORNFileHandler.h"

namespace {

using vorn::test::CWindowKit;


class InputChange : public ReviewWindowFixture {
protected:
    void SetUp() override {
        ReviewWindowFixture::SetUp();
        fSavedInput = *getMyInputPrefs();
        fSavedPanel = gLastSelectedPreference;
        // The preferences window opens on the panel shown last: the input panel.
        gLastSelectedPreference = getItemNumberFromConstant(kInputPanel);
    }
    void TearDown() override {
        gLastSelectedPreference = fSavedPanel;
        *getMyInputPrefs() = fSavedInput;
        ReviewWindowFixture::TearDown();
    }

    tInputPrefs fSavedInput;
    SInt16 fSavedPanel = 1;
};

TEST_F(InputChange, ACameraChosenDuringTheReviewServesTheNextSitting) {
    // The station takes its images from the camera's hot folder.
    tInputPrefs& input = *getMyInputPrefs();
    input.sourceKind = kCameraSourceKind;
    input.cameraSource.source = kCameraSourceHotFolder;
    input.inputType = kInputTypeCameraHotFolder;
    ASSERT_NE(initializeInputHandler(), nullptr);
    TPreviewImageWindow& review = openOnTheSitting();
    TVORNFileHandler* reviewing = getCurrentInputHandler();

    vorn::test::whilePosed(fourCC("pref"), [](TWindow& window) {
        CWindowKit kit(window);
        // While the review window is open the kind of input stays; its camera may change.
        EXPECT_FALSE(kit.isEnabled(fourCC("came")));
        kit.choose(fourCC("filp"), kCameraSourceNikon);
        kit.screenshot("preferences-input-nikon");
        kit.click(fourCC("ok  "));
    });
    ASSERT_TRUE(vorn::test::chooseFromBar(review, "Edit", "Preferences…"));
    vorn::test::runPostedCommands();
    EXPECT_EQ(vorn::test::forgetPosedActs(), 0u);
    EXPECT_EQ(getMyInputPrefs()->inputType, kInputTypeNikon);
    EXPECT_EQ(getCurrentInputHandler(), reviewing) << "the open review keeps its images' handler";

    // Back at the main window, ready for the next sitting.
    CWindowKit(review).key(Qt::Key_Escape);
    vorn::test::runPostedCommands();
    ASSERT_TRUE(fWindows.MainWindowShown());
    EXPECT_NE(dynamic_cast<TNikonCameraHandler*>(getCurrentInputHandler()), nullptr);
    EXPECT_TRUE(inputHandlerServesInputSettings());
}

} // namespace

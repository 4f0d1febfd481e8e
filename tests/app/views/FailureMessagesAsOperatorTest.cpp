// The station's failures as the operator meets them (support/OperatorSession.h): each one that
// needs the operator's act comes in a window whatever the message setting, and says what failed
// and why.

#include "support/OperatorSession.h"

#include "capture/CaptureMessages.h"
#include "platform/framework/windows/ViewResources.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/BarcodeAppSettings.h"
#include "review/views/CameraPreviewView.h"
#include "sittings/ImageFileList.h"
#include "sittings/VORNFileHandler.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using vorn::test::COperatorSession;
using namespace vorn::test::station;

constexpr OSType kPreferencesWindow = fourCC("pref");
constexpr OSType kPasswordWindow = fourCC("pwrd");
constexpr OSType kUtilities = fourCC("utwn");
constexpr short kMessageAlert = 1001;
constexpr short kSwitchInputAlert = 1020;

std::string bulletsFor(const std::string& typed) {
    std::string bullets;
    for (size_t i = 0; i < typed.size(); ++i)
        bullets += "\u2022";
    return bullets;
}

// The lock of the preferences window asks the password, and a wrong one is typed.
void typeAWrongLockPassword(COperatorSession& vornX) {
    bool asked = false;
    vornX.whenPosed(kPreferencesWindow, [&] {
        vornX.whenPosed(kPasswordWindow, [&] {
            asked = true;
            vornX.click(kPasswordWindow, fourCC("view"));
            vornX.type("wrong-password");
            EXPECT_EQ(vornX.textOf(kPasswordWindow, fourCC("text")), bulletsFor("wrong-password"));
            vornX.key(Qt::Key_Return);
        });
        vornX.click(kPreferencesWindow, fourCC("lock"));
        vornX.click(kPreferencesWindow, fourCC("canc"));
    });
    vornX.chooseMenu("Edit", "Preferences");
    EXPECT_TRUE(asked) << "the lock asked for the password";
}

// Format Card from the utilities window on a station whose input is not the Kodak camera.
void formatACardWithoutACamera(COperatorSession& vornX) {
    vornX.key(Qt::Key_Escape); // the demo's sitting gives the main window
    ASSERT_TRUE(vornX.waitForWindow(kMain));
    vornX.answerAlert(kSwitchInputAlert, "Switch Input");
    vornX.click(kMain, fourCC("util"));
    ASSERT_TRUE(vornX.waitForWindow(kUtilities));
    vornX.click(kUtilities, fourCC("fmkd"));
}

TEST(FailureMessagesAsOperator, EachFailureIsShownWithWhatFailedAndWhyWhateverTheMessageSetting) {
    struct tCase {
        const char* failure;
        std::function<void(COperatorSession&)> act;
        std::string shown; // the message window's text
        const char* screenshot;
    };
    const tCase cases[] = {
        {"a wrong lock password", typeAWrongLockPassword, " Invalid Password!", "operator-message-wrong-password"},
        {"Format Card switched the input and found no camera", formatACardWithoutACamera,
         "No camera was found. Connect the Kodak camera, switch it on and try again. The input is now the Kodak "
         "camera; choose the earlier input again in the Input panel of the settings if it is still needed.",
         "operator-message-format-card-no-camera"},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.failure);
        COperatorSession vornX;
        ASSERT_TRUE(vornX.waitForWindow(kReview));
        getMyBarcodeAppPrefs()->doDisplayMessageToUser = 0; // other messages go to the log
        vornX.answerAlert(kMessageAlert, "OK", c.screenshot);
        c.act(vornX);
        ASSERT_FALSE(vornX.alertsShown().empty());
        EXPECT_EQ(vornX.alertsShown().back(), c.shown) << "the last window the operator saw";
    }
}

// A capture the camera could not deliver (planted here as the camera reports it) says why in a
// window and in the review window's preview, where "Ready…" stood.
TEST(FailureMessagesAsOperator, AFailedCaptureSaysWhyWhereThePreviewSaidReady) {
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    getMyBarcodeAppPrefs()->doDisplayMessageToUser = 0;
    TVORNFileHandler* input = getCurrentInputHandler();
    ASSERT_NE(input, nullptr);
    const std::string why = "The picture DSC_0042.JPG could not be downloaded (the cable was pulled); it stays on the "
                            "camera's card.";
    vornX.answerAlert(kMessageAlert, "OK", "operator-message-capture-failed");
    reportCaptureFailed(*input->GetFileList(), why);
    vornX.settle();
    EXPECT_EQ(vornX.alertsShown(), std::vector<std::string>{why});
    TWindow* review = findWindowByIdentifier(kReview);
    ASSERT_NE(review, nullptr);
    auto* preview = findSubViewAs<TCameraPreviewView>(*review, fourCC("cpic"));
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->IsShowingMessage());
    EXPECT_EQ(preview->GetMessage(), why);
    vornX.screenshotOfDisplay("operator-capture-failed-review");
}

} // namespace

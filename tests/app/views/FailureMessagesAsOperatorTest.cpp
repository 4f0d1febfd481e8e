// The station's failures and refusals as the operator meets them (support/OperatorSession.h):
// each answer "not done, because…" to what the operator just asked for comes in a window whatever
// the message setting, the factory one (messages to the log) and messages shown alike, and says
// what was refused and why.

#include "support/OperatorSession.h"

#include "capture/CaptureMessages.h"
#include "platform/framework/windows/ViewResources.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/BarcodeAppSettings.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "review/views/CameraPreviewView.h"
#include "sittings/ImageFileList.h"
#include "sittings/VORNFileHandler.h"
#include "support/Environment.h"
#include "support/KeptRecord.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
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
constexpr OSType kImportWindow = fourCC("impw");

namespace fs = std::filesystem;

fs::path firstSample(COperatorSession& vornX) {
    for (const fs::directory_entry& sample : fs::directory_iterator(vornX.demo().samples))
        if (sample.is_regular_file() && !sample.path().filename().string().starts_with("."))
            return sample.path();
    return {};
}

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

// Import Images from the utilities window, one sample added and the new folder named as one the
// main images folder holds already.
void importIntoAFolderNameTaken(COperatorSession& vornX) {
    const fs::path taken = vornX.sittingFolder().parent_path() / "Taken";
    fs::create_directories(taken);
    vornX.key(Qt::Key_Escape);
    ASSERT_TRUE(vornX.waitForWindow(kMain));
    vornX.whenPosed(kImportWindow, [&vornX] {
        vornX.answerFileDialog(firstSample(vornX));
        vornX.click(kImportWindow, fourCC("addi"));
        vornX.click(kImportWindow, fourCC("name"));
        vornX.type("Taken");
        vornX.click(kImportWindow, fourCC("ok  "));
        EXPECT_TRUE(vornX.isShown(kImportWindow)) << "the window stays for another name";
        vornX.click(kImportWindow, fourCC("canc"));
    });
    vornX.click(kMain, fourCC("util"));
    ASSERT_TRUE(vornX.waitForWindow(kUtilities));
    vornX.click(kUtilities, fourCC("imov"));
}

// Help > Operations Manual on a station whose manual is not installed.
void openTheManualThatIsNotThere(COperatorSession& vornX) {
    TempDir programs;
    Environment environment;
    environment.set("VORN_PROGRAM_DIR", programs.path().c_str());
    vornX.key(Qt::Key_Escape);
    ASSERT_TRUE(vornX.waitForWindow(kMain));
    vornX.chooseMenu("Help", "Operations Manual");
}

// The review window's Fine Adjustment button while the setting that keeps adjustments is off.
void fineAdjustmentWithoutItsSetting(COperatorSession& vornX) {
    vorn::test::CKeptRecord oneUp(getMyNewOneUpPrefs());
    oneUp->useCoreImageColorAdjust = 0;
    vornX.click(kReview, fourCC("colr"));
}

TEST(FailureMessagesAsOperator, EachRefusalIsShownWithWhatWasRefusedAndWhyWhateverTheMessageSetting) {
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
        {"an import into a folder name taken", importIntoAFolderNameTaken,
         "The main images folder already holds a folder \"Taken\".", "operator-message-import-name-taken"},
        {"the operations manual not installed", openTheManualThatIsNotThere,
         "Sorry - Unable To Find:\r'~\\VORN Operations Manual\\VORN Manual.pdf'!", "operator-message-no-manual"},
        {"Fine Adjustment with its setting off", fineAdjustmentWithoutItsSetting, "Preference NOT Turned ON!",
         "operator-message-fine-adjustment-off"},
    };
    struct tSetting {
        const char* name;
        bool factory; // else messages shown
    };
    for (const tSetting setting : {tSetting{"the factory message setting", true}, tSetting{"messages shown", false}})
        for (const tCase& c : cases) {
            SCOPED_TRACE(std::string(c.failure) + ", " + setting.name);
            COperatorSession vornX;
            ASSERT_TRUE(vornX.waitForWindow(kReview));
            // Factory: other messages go to the log.
            getMyBarcodeAppPrefs()->doDisplayMessageToUser = setting.factory ? 0 : 1;
            vornX.answerAlert(kMessageAlert, "OK", std::string(c.screenshot) + (setting.factory ? "" : "-shown"));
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

// The station's failures and refusals as the operator meets them (support/OperatorSession.h):
// each answer "not done, because…" to what the operator just asked for comes in a window whatever
// the message setting, the factory one (messages to the log) and messages shown alike, and says
// what was refused and why, once.

#include "support/OperatorSession.h"

#include "ChromaKeyPageSession.h"
#include "SchoolSittingAsOperator.h"

#include "capture/CaptureMessages.h"
#include "windows/framework/ViewResources.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/BarcodeAppSettings.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/OptionRecords.h"
#include "windows/review/CameraPreviewView.h"
#include "settings/CanvasModel.h"
#include "sittings/ImageFileList.h"
#include "sittings/VORNFileHandler.h"
#include "support/Environment.h"
#include "support/KeptRecord.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <Qt>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using vorn::test::COperatorSession;
using namespace vorn::test::station;
using namespace vorn::test::chroma_page;

constexpr OSType kPreferencesWindow = fourCC("pref");
constexpr OSType kPasswordWindow = fourCC("pwrd");
constexpr OSType kUtilities = fourCC("utwn");
constexpr short kMessageAlert = 1001;
constexpr short kSwitchInputAlert = 1020;
constexpr OSType kImportWindow = fourCC("impw");
constexpr OSType kSchoolWindow = fourCC("spho");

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

// The school window's Print Order on a student's image whose order holds no package quantity.
void printAnOrderOfNothing(COperatorSession& vornX) {
    vornX.key(Qt::Key_Escape);
    ASSERT_TRUE(vornX.waitForWindow(kMain));
    vorn::test::CKeptRecord school(getMyInputPrefs());
    school->schoolPhotographyMode = 1;
    vorn::test::startStudentSitting(vornX, "ADAMS", 1);
    if (::testing::Test::HasFatalFailure())
        return;
    vornX.activate(kReview);
    vornX.chooseMenu("Review", "School Photography Window");
    ASSERT_TRUE(vornX.waitForWindow(kSchoolWindow));
    vornX.click(kSchoolWindow, fourCC("prpa"));
}

// The page node's popup asks for the print preview of the page while the preview template the
// chroma-key settings name is not there.
void previewThePageWithoutItsTemplate(COperatorSession& vornX) {
    vorn::test::CKeptRecord oneUp(getMyNewOneUpPrefs());
    oneUp->ckPreviewTemplateName.assign("Gone Preview Template");
    TDropPreviewImage& node = greenScreenOnPage(vornX, "New One-Up");
    vornX.chooseInContextMenu(kReview, fourCC("view"), onChromaNode(node, QPoint(40, 200)),
                              "Print Preview of the Page");
}

// The print toolbar's Print on the current canvas, whose template the templates folder no
// longer holds.
void printOnACanvasWithoutItsTemplate(COperatorSession& vornX) {
    tNewCanvasSizesVersion14* canvas = getCurrentCanvas();
    ASSERT_NE(canvas, nullptr);
    canvas->templateFileName.assign("Gone Template");
    ASSERT_GE(vornX.feedCaptures(), 1);
    vornX.activate(kReview);
    vornX.chooseMenu("Images", "Mark All");
    vornX.click(kToolbar, fourCC("prnt"));
}

// File ▸ Import Settings of the main window with a file that is no settings export.
void importAFileThatIsNoSettingsExport(COperatorSession& vornX) {
    const fs::path file = vornX.demo().folder / "Notes.plist";
    std::ofstream(file) << "Film, batteries, a second card\n";
    vornX.chooseMenu("File", "Return to Main Window");
    vornX.answerFileDialog(file);
    vornX.chooseMenu("File", "Import Settings");
}

TEST(FailureMessagesAsOperator, EachRefusalIsShownWithWhatWasRefusedAndWhyWhateverTheMessageSetting) {
    struct tCase {
        const char* failure;
        std::function<void(COperatorSession&)> act;
        std::string shown; // the message window's text
        const char* screenshot;
        // The station's own messages on the way that the demo's setting may show besides (the
        // beginning of each), answered OK; never shown with the factory setting.
        std::vector<std::string> alsoShownByTheDemo = {};
    };
    const tCase cases[] = {
        {"a wrong lock password", typeAWrongLockPassword, " Invalid Password!", "operator-message-wrong-password"},
        {"Format Card switched the input and found no camera", formatACardWithoutACamera,
         "No camera was found. Connect the Kodak camera, switch it on and try again. The input is now the Kodak "
         "camera; choose the earlier input again in the Input panel of the settings if it is still needed.",
         "operator-message-format-card-no-camera",
         {"Could not find Library: KodakDCS"}},
        {"an import into a folder name taken", importIntoAFolderNameTaken,
         "The main images folder already holds a folder \"Taken\".", "operator-message-import-name-taken"},
        {"the operations manual not installed", openTheManualThatIsNotThere,
         "Sorry - Unable To Find:\r'~\\VORN Operations Manual\\VORN Manual.pdf'!", "operator-message-no-manual"},
        {"Fine Adjustment with its setting off", fineAdjustmentWithoutItsSetting, "Preference NOT Turned ON!",
         "operator-message-fine-adjustment-off"},
        {"a print on a canvas without its template", printOnACanvasWithoutItsTemplate,
         "The layout file could not be found.", "operator-message-canvas-without-template"},
        {"a school order printed without a package quantity", printAnOrderOfNothing,
         "The order was not printed: no package quantity is entered for this image.",
         "operator-message-order-of-nothing"},
        {"a settings import of a file that is no export", importAFileThatIsNoSettingsExport,
         "The settings file \"Notes.plist\" was not imported: it is not a settings export (no property list could "
         "be read).",
         "operator-message-import-no-export"},
        {"the page's print preview without its template", previewThePageWithoutItsTemplate,
         "The layout file could not be found.", "operator-message-page-preview-no-template"},
    };
    struct tSetting {
        const char* name;
        bool factory; // else the demo's own
    };
    for (const tSetting setting : {tSetting{"the factory message setting", true}, tSetting{"the demo's", false}})
        for (const tCase& c : cases) {
            SCOPED_TRACE(std::string(c.failure) + ", " + setting.name);
            COperatorSession vornX;
            ASSERT_TRUE(vornX.waitForWindow(kReview));
            EXPECT_EQ(getMyBarcodeAppPrefs()->doDisplayMessageToUser, 1) << "the demo shows its messages";
            if (setting.factory) {
                // Other messages go to the log, also after the settings are read again.
                getMyBarcodeAppPrefs()->doDisplayMessageToUser = 0;
                myWriteBarcodeAppPref(true);
            }
            for (const std::string& message : c.alsoShownByTheDemo)
                vornX.answerEveryAlert(kMessageAlert, message, "OK");
            vornX.answerAlert(kMessageAlert, "OK", std::string(c.screenshot) + (setting.factory ? "" : "-demo"));
            c.act(vornX);
            const std::vector<std::string> shown = vornX.alertsShown();
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(shown.back(), c.shown) << "the last window the operator saw";
            EXPECT_EQ(std::count(shown.begin(), shown.end(), c.shown), 1) << "said once";
            if (setting.factory)
                for (const std::string& message : c.alsoShownByTheDemo)
                    EXPECT_TRUE(std::none_of(shown.begin(), shown.end(),
                                             [&](const std::string& alert) { return alert.starts_with(message); }))
                        << message << "…: only logged with the factory setting";
        }
}

// The demo shows the station's other messages too, which the factory setting only logs: a print
// with no spooler installed beside the station says that the spooler could not start. With the
// spooler there, the print starts it and nothing is said.
TEST(FailureMessagesAsOperator, TheDemoSaysTheSpoolerCouldNotStartWhereTheFactorySettingOnlyLogsIt) {
    struct tCase {
        const char* name;
        bool spoolerInstalled;
        bool factory; // else the demo's own setting
        std::vector<std::string> shown;
    };
    const tCase cases[] = {
        {"the spooler installed, the demo's setting", true, false, {}},
        {"no spooler, the demo's setting", false, false,
         {"Could not Start Spooler App because an Error occurred   -43"}},
        {"no spooler, the factory setting", false, true, {}},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        COperatorSession vornX;
        ASSERT_TRUE(vornX.waitForWindow(kToolbar));
        TempDir noPrograms;
        Environment environment;
        if (!c.spoolerInstalled)
            environment.set("VORN_PROGRAM_DIR", noPrograms.path().c_str());
        if (c.factory)
            getMyBarcodeAppPrefs()->doDisplayMessageToUser = 0;
        std::vector<std::string> shown = c.shown;
        if (!shown.empty()) {
            // It says where it looked for the spooler.
            shown.front() += "\nIt was looked for at " + (noPrograms.path() / "vorn-processor").string() + ".";
            vornX.answerAlert(kMessageAlert, "OK", "operator-message-no-spooler");
        }
        ASSERT_GE(vornX.feedCaptures(), 1);
        vornX.activate(kReview);
        vornX.chooseMenu("Images", "Mark All");
        const int startsBefore = vornX.spoolerStarts();
        vornX.click(kToolbar, fourCC("prnt"));
        EXPECT_EQ(vornX.alertsShown(), shown);
        if (c.spoolerInstalled)
            EXPECT_GT(vornX.spoolerStarts(), startsBefore) << "the print started the spooler";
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

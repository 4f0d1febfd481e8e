// The running station answers its models' questions itself: started as vorn-x starts on a display,
// each slot through which a model asks the operator (or the station's windows) holds the station's
// answer, not the stand-in that cancels; and the capture status window follows an input changed in
// the preferences without a restart, offering Take Picture once a Nikon serves the next sitting.

#include "support/OperatorSession.h"

#include "app/CustomerCanvasPrinting.h"
#include "app/ExternalDisplays.h"
#include "app/ReviewEntries.h"
#include "app/ScriptCommands.h"
#include "app/StationWindows.h"
#include "app/TaskWindows.h"
#include "capture/BarcodeApplication.h"
#include "capture/CardSearch.h"
#include "capture/tethered/TetheredCameraHandler.h"
#include "layout/drawing/PrintSituation.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/framework/Alerts.h"
#include "platform/framework/FileDialogs.h"
#include "platform/framework/KeyEvents.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/PreferencePanels.h"
#include "preferences/general/OutputFileSettings.h"
#include "preferences/printers/PrintToFileSettings.h"
#include "printing/host/PrintRequestHost.h"
#include "printing/output/DiscBurning.h"
#include "printing/output/SystemPagePrint.h"
#include "school/GroupPhotos.h"
#include "school/OrderCompile.h"
#include "school/SchoolQuestions.h"
#include "school/StudentDatabaseChecks.h"
#include "settings/SettingsPassword.h"
#include "sittings/ImageHandlerQuestions.h"
#include "sittings/ImageObjectQuestions.h"
#include "sittings/SettingsToMany.h"
#include "sittings/SittingHooks.h"
#include "utilities/files/FolderEmptying.h"

#include <gtest/gtest.h>

#include <Qt>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

using vorn::test::COperatorSession;
namespace station = vorn::test::station;

struct tSlot {
    const char* name;
    std::function<bool()> installed;
};

template <typename T> tSlot slot(const char* name, vorn::Installed<T>& installed) {
    return {name, [&installed] { return installed.isInstalled(); }};
}

TEST(StationAnswersAsOperator, EveryQuestionSlotHoldsTheStationsAnswer) {
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(station::kReview));
    const std::vector<tSlot> slots = {
        slot("gAlertPresenter", gAlertPresenter),
        slot("gFileDialogPresenter", gFileDialogPresenter),
        slot("gPasswordDialog", gPasswordDialog),
        slot("gStationWindows", gStationWindows),
        slot("gTaskWindows", gTaskWindows),
        slot("gScriptCommandHost", gScriptCommandHost),
        slot("gReviewQuestions", gReviewQuestions),
        slot("gExternalDisplays", gExternalDisplays),
        slot("gAskCustomerCanvas", gAskCustomerCanvas),
        slot("gSittingStation", gSittingStation),
        slot("gSittingQuestions", gSittingQuestions),
        slot("gImageHandlerQuestions", gImageHandlerQuestions),
        slot("gImageObjectQuestions", gImageObjectQuestions),
        slot("gApplyToManyQuestions", gApplyToManyQuestions),
        slot("gSaveOptionsQuestion", gSaveOptionsQuestion),
        slot("gBaseNameQuestion", gBaseNameQuestion),
        slot("gPrintSituation", gPrintSituation),
        slot("gPrintRequestHost", gPrintRequestHost),
        slot("gSystemPagePrinter", gSystemPagePrinter),
        slot("gSystemPrintDialog", gSystemPrintDialog),
        slot("gBurnedDiscWindow", gBurnedDiscWindow),
        slot("gCardSearchWindows", gCardSearchWindows),
        slot("gBarcodeApplication", gBarcodeApplication),
        slot("gCompileQuestions", gCompileQuestions),
        slot("gStudentNameQuestion", gStudentNameQuestion),
        slot("gNoStudentQuestion", gNoStudentQuestion),
        slot("gFirstCustomerNumberQuestion", gFirstCustomerNumberQuestion),
        slot("gPackageQuantityQuestion", gPackageQuantityQuestion),
        slot("gStudentDatabaseWindow", gStudentDatabaseWindow),
        slot("gConfirmStudentDatabase", gConfirmStudentDatabase),
        slot("gStudentLookup", gStudentLookup),
        slot("gShowGroupPhotos", gShowGroupPhotos),
        slot("gMainImagesVolumeSource", gMainImagesVolumeSource),
        slot("gSysBeepHook", gSysBeepHook),
    };
    for (const tSlot& s : slots)
        EXPECT_TRUE(s.installed()) << s.name << " is left to its stand-in in the running station";
}

std::string plain(std::string title) {
    std::erase(title, '&');
    return title;
}

// The demo's sitting takes its images from the camera's hot folder, whose capture status offers no
// Take Picture. During the sitting the operator picks the Nikon camera in the preferences; once back
// at the main window, the next sitting started without a restart is the Nikon's, and the capture
// status window, still the one opened before, offers Take Picture. The station's camera is the
// simulated one its settings point at the demo's samples (no camera is attached here).
TEST(StationAnswersAsOperator, TheCaptureStatusOffersTakePictureOnceANikonServesTheNextSitting) {
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(station::kReview));
    const std::string samples = vornX.demo().samples.string();
    WriteToMyUserDefaults(tDefaultsData(samples.begin(), samples.end()), kSimulatedCameraFolderKey, false);
    const OSType status = fourCC("cams");
    const OSType takePicture = fourCC("grab");
    vornX.key(Qt::Key_Escape);
    ASSERT_TRUE(vornX.waitForWindow(station::kMain));
    vornX.click(station::kMain, fourCC("stsi"));
    ASSERT_TRUE(vornX.waitForWindow(station::kReview));
    vornX.chooseMenu("Camera", "Camera Status");
    ASSERT_TRUE(vornX.waitForWindow(status));
    EXPECT_FALSE(vornX.isShown(status, takePicture)) << "a hot folder takes no picture";

    const OSType preferences = fourCC("pref");
    const SInt16 savedPanel = gLastSelectedPreference;
    gLastSelectedPreference = getItemNumberFromConstant(kInputPanel); // the panel shown last
    bool chosen = false;
    vornX.whenPosed(preferences, [&] {
        chosen = true;
        vornX.choose(preferences, fourCC("filp"), "Nikon");
        vornX.click(preferences, fourCC("ok  "));
    });
    vornX.activate(station::kReview);
    vornX.chooseMenu("Edit", "Preferences");
    gLastSelectedPreference = savedPanel;
    ASSERT_TRUE(chosen);

    vornX.activate(station::kReview);
    vornX.key(Qt::Key_Escape);
    ASSERT_TRUE(vornX.waitForWindow(station::kMain));
    // The camera comes up in its own time after the change: told it is not connected yet, the
    // operator starts the sitting again, as the message says.
    vornX.answerEveryAlert(1001, "No Nikon camera is connected", "OK");
    for (int attempt = 0; attempt < 10 && !vornX.isShown(station::kReview); ++attempt) {
        vornX.click(station::kMain, fourCC("stsi"));
        (void)vornX.runUntil([&] { return vornX.isShown(station::kReview); }, std::chrono::seconds(2));
    }
    ASSERT_TRUE(vornX.isShown(station::kReview)) << "the Nikon's sitting started";
    vornX.chooseMenu("Camera", "Camera Status");
    ASSERT_TRUE(vornX.waitForWindow(status));
    ASSERT_TRUE(vornX.isShown(status, takePicture)) << "the Nikon's button is offered";
    EXPECT_EQ(plain(vornX.textOf(status, takePicture)), "Take Picture");
    vornX.screenshot(status, "operator-capture-status-after-input-change");
}

} // namespace

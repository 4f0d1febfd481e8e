#include "wiring/VornXWiring.h"

#include "app/ExternalDisplays.h"
#include "app/FolderTree.h"
#include "app/ProgramFonts.h"
#include "app/ReviewEntries.h"
#include "app/QuitSignals.h"
#include "app/StationWindows.h"
#include "app/UtilityLaunchers.h"
#include "windows/app/AboutBox.h"
#include "windows/app/CustomerCanvasWindow.h"
#include "windows/app/ReviewQuestionsOnScreen.h"
#include "windows/app/ScriptCommandHostOnScreen.h"
#include "windows/app/StationWindowsOnScreen.h"
#include "windows/app/TaskWindowsOnScreen.h"
#include "capture/tethered/CameraControls.h"
#include "windows/capture/tethered/CameraControlWindows.h"
#include "windows/chromakey/KeyViewDialogs.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/SideFiles.h"
#include "platform/framework/Alerts.h"
#include "platform/framework/AreasAsText.h"
#include "platform/framework/FileDialogs.h"
#include "platform/framework/KeyEvents.h"
#include "platform/framework/WindowTargets.h"
#include "windows/framework/ClearPlacement.h"
#include "windows/framework/CursorWidgets.h"
#include "windows/framework/PopupCommands.h"
#include "windows/framework/WindowWidgets.h"
#include "windows/framework/Widgets.h"
#include "platform/graphics/Drawing.h"
#include "preferences/general/InputSettings.h"
#include "preferences/printers/PrintToFileSettings.h"
#include "preferences/printers/SpoolFolderSettings.h"
#include "preferences/printers/SpoolerStart.h"
#include "windows/preferences/output/ProfileChooserWindow.h"
#include "windows/preferences/printers/BaseNameQuestion.h"
#include "printing/output/SystemPagePrint.h"
#include "windows/printing/PrintPreview.h"
#include "windows/printing/SystemPrintDialog.h"
#include "review/CaptureStationDriver.h"
#include "review/DisplayCaptions.h"
#include "review/ExternalDisplayServer.h"
#include "windows/review/PreviewImageWindow.h"
#include "windows/review/ReviewStudentDatabase.h"
#include "school/OrderPrinting.h"
#include "windows/school/CompileWindows.h"
#include "windows/school/DatabaseCheckWindows.h"
#include "windows/school/GroupPhotoWindow.h"
#include "windows/school/PackageQuantityWindow.h"
#include "school/StudentLookups.h"
#include "windows/school/StudentDatabaseWindow.h"
#include "windows/school/StudentNameWindow.h"
#include "windows/school/StudentStartWindows.h"
#include "sittings/MainImagesFolder.h"
#include "sittings/VORNFileHandler.h"
#include "windows/sittings/ApplyToManyWindows.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/operator/HeadlessAlerts.h"
#include "utilities/operator/LogFile.h"
#include "utilities/operator/ProgressIndicator.h"
#include "utilities/operator/UserMessages.h"

#include <QApplication>

#include <algorithm>
#include <iterator>

namespace {

// The chroma-key items folder, once the folder tree found it. The tree keeps its folders in the
// folder form (the folder's own id), which names the folder by id, not by its name in a parent.
std::filesystem::path chromaKeyItemsFolder() {
    return isUnsetFolderSpec(gChromaKeyItemsFolder) ? std::filesystem::path() : folderFormPath(gChromaKeyItemsFolder);
}

// The widget application comes first, so the fonts and the event loop are its.
std::unique_ptr<QCoreApplication> makeQtApplication(int& argc, char** argv, bool windowed) {
    if (!windowed)
        return startProgramFonts(argc, argv);
    auto application = std::make_unique<QApplication>(argc, argv);
    QApplication::setStyle("Fusion");
    startProgramFonts(argc, argv);
    return application;
}

// The file dialogs' filters read the type kept beside each file.
OSType finderFileType(const std::filesystem::path& item) {
    tFinderInfo info;
    return readFinderInfo(item, &info) == noErr ? info.type : 0;
}

// What the popups of held buttons depend on: the sitting, the input type and whether prints go
// to the spooler.
tPopupSituation popupSituation() {
    const TVORNFileHandler* handler = getCurrentInputHandler();
    return tPopupSituation{handler && handler->IsStartSitting(), getMyInputPrefs()->inputType,
                           getMyPrintServerPrefs()->backgroundPrinting != 0};
}

// Previews ask the station whether its slide show runs; the extra displays come with their server.
class CStationPreviewSurroundings final : public MPreviewSurroundings {
public:
    bool IsSlideShowActive() override { return stationWindows().IsSlideShowActive(); }
    bool ExternalDisplaysInUse() override { return useExternalVideoMonitors(); }
    void ShowOnExternalDisplays(GWorldPtr page, GWorldPtr second, TImageFileObject* image,
                                TImageFileObject* secondImage) override {
        if (TExternalVideoWindowServer* server = getTExternalVideoWindowServer()) {
            server->DisplayImage(CreateDisplayImageInfo(page, image));
            if (second)
                server->DisplayImage(CreateDisplayImageInfo(second, secondImage));
        }
    }
};
CStationPreviewSurroundings gStationPreviewSurroundings;

// Print all orders of the main window: the orders of every image chosen, one after the other.
class CSchoolOrderPrinting final : public MCustomerPrinting {
public:
    bool PrintAllOrders() override {
        if (const TVORNFileHandler* handler = getCurrentInputHandler())
            (void)printAllOrdersOfSitting(*handler);
        return true;
    }
};
CSchoolOrderPrinting gSchoolOrderPrinting;
TCompileQuestionsOnScreen gCompileQuestionsOnScreen;

} // namespace

CVornXWiring::CVornXWiring(int& argc, char** argv, bool windowed)
    : fCoreApplication(makeQtApplication(argc, argv, windowed)) {
    install(windowed);
}

CVornXWiring::CVornXWiring(bool windowed) { install(windowed); }

void CVornXWiring::install(bool windowed) {
    if (const MTextMeasurer* measurer = platformTextMeasurer())
        fInstallations.Install(gTextMeasurer, measurer);
    // Questions are answered from the script of the headless presenter, on a display by the
    // alerts in windows; the layers' diagnostics take the message path.
    fInstallations.Install(gAlertPresenter, &THeadlessAlerts::shared());
    fInstallations.Install(gDiagnosticSink, takeDiagnostic);
    // Headless, nobody could answer: messages go to the log. On a display the message setting
    // decides between alert 1001 and the log.
    setMessagePolicy(windowed ? MessagePolicy::photoStation : MessagePolicy::unattended);
    fInstallations.Install(gFileTypeReader, &finderFileType);
    fInstallations.Install(gCustomerPrinting, static_cast<MCustomerPrinting*>(&gSchoolOrderPrinting));
    // The image list sorts by database fields through the open student database.
    fInstallations.Install(gStudentRecordLookup, StudentRecordLookup(studentRecordLookup));
    if (windowed) {
        fWindows = std::make_unique<TStationWindowsOnScreen>();
        fInstallations.Install(gStationWindows, static_cast<MStationWindows*>(fWindows.get()));
        // The menus serve the window in front, without a click into it.
        fInstallations.Install(gMenuTargetRule, &frontWindowTarget);
        // The beep sounds on the display, on the event thread whichever thread asked for it.
        fInstallations.Install(gSysBeepHook, +[](short) {
            QMetaObject::invokeMethod(qApp, [] { QApplication::beep(); }, Qt::QueuedConnection);
        });
        fInstallations.Install(gScriptCommandHost, static_cast<MScriptCommandHost*>(&fScriptCommandHost));
        installKeyViewDialogs(fInstallations);
        fInstallations.Install(gKeyItemsFolderSource, &chromaKeyItemsFolder);
        fInstallations.Install(gUrlOpener, UrlOpener(openWithDesktopServices));
        fInstallations.Install(gTaskWindows, static_cast<MTaskWindows*>(&taskWindowsOnScreen()));
        fInstallations.Install(gReviewQuestions, static_cast<MReviewQuestions*>(&reviewQuestionsOnScreen()));
        fInstallations.Install(gAlertPresenter, static_cast<MAlertPresenter*>(&fAlertWindows));
        fInstallations.Install(gDisplaySource, static_cast<const MDisplaySource*>(&fScreenDisplays));
        fInstallations.Install(gFileDialogPresenter, static_cast<MFileDialogPresenter*>(&fFileDialogWindows));
        fInstallations.Install(gPasswordDialog, static_cast<MPasswordDialog*>(&fPasswordDialog));
        fInstallations.Install(gBaseNameQuestion, &askPrintToFileBaseName);
        fInstallations.Install(gProfileChooser, tProfileChooser(chooseProfileOnScreen));
        fInstallations.Install(gSaveOptionsQuestion, static_cast<MSaveOptionsQuestion*>(&fSaveOptionsWindows));
        fInstallations.Install(gCursorPresenter, &showCursorOverWindows);
        fInstallations.Install(gPopupSituation, &popupSituation);
        fInstallations.Install(gCardSearchWindows, static_cast<MCardSearchWindows*>(&fCardSearchWindows));
        // Each capture is asked about when the input settings say so, and a kept one goes to the
        // extra displays.
        fInstallations.Install(gCaptureConfirmation, static_cast<MCaptureConfirmation*>(&fCaptureConfirmation));
        fInstallations.Install(gBarcodeApplication, static_cast<MBarcodeApplication*>(&fBarcodeApplication));
        fInstallations.Install(gCameraControlsOpener, &openTetheredCameraControls);
        fInstallations.Install(
            gQuitSignalEndsPoses, +[] { refuseModalPoses(); });
        // A signal's refusal lasts to the end of this run, not into a run that comes after it.
        fInstallations.Keep([] { refuseModalPoses(false); });
        fInstallations.Install(gPrintRequestHost, static_cast<MPrintRequestHost*>(&fPrintRequestWindows));
        fInstallations.Install(gSystemPagePrinter, &printStationPageThroughSystem);
        // A spooler started on this display opens its window off the station's controls and questions,
        // and off what the operator works on (the review's picture).
        fInstallations.Install(gSpoolerPlaceArguments, tSpoolerPlaceArguments([] {
                                   std::vector<tGlobalRect> areas = areasInUseOnScreen();
                                   std::ranges::copy(workAreasOnScreen(), std::back_inserter(areas));
                                   return areas.empty() ? std::vector<std::string>()
                                                        : std::vector<std::string>{"--keep-clear-of", areasAsText(areas)};
                               }));
        fInstallations.Install(gSystemPrintDialog, &poseSystemPrintDialog);
        fInstallations.Install(gPreviewSurroundings, static_cast<MPreviewSurroundings*>(&gStationPreviewSurroundings));
        fInstallations.Install(gBurnedDiscWindow, static_cast<MBurnedDiscWindow*>(&fBurnedDiscWindow));
        fInstallations.Install(gImageObjectQuestions, static_cast<MImageObjectQuestions*>(&fImageObjectQuestions));
        fInstallations.Install(gImageHandlerQuestions, static_cast<MImageHandlerQuestions*>(&fImageHandlerQuestions));
        fInstallations.Install(gApplyToManyQuestions, &applyToManyQuestionsOnScreen());
        fInstallations.Install(gSittingQuestions, static_cast<MSittingQuestions*>(&fSittingQuestions));
        fInstallations.Install(gAskCustomerCanvas, &askCustomerCanvasOnScreen);
        fExternalDisplays = std::make_unique<TExternalDisplaysOnScreen>();
        fInstallations.Install(gExternalDisplays, static_cast<MExternalDisplays*>(fExternalDisplays.get()));
        if (!fExternalDisplays->ListenForOtherStations())
            writeToLogFile("The display socket for other stations could not be opened.");
        fInstallations.Install(gCaptureSittingStart, tCaptureSittingStart(startSchoolSittingInReviewWindow));
        fInstallations.Install(gStudentNameQuestion, tStudentNameQuestion(askStudentNameOnScreen));
        fInstallations.Install(gNoStudentQuestion, tNoStudentQuestion(askRetryForStudentOnScreen));
        fInstallations.Install(gFirstCustomerNumberQuestion,
                               tFirstCustomerNumberQuestion(askFirstCustomerNumberOnScreen));
        fInstallations.Install(gPackageQuantityQuestion, tPackageQuantityQuestion(askPackageQuantitiesOnScreen));
        fInstallations.Install(gStudentDatabaseWindow, &runStudentDatabaseWindow);
        fInstallations.Keep(closeStudentDatabaseWindow);
        fInstallations.Install(gConfirmStudentDatabase,
                               +[] { return confirmStudentDatabaseOnScreen(stationDatabasePlaces()); });
        fInstallations.Install(gShowGroupPhotos, &showGroupPhotosOnScreen);
        fInstallations.Install(gStudentLookup, +[](const std::string& student, tStudentRecordTaken* taken) {
            return lookUpStudentOnScreen(stationDatabasePlaces(), student, taken);
        });
        fInstallations.Install(gReviewStudentDatabase,
                               +[] { return studentDatabaseWindow(stationDatabasePlaces()); });
        fInstallations.Install(gCompileQuestions, static_cast<MCompileQuestions*>(&gCompileQuestionsOnScreen));
        // The progress window's redraw paints what every window has waiting.
        fInstallations.Install(gUpdateAllWindowsHook, UpdateAllWindowsHook(paintWindowsThatNeedIt));
        MProgressSink* previousSink = getTMyProgressIndicator()->SetSink(&fProgressWindows);
        fInstallations.Keep([previousSink] { getTMyProgressIndicator()->SetSink(previousSink); });
    }
    // The capture station's board (and its hot-plug registration) ends with the program's run.
    fInstallations.Keep(releaseCaptureBoard);
}

CVornXWiring::~CVornXWiring() {
    // The windows go before the Qt application they live in.
    fInstallations.Restore();
    fExternalDisplays.reset();
    fWindows.reset();
    deleteWindowWidgetsLeftOpen();
}

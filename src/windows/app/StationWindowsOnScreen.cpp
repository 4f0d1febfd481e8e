/*
 * Owns the station's windows and carries out the commands that open, close or feed them. A command
 * enters PerformWindowCommand, which answers whether it was taken. The main and review windows
 * take turns: OpenReviewWindow hides the main one and makes the other, CloseSittingWindows
 * destroys the review window, and ShowMainWindow brings the main one up again. Several windows are
 * made on first demand, so their owners are tested for null before use. While the splash is open
 * it has the start-up's status texts routed through it, and that route must be undone before the
 * splash goes.
 */
#include "windows/app/StationWindowsOnScreen.h"

#include "app/CommandDispatch.h"
#include "app/CommandPoster.h"
#include "app/ConfirmedPreferences.h"
#include "app/CurrentInputHandler.h"
#include "app/OperationsManual.h"
#include "app/ReviewEntries.h"
#include "app/UtilityLaunchers.h"
#include "windows/app/AboutBox.h"
#include "windows/app/BaseWindows.h"
#include "windows/app/CustomerStartScreen.h"
#include "windows/app/EndLogFileWindow.h"
#include "windows/app/ImportWindow.h"
#include "windows/app/LogoPicture.h"
#include "windows/app/MainWindow.h"
#include "windows/app/ProgressWindow.h"
#include "windows/app/UtilitiesWindow.h"
#include "windows/capture/kodak/KodakUtilWindow.h"
#include "windows/capture/tethered/CameraControlWindows.h"
#include "windows/capture/CameraStatusWindow.h"
#include "windows/capture/CaptureViewClasses.h"
#include "windows/framework/ClearPlacement.h"
#include "windows/chromakey/ChromaKeyViewClasses.h"
#include "windows/chromakey/ChromaKeyWindow.h"
#include "windows/droppage/DropPageViewClasses.h"
#include "windows/school/SchoolViewClasses.h"
#include "windows/school/SessionPrintWindows.h"
#include "imaging/ColorSyncMatching.h"
#include "windows/layout/DesignWindow.h"
#include "windows/layout/LayoutView.h"
#include "windows/layout/GraphicCategoryWindows.h"
#include "platform/framework/Displays.h"
#include "platform/framework/FloatWindows.h"
#include "platform/framework/KeyEvents.h"
#include "platform/framework/PostedCommands.h"
#include "windows/framework/AlignWindow.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/FrontMenuWindow.h"
#include "platform/toolbox/PascalString.h"
#include "windows/preferences/PreferencesSession.h"
#include "windows/preferences/PreferencesView.h"
#include "windows/preferences/general/GeneralPanelViewClasses.h"
#include "windows/preferences/input/InputPanelViewClasses.h"
#include "windows/preferences/output/OutputPanelViewClasses.h"
#include "windows/preferences/printers/PrinterPanelViewClasses.h"
#include "windows/preferences/slideshow/SlideShowWindows.h"
#include "printing/queue/PrintQueue.h"
#include "windows/printing/PrintCountWindows.h"
#include "windows/printing/PrintQueueWindow.h"
#include "windows/printing/PrintingViewClasses.h"
#include "review/ReviewPrinting.h"
#include "windows/review/PreviewImageWindow.h"
#include "settings/CanvasModel.h"
#include "settings/ReviewWindowModes.h"
#include "windows/preferences/canvas/CanvasEditWindow.h"
#include "windows/preferences/canvas/CanvasViewClasses.h"
#include "windows/shared/OptionKey.h"
#include "windows/sittings/SittingViewClasses.h"
#include "utilities/operator/UserMessages.h"
#include "utilities/startup/WorkFolders.h"


#include <algorithm>

// Must run before a window is made from its template: PerformWindowCommand, for one, casts the
// made window to TMainWindow and opens nothing when it is of another class. That is why the
// constructor calls it.
void registerStationViewClasses() {
    registerFrameworkViewClasses();
    registerViewClass<TMainWindow>("TMainWindow");
    registerViewClass<TProgressWindow>("TProgressWindow");
    registerCanvasViewClasses();
    registerPreferenceViewClasses();
    registerViewClass<TUtilitiesWindow>("TUtilitiesWindow");
    registerViewClass<TEndLogFileWindow>("TEndLogFileWindow");
    registerViewClass<TImportWindow>("TImportWindow");
    registerPrinterPanelViewClasses();
    registerInputPanelViewClasses();
    registerGeneralPanelViewClasses();
    registerOutputPanelViewClasses();
    registerSlideShowViewClasses();
    registerCaptureViewClasses();
    registerSchoolViewClasses();
    registerTetheredViewClasses();
    registerKodakViewClasses();
    registerPrintingViewClasses();
    registerSittingViewClasses();
    registerLayoutViewClasses();
    registerViewClass<TAboutWindow>("TAboutWindow");
    registerViewClass<TOrlendaxPicture>("TOrlendaxPicture");
    registerBaseWindowClasses();
    registerDropPageViewClasses();
    registerReviewViewClasses();
    registerChromaKeyViewClasses();
}

TStationWindowsOnScreen::TStationWindowsOnScreen() { registerStationViewClasses(); }

// The splash closes here while the members still stand, because the status sink it installed
// reaches into this object. The members then go in reverse order of declaration, the slide show
// first.
TStationWindowsOnScreen::~TStationWindowsOnScreen() {
    CloseSplashWindow();
    closeCustomerStartScreen();
}

bool TStationWindowsOnScreen::MainWindowShown() { return fMainWindow && fMainWindow->IsShown(); }

// Compares with the very front window, floating ones included, unlike ReviewWindowIsActive, which
// asks for the front menu window first.
bool TStationWindowsOnScreen::MainWindowIsFront() { return fMainWindow && frontWindow() == fMainWindow.get(); }

// True means the command was dealt with here, even if it came to nothing, as when adding to the
// print queue ends in a beep. False means it is unknown here or the window it needs is not there.
bool TStationWindowsOnScreen::PerformWindowCommand(long command) {
    switch (command) {
    case cAboutBox:
        showAboutBox();
        return true;
    case cUpdatePage:
        GotoOrlendaxUpdatePage();
        return true;
    case cOperationsManual:
        LaunchVornOperationManual();
        return true;
    case cResetFloatWindows:
        // The review window's default place comes back with the review window.
        if (TFloatWindowHandler* handler = getFloatWindowHandler())
            handler->ResetAllFloatWindowLocations();
        // Back at their alignments they may lie over the controls or one another.
        placeShownFloatingWindowsAsShown();
        return true;
    case cRefreshFloatHighlight:
        refreshFloatingWindows();
        return true;
    case cShowFloatWindows:
        if (!fReviewWindow)
            return false;
        fReviewWindow->ToggleFloatWindows();
        return true;
    case cEditCurrentCanvas:
        EditCanvas(getCurrentCanvas());
        return true;
    case cPreferencesWindow:
        RunPreferencesWindow();
        return true;
    case cChooseImages:
    case cChooseFolder:
        // Option (Alt) held chooses a folder and everything below it.
        DoNewPreviewImages(optionKeyHeld());
        return true;
    case cStudentDatabase:
        GoToStudentDatabaseWindow();
        return true;
    case cCloseActiveWindow:
        // The active window, never the capture status or a palette in front of it. Its own close,
        // as its close box: each window knows what closing it means.
        if (TWindow* window = activeWindow()) {
            window->Close();
            return true;
        }
        return false;
    case cCameraStatusWindow:
        // The owner goes in by reference, so a window made there stays owned here and the next
        // command finds it again. A null answer means no window came up, and the command counts as
        // not taken. The print queue and session print windows work alike.
        return showCameraStatusWindow(fCameraStatusWindow) != nullptr;
    case cPrintQueueWindow:
        return showPrintQueueWindow(fPrintQueueWindow) != nullptr;
    case cSessionPrintWindow:
        return showSessionPrintWindow(fSessionPrintWindow) != nullptr;
    case cShowPrintCount:
        runPrintCountWindow();
        return true;
    case cCopyGraphicsToSpooler:
        runCopyGraphicsToSpoolerWindow();
        return true;
    case cChromaKeyTest:
        return TestChromaKey() != nullptr;
    case cPrintNow:
    case cPrintThroughSpooler:
    case cPrintThroughSpoolerFirst:
    case cPreviewAtScreenResolution:
    case cPreviewAtPrintResolution:
    case cPrintToFile:
        if (!fReviewWindow)
            return false;
        // The six print and preview commands go on unchanged; the review window tells them apart
        // by the number.
        fReviewWindow->ChoosePrintOption(command);
        return true;
    case cAddToPrintQueue:
        return addToPrintQueueFromReview();
    case cTestDisplays: {
        // A test the operator asked for: shown whatever the message setting says.
        Str255 text = Str255::fromUtf8(TQDDevice().TestMulipleDevice());
        Str255 none;
        DisplayNormalMessage(text.bytes, none.bytes);
        return true;
    }
    default:
        break;
    }
    // Opening the main window is handled below the switch; a command that matched no case ends
    // here.
    if (command != cOpenMainWindow)
        return false;
    // The main window is made once. Later commands, and the return from a review, show the same
    // one again.
    if (!fMainWindow) {
        std::unique_ptr<TWindow> made = NewTemplateWindow(kMainWindowViewID);
        auto* main = dynamic_cast<TMainWindow*>(made.get());
        if (!main)
            return false;
        // Ownership moves only after the cast has succeeded. On a failed cast made still owns the
        // window and deletes it on return, and fMainWindow stays null for the next try.
        made.release();
        fMainWindow.reset(main);
    }
    ShowMainWindow();
    return true;
}

void TStationWindowsOnScreen::RunPreferencesWindow() {
    // The three states in the braces are read once, before the window opens. The function after
    // them asks MainWindowShown again when it runs, so it goes by the state at that moment.
    runPreferencesWindow(
        {MainWindowShown(), ReviewWindowExists(), CS2_available()},
        [this] {
            // A new input type takes a new input handler, which gets the rotation of the settings; the
            // capture status window follows the old handler's images, so it goes first. During a
            // sitting the handler changes once the sitting is over.
            if (MainWindowShown() && !inputHandlerServesInputSettings()) {
                fCameraStatusWindow.reset();
                initializeInputHandler();
            }
            // The title follows the settings even when the input handler stayed as it was or the
            // main window is hidden.
            if (fMainWindow)
                fMainWindow->UpdateTitle();
        },
        followConfirmedPreferences);
}

// Speaks for a few commands only. False does not mean PerformWindowCommand would refuse:
// cPrintQueueWindow gets false here and is still carried out there.
bool TStationWindowsOnScreen::CanPerformWindowCommand(long command) {
    switch (command) {
    case cAboutBox:
    case cUpdatePage:
    case cOperationsManual:
    case cChooseImages:
    case cChooseFolder:
    case cStudentDatabase:
        return true;
    case cCloseActiveWindow:
        // The same test the command itself makes, so true is answered just when there is a window
        // to close.
        return activeWindow() != nullptr;
    default:
        return false;
    }
}

void TStationWindowsOnScreen::ShowMainWindow() {
    if (!fMainWindow)
        return;
    // The controls are brought up to date before the window shows, so it does not come up with old
    // states; it is selected last, once it is visible.
    fMainWindow->UpdateControls();
    fMainWindow->Show(true);
    fMainWindow->Select();
}

// Hidden, not destroyed: MainWindowExists stays true while MainWindowShown turns false.
void TStationWindowsOnScreen::HideMainWindow() {
    if (fMainWindow)
        fMainWindow->Show(false);
}

void TStationWindowsOnScreen::UpdateMainWindowTitle() {
    if (!fMainWindow)
        return;
    fMainWindow->UpdateTitle();
    fMainWindow->UpdateControls();
}

// The order matters: the menu is taken out and the slide show's windows are closed while the
// review window still exists, and the review window goes last. The main window is not shown here;
// that is left to the caller.
void TStationWindowsOnScreen::CloseSittingWindows() {
    closeUtilitiesWindow();
    // Pairs with InstallNewFileMenu in OpenReviewWindow. The test keeps the two in step: with no
    // review window open, or on a second call, there is no menu to take out.
    if (fReviewWindow)
        UnInstallNewFileMenu();
    // Only its windows close. The slide show object must live on, since IsSlideShowActive and
    // StartSlideShow use it without a null test.
    fSlideShow->CloseWindows();
    fReviewWindow.reset();
}

void TStationWindowsOnScreen::StartSlideShow() {
    fSlideShow->OpenControlWindow();
    fSlideShow->StartSlideShow(true);
}

// The queue belongs to the session print window, so the pointer is good only as long as that
// window lives. Null means the window has not been made, which is not the same as an empty queue.
const CSessionQueue* TStationWindowsOnScreen::WaitingSales() {
    return fSessionPrintWindow ? &fSessionPrintWindow->Queue() : nullptr;
}

tReviewWindowResult TStationWindowsOnScreen::OpenReviewWindow(short count, tReviewStart start) {
    // A review window already open is kept as it is: count and start are not looked at, and the
    // answer is still opened.
    if (fReviewWindow)
        return tReviewWindowResult::opened;
    HideMainWindow();
    fReviewWindow = openPreviewImageWindow(start == tReviewStart::barcodeWithoutImages);
    if (fReviewWindow) {
        // Its File menu returns to the main window and adds images.
        InstallNewFileMenu();
        // The count holds only for a start with images: 12 files started as images give 12, while
        // a barcode start without images gives 0 whatever count says.
        fReviewWindow->SetNumberOfFiles(start == tReviewStart::images ? count : 0);
        return tReviewWindowResult::opened;
    }
    // Never left without a window to work in.
    ShowMainWindow();
    return tReviewWindowResult::failed;
}

bool TStationWindowsOnScreen::addToPrintQueueFromReview() {
    // The drop page's prints take their images from the page.
    if (!fReviewWindow || fReviewWindow->GetMode() == kDropPageReviewMode)
        return false;
    // A number below 1 stands for no single image. With 0 and a canvas filled by the chosen image
    // the station beeps and queues nothing; with 0 and another canvas, or none, the 0 itself is
    // queued; 3 is queued in each case.
    const short image = fReviewWindow->GetImageToPrint(false);
    // A canvas of the image chosen by hand needs one; the marked and all-images canvases queue
    // without it.
    const tNewCanvasSizesVersion14* canvas = getCurrentCanvas();
    if (image < 1 && canvas && canvas->imageSource == kFillChosenImage) {
        SysBeep(1);
        // True although nothing was queued: the beep was the answer, and false would say the
        // command was not taken.
        return true;
    }
    // The queue lives in its window, so the window has to be there before the item can be added.
    TPrintQueueWindow* queue = showPrintQueueWindow(fPrintQueueWindow);
    if (!queue)
        return false;
    (void)queue->Queue().AddItem(image);
    return true;
}

// Floating windows and the backdrop never take the menus: a click on the strip, the toolbar or a
// palette leaves the operator in the review window.
bool TStationWindowsOnScreen::ReviewWindowIsActive() {
    if (!fReviewWindow)
        return false;
    const TWindow* front = frontMenuWindow();
    // The front menu window passes over floating windows; when there is none, the plain front
    // window decides.
    return (front ? front : frontWindow()) == fReviewWindow.get();
}

// Without a review window the mode is 0, so a caller who must tell the two apart asks
// ReviewWindowExists.
short TStationWindowsOnScreen::ReviewWindowMode() { return fReviewWindow ? fReviewWindow->GetMode() : 0; }

bool TStationWindowsOnScreen::ReviewWindowPrintsPackages() { return fReviewWindow && fReviewWindow->GetPackageMode(); }

bool TStationWindowsOnScreen::PostToActiveLayoutView(long command, long delay) {
    TWindow* front = frontWindow();
    TView* layout = front ? front->FindSubView(kLayoutViewID) : nullptr;
    if (!layout)
        return false;
    // A negative delay is raised to 0 before the cast; -1 turned straight into an unsigned number
    // would be an enormous wait. PostReviewCommand does the same.
    postViewMenuCommand(layout, command, (unsigned long)std::max(0L, delay));
    return true;
}

// On false the caller's graphic has not been touched.
bool TStationWindowsOnScreen::ReviewOneUpGraphic(tOneUpGraphic& graphic) {
    if (!fReviewWindow)
        return false;
    fReviewWindow->GetGraphicOfPreviewImage(graphic);
    return true;
}

// With no review window the command is dropped without a word to the caller.
void TStationWindowsOnScreen::PostReviewCommand(long command, long delay) {
    if (fReviewWindow)
        postWindowMenuCommand(fReviewWindow.get(), command, (unsigned long)std::max(0L, delay));
}
void TStationWindowsOnScreen::OpenSplashWindow() {
    // An earlier splash closes first and gives the status sink back. Otherwise the sink saved
    // below would be this object's own, and closing could not restore the one from before the
    // start-up.
    CloseSplashWindow();
    fSplashWindow = MyStartupSplashWindowCreate();
    if (!fSplashWindow)
        return;
    MyStartupSplashWindowUpdateCurrentVersions(fSplashWindow.get());
    // The status texts show on the splash and still go where they went without it (the log).
    const StartupStatusSink before = gStartupStatusSink.get();
    // The new sink keeps its own copy of the former one and calls it first, so it does not depend
    // on fPreviousStatusSink, which is kept for the restoring.
    fPreviousStatusSink = gStartupStatusSink.install([this, before](ConstStr255Param text) {
        if (before)
            before(text);
        MyStartUpSplashWindowUpdateStatus(fSplashWindow.get(), pascalToUtf8(text));
    });
    fStatusSinkTaken = true;
}

// May be called at any time, also with no splash open: the flag lets the sink be put back once
// only. It goes back before the window is destroyed, because the installed sink writes to
// fSplashWindow.
void TStationWindowsOnScreen::CloseSplashWindow() {
    if (fStatusSinkTaken) {
        gStartupStatusSink.install(std::move(fPreviousStatusSink));
        // A moved-from function has no defined content, so it is emptied outright.
        fPreviousStatusSink = nullptr;
        fStatusSinkTaken = false;
    }
    MyStartupSplashWindowDestroy(fSplashWindow);
}

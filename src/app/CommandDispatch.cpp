#include "app/CommandDispatch.h"

#include "app/CurrentInputHandler.h"
#include "app/OlderSettingsCopy.h"
#include "app/PhotoStation.h"
#include "app/StationWindows.h"
#include "capture/CameraHandler.h"
#include "capture/DummyCameraHandler.h"
#include "platform/files/FileSpecs.h"
#include "platform/framework/Alerts.h"
#include "platform/framework/Behaviors.h"
#include "platform/framework/CommandEnabling.h"
#include "platform/framework/FileDialogs.h"
#include "platform/framework/MenuBar.h"
#include "platform/framework/PostedCommands.h"
#include "platform/toolbox/Failure.h"
#include "platform/toolbox/PascalString.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "preferences/general/DatabaseSettings.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/SittingFolderSettings.h"
#include "preferences/general/StartSittingSettings.h"
#include "preferences/printers/PrintCountSettings.h"
#include "school/SessionQueue.h"
#include "settings/PackagesExchange.h"
#include "settings/ReviewWindowModes.h"
#include "settings/SettingsExchange.h"
#include "sittings/CroppedCopies.h"
#include "sittings/InputHandlerShell.h"
#include "sittings/SittingStart.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/files/Volumes.h"
#include "utilities/operator/ProgressIndicator.h"
#include "utilities/operator/UserMessages.h"


namespace {

// The end-of-sitting question (its images kept or deleted); false when the operator stays in the
// sitting, which abandons the return without a word.
bool sittingMayEnd(TVORNFileHandler& handler) {
    try {
        handler.CheckIfDeleteAllImages();
    } catch (const TFailure& stop) {
        if (stop.GetError() != noErr)
            throw;
        return false;
    }
    return true;
}

constexpr short kQuitAlertID = 1000;
constexpr short kQuitWithSalesAlertID = 1006;
constexpr short kQuitAlertCancel = 1;
constexpr long kDesignerCloseDelay = 30;

constexpr OSType kOrderWindowID = fourCC("auth");
constexpr OSType kDesignerWindowID = fourCC("dswd");
constexpr OSType kTemplateDesignerWindowID = fourCC("tmpd");
constexpr OSType kModalChoiceWindowID = fourCC("mych");

// The numbers that only a window carries out; without one they do nothing.
bool isWindowCommand(CommandNumber command) {
    switch (command) {
    case cAboutBox:
    case cPreferencesWindow:
    case cCameraStatusWindow:
    case cEditCurrentCanvas:
    case 1170:
    case 1171:
    case 1172:
    case 1174:
    case 1175:
    case 1176:
    case 1177:
    case 1178:
    case cPrintQueueWindow:
    case cSessionPrintWindow:
    case cResetFloatWindows:
    case cChooseImages:
    case cChooseFolder:
    case cShowFloatWindows:
    case cRefreshFloatHighlight:
    case cStudentDatabase:
    case cTestDisplays:
    case cChromaKeyTest:
    case cCopyGraphicsToSpooler:
    case cCloseActiveWindow:
    case cShowPrintCount:
    case cUpdatePage:
    case cOperationsManual:
        return true;
    default:
        return false;
    }
}

void saveAllInto(SInt16 volume, SInt32 folder) {
    if (TVORNFileHandler* handler = getCurrentInputHandler())
        handler->SaveAllToFolder(volume, folder, true, nullptr);
}

void saveMarkedInto(SInt16 volume, SInt32 folder) {
    if (TVORNFileHandler* handler = getCurrentInputHandler())
        handler->SaveMarkedToFolder(volume, folder, true);
}

const FSSpec* sittingFolder() {
    TVORNFileHandler* handler = getCurrentInputHandler();
    return handler ? &handler->GetStartSittingFSSpec() : nullptr;
}

// The quit question. Sales waiting in the session queue would go with the program: the question
// says how many, and Cancel keeps them all and brings their window forward to send them.
bool quitConfirmed(MStationWindows& windows) {
    const CSessionQueue* sales = windows.WaitingSales();
    const std::size_t count = sales ? sales->Count() : 0;
    if (count == 0) {
        ParamText(nullptr, nullptr, nullptr, nullptr);
        return Alert(kQuitAlertID) != kQuitAlertCancel;
    }
    const std::string total = sales->TotalText();
    const bool one = count == 1;
    ParamTextUtf8({std::to_string(count) + (one ? " sale" : " sales"), one ? "has" : "have",
                   total.empty() ? std::string() : " (" + total + ")", one ? "it" : "them"});
    if (Alert(kQuitWithSalesAlertID) != kQuitAlertCancel)
        return true;
    (void)windows.PerformWindowCommand(cSessionPrintWindow);
    return false;
}

} // namespace

void TStationCommands::DoMenuCommand(CommandNumber command) {
    TVORNFileHandler* handler = getCurrentInputHandler();
    if (isWindowCommand(command)) {
        stationWindows().PerformWindowCommand(command);
        return;
    }
    switch (command) {
    case cFrameworkOpen:
    case cStartupNoAction:
        return;
    case cQuit:
        Quit();
        return;
    case cReturnToMain:
        ReturnToMain();
        return;
    case cSaveAllToSitting:
        if (const FSSpec* sitting = sittingFolder())
            saveAllInto(sitting->vRefNum, sitting->parID);
        return;
    case cSaveAllToSpecial:
        saveAllInto(getMySittingDirectoryPrefs()->specialFolderVolume, getMySittingDirectoryPrefs()->specialFolderID);
        return;
    case cSaveMarkedToSitting:
        if (const FSSpec* sitting = sittingFolder())
            saveMarkedInto(sitting->vRefNum, sitting->parID);
        return;
    case cSaveMarkedToSpecial:
        saveMarkedInto(getMySittingDirectoryPrefs()->specialFolderVolume,
                       getMySittingDirectoryPrefs()->specialFolderID);
        return;
    case cGrabImage:
        if (TCameraHandler* camera = getCurrentCameraHandler())
            camera->GrabImage();
        return;
    case cExportSettings:
        exportSettings();
        return;
    case cImportSettings:
        importSettings();
        return;
    case cRetileImages:
        if (handler)
            handler->RetileImages();
        return;
    case cUnmarkAll:
    case cMarkAll:
        // Marking all leaves static images alone; unmarking takes every mark off.
        if (handler)
            handler->MarkAllImages(command == cMarkAll, true);
        return;
    case cPauseBehaviorIdle:
        setBehaviorIdle(kMaxIdleTime);
        return;
    case cResumeBehaviorIdle:
        setBehaviorIdle(kBehaviorIdleTicks);
        return;
    case cDeleteUnmarked:
    case cDeleteMarked:
    case cDeleteAll:
        if (handler)
            handler->DeleteMarkedImages(command);
        return;
    case cSaveAllAs:
    case cSaveMarkedAs:
        if (handler)
            handler->SaveAllOrMarkedAs(command, true);
        return;
    case cSaveCropped:
        if (handler)
            (void)SaveAsCropped(*handler);
        return;
    case cRemoveUnmarked:
    case cRemoveMarked:
    case cRemoveAll:
        if (handler)
            handler->RemoveMarkedImages(command);
        return;
    case cNewCardSitting:
        startSittingAndPoll([] { return NewPCCardSitting(0); }); // its argument is not used
        return;
    case cStartDirectConnectSitting:
        startSittingWhenHotFolderIsThere();
        return;
    case cExportPackages:
        SaveToNewPackagePreferencesFile();
        return;
    case cImportPackages:
        LoadFromNewPackagesPreferencesFile();
        return;
    case cSortByDbField:
        if (handler)
            handler->SortByDbField();
        return;
    case cOpenMainWindow:
        // The main window, the slide-show behaviour and the extra displays are the windows'.
        stationWindows().PerformWindowCommand(cOpenMainWindow);
        getTMyProgressIndicator();
        setupNewCKFolder();
        return;
    case cCreateInputHandler:
        // Run Start-Up Again keeps the handler that still serves the input settings, with the
        // windows that follow its list.
        if (!inputHandlerServesInputSettings())
            (void)initializeInputHandler();
        // The main window's ways into review wait for an input handler.
        stationWindows().UpdateMainWindowTitle();
        return;
    case cRunStartupAgain:
        fApplication.RunStartupAgain();
        return;
    case cCopyOlderSettings:
        (void)copyOlderSettingsFile(); // a failure is told the operator
        return;
    case cForceQuit:
        fApplication.QuitNow();
        return;
    case cScriptQuit:
        DoMenuCommand(cQuit);
        return;
    default:
        break;
    }
    if (handler && handler->DoHandleMyMenus(command))
        return;
    fApplication.PassToFramework(command);
}

bool TStationCommands::LeaveForQuit() {
    MStationWindows& windows = stationWindows();
    if (windows.FindWindowWithIdentifier(kOrderWindowID) || designerWindowTakesIt())
        return false;
    if (windows.ActiveWindowIdentifier() == kModalChoiceWindowID) {
        DisplayFailureMessage("Please click 'OK' or 'Cancel' and then choose Quit\xC9");
        return false;
    }
    // The review ends as the return to the main window ends it (the images kept or deleted, the
    // camera and the card let go); a return that did not happen keeps the program.
    if (windows.MainWindowExists() && !windows.MainWindowIsFront()) {
        ReturnToMain();
        return windows.MainWindowIsFront();
    }
    return true;
}

void TStationCommands::Quit() {
    MStationWindows& windows = stationWindows();
    // Quit quits from every window: from the review it comes back to the main window first.
    if (!LeaveForQuit())
        return;
    if (!quitConfirmed(windows))
        return;
    if (getMyPrintCountPrefs()->showAtQuit != 0)
        windows.PerformWindowCommand(cShowPrintCount);
    fApplication.QuitNow();
}

void TStationCommands::ReturnToMain() {
    MStationWindows& windows = stationWindows();
    if (windows.FindWindowWithIdentifier(kOrderWindowID) || designerWindowTakesIt())
        return;
    TVORNFileHandler* handler = getCurrentInputHandler();
    if (handler && !sittingMayEnd(*handler))
        return;
    const bool inSitting = handler && handler->IsStartSitting();
    if (TCameraHandler* camera = getCurrentCameraHandler(); camera && inSitting) {
        camera->ProcessFunction11();
        camera->ProcessFunction12();
    }
    if (inSitting && getMyStartSittingPrefs()->copyImages.unmountCard != 0 &&
        getMyInputPrefs()->sourceKind == kFileSourceKind)
        unMountVolume();
    windows.CloseSittingWindows();
    if (handler) {
        // The review window's thumbnail strip is gone with it: the idle pass stops polling.
        handler->StopIdle();
        handler->SetStartSitting(false);
        handler->ClearFileList();
    }
    // An input chosen in the preferences while the sitting ran serves the next sitting.
    if (!inputHandlerServesInputSettings())
        (void)initializeInputHandler();
    windows.ShowMainWindow();
    ShowMenuBar();
}

bool TStationCommands::designerWindowTakesIt() {
    MStationWindows& windows = stationWindows();
    const OSType active = windows.ActiveWindowIdentifier();
    if (active != kDesignerWindowID && active != kTemplateDesignerWindowID)
        return false;
    // Its layout view answers by posting the command that closes the designer window.
    windows.PostToActiveLayoutView(cQuit, kDesignerCloseDelay);
    return true;
}

void startSittingWhenHotFolderIsThere() {
    // A quit has begun: no sitting starts any more.
    if (!inputHandlerShell().TakesCaptures())
        return;
    const auto hotFolder = [] { return dynamic_cast<const TDummyCameraHandler*>(getCurrentInputHandler()); };
    if (!hotFolder() || hotFolder()->AwaitedHotFolderIsThere())
        startSittingAndPoll([] { return StartDirectConnectWithoutCard(); });
    // A station without windows whose kept hot folder is not there (a disk or share not yet
    // mounted) looks again, and starts the sitting once the folder has come.
    if (hotFolder() && hotFolder()->AwaitsHotFolder())
        postMenuCommand(cStartDirectConnectSitting, kLookForHotFolderAgainDelay);
}

void startSittingAndPoll(const std::function<tSittingStartResult()>& start) {
    if (start() != tSittingStartResult::started)
        return;
    if (TVORNFileHandler* handler = getCurrentInputHandler())
        handler->StartIdle();
}

void TStationCommands::setBehaviorIdle(UInt32 ticks) {
    for (TBehavior* behavior : fApplication.Handler().GetBehaviors())
        behavior->SetIdleFreq(ticks);
}

void TStationCommands::exportSettings() {
    tSaveFileRequest request;
    request.prompt = "Save the settings as:";
    request.startFolder = defaultPreferencesFolder();
    request.proposedName = defaultPreferencesFileName();
    request.requiredExtension = "plist";
    if (const tFileDialogAnswer file = chooseWhereToSave(request))
        SaveToNewPreferencesFile(*file, true);
}

void TStationCommands::importSettings() {
    tOpenFileRequest request;
    request.prompt = "Choose the settings file to import:";
    request.startFolder = defaultPreferencesFolder();
    request.nameEndings = {".plist"};
    // The import itself asks alert 1025, whose first item ends the program (the quit hook).
    if (const tFileDialogAnswer file = chooseFileToOpen(request))
        LoadFromNewPreferencesFile(*file);
}

void TStationCommands::DoSetupMenus() {
    // Quit is always there (the framework's own), unless the review window below takes it.
    Enable(cQuit, true);
    for (CommandNumber command : {1250, 1252, 1253, 1126, 1235, 1218, 1186, 1014, 1173, 1179, 1156, 1182, 1214, 1351, 1083})
        Enable(command, true);
    MStationWindows& windows = stationWindows();
    const bool mainWindow = windows.MainWindowExists();
    for (CommandNumber command : {1000, 1130, 1131, 1216, 1217})
        Enable(command, mainWindow);
    // Start-up again from the main window only: its settings read and first commands would pull
    // the ground from under a sitting's windows.
    Enable(cRunStartupAgain, mainWindow && !windows.ReviewWindowExists());
    Enable(cCopyOlderSettings, olderSettingsFileAtLaunch().has_value());
    // What only a window carries out is on whenever a window can (the about box, the update
    // page, the manual, the choice of images, Close Window while a window is shown).
    for (CommandNumber command : {cAboutBox, cUpdatePage, cOperationsManual, cCloseActiveWindow})
        if (windows.CanPerformWindowCommand(command))
            Enable(command, true);
    Enable(cSortByDbField, getMyDatabasePrefs()->useDatabase != 0);

    // Images are chosen into the input handler's list; a new sitting starts from the main window.
    const bool inputHandler = getCurrentInputHandler() != nullptr;
    for (CommandNumber command : {cChooseImages, cChooseFolder})
        Enable(command, inputHandler && windows.CanPerformWindowCommand(command));
    for (CommandNumber command : {CommandNumber(cNewCardSitting), CommandNumber(cStartDirectConnectSitting)})
        Enable(command, inputHandler && mainWindow && !windows.ReviewWindowExists());

    if (TVORNFileHandler* handler = getCurrentInputHandler()) {
        handler->DoSetupMyMenus();
        const long files = handler->GetNumberOfFiles();
        const long marked = handler->GetNumberOfMarkedImages();
        const bool inSitting = handler->IsStartSitting();
        const bool review = windows.ReviewWindowExists();
        for (CommandNumber command : {1180, 1181, 1189, 1164, 1170, 1171, 1172, 1175, 1176, 1177})
            Enable(command, true);
        Enable(1178, review && !windows.ReviewWindowPrintsPackages());
        Enable(1174, review && windows.ReviewWindowMode() != kDropPageReviewMode);
        for (CommandNumber command : {1229, 1054, 1190, 1162, 1242, 1192, 1243})
            Enable(command, files > 0);
        Enable(1052, files > 0 && inSitting);
        for (CommandNumber command : {1161, 1191, 1188, 1194, 1163})
            Enable(command, marked > 0);
        Enable(1160, marked > 0 && inSitting);
        for (CommandNumber command : {1187, 1193})
            Enable(command, marked > 0 && marked != files);
        Enable(cCameraStatusWindow, inSitting);
    }

    // With the review window open, quit and return to main only from the review window itself.
    if (windows.ReviewWindowExists() && !windows.ReviewWindowIsActive()) {
        Enable(cQuit, false);
        Enable(cReturnToMain, false);
    }
}

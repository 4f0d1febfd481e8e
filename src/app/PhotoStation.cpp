#include "app/PhotoStation.h"

#include "app/CurrentInputHandler.h"
#include "app/ExternalDisplays.h"
#include "app/FolderTree.h"
#include "app/MiscellaneousFolder.h"
#include "app/CrashLeftovers.h"
#include "app/StartupFolderValidation.h"
#include "app/StationWindows.h"
#include "capture/DummyCameraHandler.h"
#include "imaging/PreviewPictureFiles.h"
#include "layout/graphics/GraphicsFolder.h"
#include "platform/files/DirectoryIds.h"
#include "platform/files/FileSpecs.h"
#include "platform/framework/Menus.h"
#include "platform/toolbox/PascalString.h"
#include "platform/toolbox/ResultCodes.h"
#include "preferences/PhotoStationSettings.h"
#include "preferences/general/BarcodeAppSettings.h"
#include "preferences/general/ExternalDisplaySettings.h"
#include "preferences/general/GraphicsFolderSettings.h"
#include "preferences/printers/PrintCountSettings.h"
#include "printing/request/GeneralPrintHandler.h"
#include "settings/CanvasModel.h"
#include "settings/OlderSettingsFile.h"
#include "settings/PrinterTypes.h"
#include "settings/SettingsExchange.h"
#include "settings/SettingsPasses.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/files/Volumes.h"
#include "utilities/operator/LogFile.h"
#include "utilities/operator/UserMessages.h"
#include "utilities/program/ApplicationFolder.h"
#include "utilities/startup/CacheFileHandler.h"
#include "utilities/startup/PlatformStartup.h"
#include "utilities/startup/WorkFolders.h"

#include <cstdlib>

SInt16 gPackAppvRefNum = 0;
SInt32 gPackAppDirID = 0;

namespace {

constexpr SInt16 kSettingsVersion = 17;

// The folder of the executable, wherever the program was started from, unless one is named.
void locateLaunchFolder(const std::filesystem::path& named) {
    const std::filesystem::path folder = named.empty() ? programPath().parent_path() : named;
    if (folder.empty() || directoryIdForPath(folder, &gPackAppvRefNum, &gPackAppDirID) != noErr) {
        gPackAppvRefNum = 0;
        gPackAppDirID = 0;
    }
}

// Imported into the store before the settings are read, so the read takes the imported values
// and nothing in memory can write older ones over them.
bool importSettingsFile(const std::filesystem::path& file) {
    addPreferenceRecordRegistrars();
    registerAllSettingsRecords();
    return LoadFromNewPreferencesFile2(file, true);
}

// The station a process's exit() finds running.
TPhotoStation* gRunningStation = nullptr;

} // namespace

void stopTakingCapturesForQuit() {
    if (gRunningStation)
        gRunningStation->StopTakingCaptures();
}

void saveStationOnAbruptExit() {
    if (gRunningStation)
        gRunningStation->SaveOnAbruptExit();
}

TPhotoStation::TPhotoStation() = default;

TPhotoStation::~TPhotoStation() {
    if (fRunning)
        Close();
    if (gRunningStation == this)
        gRunningStation = nullptr;
    uninstallServices();
    dropFloatWindowHandler();
}

tStartupResult TPhotoStation::Start(const tStartupOptions& options, MCommandPoster& poster) {
    if (!options.dataFolder.empty())
        setApplicationFolder(options.dataFolder);
    // Checked before the settings store is opened, so a refused copy changes nothing.
    const std::filesystem::path dataFolder = applicationFolder();
    if (!fLock.take(dataFolder)) {
        if (options.startPlatform)
            setProgramFileName("vorn-x");
        // On the screen whatever the message setting says (its settings are not read), and in
        // the log. Only a lock another live copy holds means another copy runs.
        const bool anotherCopy = fLock.failure() == 0;
        fRefusal = anotherCopy ? std::string(kAnotherCopyRunningMessage)
                               : dataFolderUnusableMessage(dataFolder, fLock.failure());
        Str255 message = Str255::fromUtf8(fRefusal);
        Str255 none;
        writeToLogFilePascal(message);
        DisplayNormalMessage(message, none);
        return anotherCopy ? tStartupResult::anotherCopyRunning : tStartupResult::dataFolderUnusable;
    }
    if (options.startPlatform)
        startPlatform("vorn-x");
    if (!options.importSettings.empty() && !importSettingsFile(options.importSettings)) {
        fLock.release();
        return tStartupResult::importFailed;
    }
    installServices();
    fShell.TakeCaptures();
    fRunning = true;
    fLaunchFolder = options.launchFolder;
    InitializeApplication(poster, options.skipFolderValidation);
    // Registered once the settings have been read: exit() runs its handlers and destroys the
    // statics in the reverse order of their making, so what saving the settings needs is still there.
    static const bool watchingExit = std::atexit(saveStationOnAbruptExit) == 0;
    (void)watchingExit;
    gRunningStation = this;
    return tStartupResult::started;
}

void TPhotoStation::RunStartupAgain(MCommandPoster& poster) {
    if (!fRunning)
        return;
    // What changed since the last save (the printer, canvas or package chosen in a review) would
    // be lost to the read.
    SavePreferences();
    InitializeApplication(poster);
}

void TPhotoStation::InitializeApplication(MCommandPoster& poster, bool skipFolderValidation) {
    stationWindows().OpenSplashWindow();
    // Closed however the start ends, so no splash outlives a start that failed.
    struct CSplashCloser {
        ~CSplashCloser() { stationWindows().CloseSplashWindow(); }
    } splashCloser;
    showStartupStatus(Str255("Initializing For App\xC9"));
    gPrefStruct.version = kSettingsVersion;
    initializePCCardVariables();

    locateLaunchFolder(fLaunchFolder);
    locateApplicationFolder();
    createFolderTree();

    showStartupStatus(Str255("Initializing Preferences\xC9"));
    startPhotoStationSettings();
    // The default category of the graphics settings is the current one from the start.
    setCurrentCategory(getMySelectOverlayfolderPrefs()->defaultGraphicsCategory);
    // The floating windows' places are read with the settings; a second start reads them again.
    auto floatWindows = std::make_unique<TFloatWindowHandler>();
    TFloatWindowHandler* previous = gFloatWindowHandler.install(floatWindows.get());
    if (!fFloatWindows)
        fPreviousFloatWindows = previous;
    fFloatWindows = std::move(floatWindows);
    showStartupStatus(Str255("Read the Preferences from File\xC9"));

    GetCurrentCanvas(getMyPrinterType(), gCanvasSize);
    // The printer menu comes with the windows; until it exists no printer is switched off.
    if (GetMenuHandle(kPrinterMenuID))
        initializePrinterPopupSettings();

    if (skipFolderValidation) {
        showStartupStatus(Str255("Skipping Folder Validation\xC9"));
        DisplayNormalMessage("Do You Know What You Are Doing???");
    } else {
        validateFoldersAtStartup();
    }
    clearCrashLeftovers();

    showStartupStatus(Str255("Almost Done with Initialization"));
    SavePreferences();
    showStartupStatus(Str255("Initialization Completed"));
    stationWindows().CloseSplashWindow();

    // The extra displays' windows open once the settings are read, when they are used.
    gExternalDisplays.get()->FollowSettings(*getMyExternalVideoPref());
    poster.PostMenuCommand(cOpenMainWindow, 0);
    poster.PostMenuCommand(cCreateInputHandler, 0);
    poster.PostMenuCommand(cStartupNoAction, 0);
    if (getMyPrintCountPrefs()->showAtStart != 0)
        poster.PostMenuCommand(cShowPrintCount, kStartupCommandDelay);
    createCacheFileHandler();
    if (getMyBarcodeAppPrefs()->barcodeAppMode == 0)
        poster.PostMenuCommand(cStartDirectConnectSitting, kStartupCommandDelay);

    writeStartupHeaderToLogFile();
    writeToLogFile("\n");
}

tCloseResult TPhotoStation::Close() {
    if (!fRunning)
        return getCurrentPrintHandler() ? tCloseResult::printInProgress : tCloseResult::closed;
    StopTakingCaptures();
    // Everything runs on the event thread, so a print is only "in progress" here when the quit
    // came from inside it (a progress poll): it must finish, never be cut off half-written.
    if (getCurrentPrintHandler())
        return tCloseResult::printInProgress;
    // Likewise a poll whose alert let the quit in: its handler and image list must outlive it.
    if (fIdle.IsPolling())
        return tCloseResult::captureInProgress;

    // The review window and the other sitting windows watch the input handler's list: they
    // close first, as Return to Main closes them before a quit from the main window, however
    // the quit came (a quit signal, a script, an import's Quit Now).
    stationWindows().CloseSittingWindows();
    // No preview picture is written into the cache folder while it is emptied.
    vorn::stopPreviewPictures();
    deleteCacheFileHandler();
    if (!isUnsetFolderSpec(gMiscellaneousFolder)) {
        std::filesystem::path misc;
        if (pathForFolder(gMiscellaneousFolder.vRefNum, gMiscellaneousFolder.parID, &misc) == noErr)
            deleteMiscellaneousScratchFiles(misc);
    }
    SavePreferences();
    if (getCurrentInputHandler())
        destroyFileHandler(0);
    uninstallServices();
    dropFloatWindowHandler();
    fLock.release();
    fRunning = false;
    if (gRunningStation == this)
        gRunningStation = nullptr;
    return tCloseResult::closed;
}

void TPhotoStation::SaveOnAbruptExit() {
    gRunningStation = nullptr;
    if (!fRunning)
        return;
    writeToLogFile("The program is ending without its quit (the display may have gone): the settings are saved.\n");
    SavePreferences();
    fLock.release();
    fRunning = false;
}

void TPhotoStation::installServices() {
    if (fServicesInstalled)
        return;
    fPreviousShell = gInputHandlerShell.install(&fShell);
    registerHotFolderHandlerMaker();
    fServicesInstalled = true;
}

void TPhotoStation::dropFloatWindowHandler() {
    if (fFloatWindows && getFloatWindowHandler() == fFloatWindows.get())
        gFloatWindowHandler.install(fPreviousFloatWindows);
    fFloatWindows.reset();
}

void TPhotoStation::uninstallServices() {
    if (!fServicesInstalled)
        return;
    if (&inputHandlerShell() == &fShell)
        gInputHandlerShell.install(fPreviousShell);
    fServicesInstalled = false;
}

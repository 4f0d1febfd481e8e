#pragma once
// The photo station's menu command dispatch: every menu choice, posted command and script
// command of the application ends here. The numbers the application knows are carried out on
// the current input handler, the settings and the start-up; those that need a window of their
// own go to the station's windows (StationWindows.h); any other number goes to the current input
// handler and then to the framework.

#include "app/CommandPoster.h"
#include "platform/framework/EventHandler.h"
#include "sittings/SittingStart.h"

#include <functional>

// The application's own command numbers (the start-up commands are in CommandPoster.h).
enum : long {
    cAboutBox = 1,
    cFrameworkOpen = 20,
    cReturnToMain = 1000,
    cPreferencesWindow = 1014,
    cSaveAllToSitting = 1052,
    cSaveAllToSpecial = 1054,
    cGrabImage = 1083,
    cCameraStatusWindow = 1086,
    cEditCurrentCanvas = 1093, // the canvas edit window on the current canvas
    cExportSettings = 1130,
    cImportSettings = 1131,
    cRetileImages = 1156,
    cSaveMarkedToSitting = 1160,
    cSaveMarkedToSpecial = 1161,
    cUnmarkAll = 1163,
    cMarkAll = 1164,
    // The window that copies graphics categories into the spool folder or builds their caches.
    cCopyGraphicsToSpooler = 1126,
    // The stand-alone chroma-key editor.
    cChromaKeyTest = 1253,
    cPrintQueueWindow = 1173,
    cSessionPrintWindow = 1179,
    cResetFloatWindows = 1182,
    cPauseBehaviorIdle = 1186,
    cDeleteUnmarked = 1187,
    cDeleteMarked = 1188,
    cSaveAllAs = 1190,
    cSaveMarkedAs = 1191,
    cRemoveUnmarked = 1193,
    cRemoveMarked = 1194,
    cChooseImages = 1200,
    cNewCardSitting = 1202,
    cChooseFolder = 1205,
    cShowFloatWindows = 1214,
    cExportPackages = 1216,
    cImportPackages = 1217,
    cResumeBehaviorIdle = 1218,
    cSaveCropped = 1229,
    cRefreshFloatHighlight = 1235,
    cStudentDatabase = 1250,
    cTestDisplays = 1252,
    cDeleteAll = 1242,
    cRemoveAll = 1243,
    cSortByDbField = 1254,
    cCloseActiveWindow = 1305,
    cRunStartupAgain = 1314,
    cCopyOlderSettings = 1352,
    cUpdatePage = 1400,
    cOperationsManual = 1401,
    cForceQuit = 8888,
    // The four characters 'quit' as a number: a quit sent by a script.
    cScriptQuit = 0x71756974,
};

// The idle frequency the behaviours attached to the application get back with 1218.
inline constexpr UInt32 kBehaviorIdleTicks = 30;

// What the dispatch asks of the application object around it.
class MStationApplication {
public:
    virtual ~MStationApplication() = default;
    // The framework's quit (36), without questions: ends in the application's Close.
    virtual void QuitNow() = 0;
    // The start-up sequence again (1314).
    virtual void RunStartupAgain() = 0;
    // The framework's handling of a number nobody else took.
    virtual void PassToFramework(CommandNumber command) = 0;
    // The application as an event handler (its behaviours).
    virtual TEventHandler& Handler() = 0;
};

// Starts a sitting through `start` and, once started, lets the idle pass poll it, as the review
// window's thumbnail strip does when the sitting's review window opens.
void startSittingAndPoll(const std::function<tSittingStartResult()>& start);
// Command 1203: the sitting on the hot folder, and the polling after it. A station without
// windows whose kept hot folder cannot be found looks for it again every so often, and starts the
// sitting once it is there.
void startSittingWhenHotFolderIsThere();
inline constexpr unsigned long kLookForHotFolderAgainDelay = 120; // ticks

class TStationCommands {
public:
    explicit TStationCommands(MStationApplication& application) : fApplication(application) {}

    void DoMenuCommand(CommandNumber command);
    // Enables the application's commands; the framework's set-up has run before.
    void DoSetupMenus();

    // The return to the main window (1000) and the quit (36) on their own.
    void ReturnToMain();
    void Quit();
    // What a quit does before its question: a designer window closes instead, a choice waiting
    // for its answer keeps the program, and the review ends as the return to the main window
    // ends it. True when the main window is in front afterwards, where the quit goes on.
    bool LeaveForQuit();

private:
    // A designer window in front is asked to close itself instead; true when it was.
    bool designerWindowTakesIt();
    void setBehaviorIdle(UInt32 ticks);
    void exportSettings();
    void importSettings();

    MStationApplication& fApplication;
};

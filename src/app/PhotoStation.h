#pragma once
// The photo station's application core without windows: its start-up (one running copy, the
// folder tree, the settings, folder validation, the services it installs, the first commands
// posted) and its shutdown, with the state the framework's application object holds for it:
// the single-copy lock, the shell the input handler talks to and the idle pass. The framework's
// application object owns one and forwards DoInitialState, DoIdle and Close to it.

#include "app/CommandPoster.h"
#include "app/IdlePass.h"
#include "app/SingleCopyLock.h"
#include "app/StationShell.h"
#include "platform/framework/FloatWindows.h"

#include <filesystem>
#include <memory>
#include <string>

class MInputHandlerShell;

struct tStartupOptions {
    // The folder beside which the folder tree lives (--data-folder); empty: $VORN_HOME and the
    // rest of the run-data rules.
    std::filesystem::path dataFolder;
    // A settings property list imported before the settings are read (--import-settings).
    std::filesystem::path importSettings;
    // Sets up the platform (program name, directory index, settings store file, job pool)
    // first; a test that set up its own leaves it off.
    bool startPlatform = true;
    // The operator held the three modifier keys: the folders are not validated.
    bool skipFolderValidation = false;
    // The quit signal's first step: the running station, if any, takes no more captures.
void stopTakingCapturesForQuit();

// The default folder at launch, where command 1352 looks for an older settings file; empty:
    // the folder of the running executable.
    std::filesystem::path launchFolder;
};

enum class tStartupResult {
    started,
    anotherCopyRunning, // refused with its message; nothing was touched
    dataFolderUnusable, // the data folder's lock file could not be made: refused, naming the
                        // folder and the reason; nothing was touched
    importFailed,       // the settings file to import could not be imported (reported)
};

// Why a quit cannot finish now.
enum class tCloseResult {
    closed,
    printInProgress,   // a print job is being written: quit again once it is complete
    captureInProgress, // a poll is taking a capture (an alert of it may be up): quit again once it
                       // has stopped, which it does at its next file
};

class TPhotoStation {
public:
    TPhotoStation();
    ~TPhotoStation();
    TPhotoStation(const TPhotoStation&) = delete;
    TPhotoStation& operator=(const TPhotoStation&) = delete;

    // The whole start: single copy, import, InitializeApplication, then the services.
    tStartupResult Start(const tStartupOptions& options, MCommandPoster& poster);
    // The start-up sequence proper (command 1314 runs it again): folder tree, settings, folder
    // validation, save, the commands 1311, 1312, 1313, [1351], [1203], the cache-file handler
    // and the log header.
    void InitializeApplication(MCommandPoster& poster, bool skipFolderValidation = false);
    // Command 1314: the start-up sequence on the running station. The settings in memory are
    // saved first, since the sequence reads the stored ones over them.
    void RunStartupAgain(MCommandPoster& poster);

    bool DoIdle(IdlePhase phase) { return fIdle.DoIdle(phase); }
    TStationShell& Shell() { return fShell; }
    TApplicationIdle& Idle() { return fIdle; }

    // The quit's first step, however the quit came: no capture is taken from here on, so that
    // one landing during the quit stays in the hot folder for the next start.
    void StopTakingCaptures() { fShell.StopTakingCaptures(); }
    // The shutdown: captures stop first; refused while a print job is being written or a poll is
    // taking a capture (the quit is tried again); otherwise the sitting's windows close, the cache-file handler goes, the miscellaneous folder's scratch files are deleted,
    // the settings saved, the input handler destroyed, the installed services taken back and the lock released.
    tCloseResult Close();
    bool IsRunning() const { return fRunning; }
    // What a refused start said (another copy, an unusable data folder); empty otherwise.
    const std::string& Refusal() const { return fRefusal; }

private:
    // The process ends by exit() while this station runs, not through its quit (the window
    // system's connection broke and Qt exits): the settings are saved and the lock released, as
    // far as a quit goes without its windows.
    friend void saveStationOnAbruptExit();
    void SaveOnAbruptExit();
    void installServices();
    void uninstallServices();
    // Takes the floating-window handler back from the application, when it is this station's.
    void dropFloatWindowHandler();

    CSingleCopyLock fLock;
    TStationShell fShell;
    TApplicationIdle fIdle{fShell};
    MInputHandlerShell* fPreviousShell = nullptr;
    bool fServicesInstalled = false;
    // The places of the floating windows, made once the settings are read.
    std::unique_ptr<TFloatWindowHandler> fFloatWindows;
    TFloatWindowHandler* fPreviousFloatWindows = nullptr;
    bool fRunning = false;
    std::filesystem::path fLaunchFolder;
    std::string fRefusal;
};

// The quit signal's first step: the running station, if any, takes no more captures.
void stopTakingCapturesForQuit();

// The default folder at launch, where command 1352 looks for an older settings file: the folder
// of the running executable, taken from its own path, never from the folder the program was
// started in (or the one the start-up options name).
extern SInt16 gPackAppvRefNum;
extern SInt32 gPackAppDirID;

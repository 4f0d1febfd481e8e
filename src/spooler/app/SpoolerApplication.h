#pragma once
// Vorn-Processor on a display: the application object over a started spool session. Its event
// loop drives the job loop in its idle time (the worker pass of the headless run, JobWorker.h):
// a pass at every idle while a job's steps follow one another, a short rest between jobs. Its
// menu commands are the spooler's (SpoolerCommands.h), enabled by their rule at each menu set-up;
// the job loop is made by command 1101, posted at the start.
//
// Headless as a model: the windows are reached through MSpoolerWindows, installed by the
// program's wiring; tests drive it with RunUntilIdle.

#include "spooler/app/SpoolerCommands.h"
#include "spooler/app/SpoolerJobLoop.h"
#include "spooler/app/SpoolerStartup.h"

#include "platform/framework/Application.h"

#include <functional>
#include <memory>

class TSpoolerApplication : public TApplication {
public:
    struct tHooks {
        MSpoolerWindows* windows = nullptr;
        // Shift held at the start: the loop starts paused ("Special Startup…").
        bool shiftHeldAtStart = false;
        // Asked at each idle: a stop asked from outside (a signal) ends the program as a quit does.
        std::function<bool()> stopRequested;
        // The question before a folder is emptied; the alert when not given.
        tEmptyFolderQuestion askToEmpty;
    };

    TSpoolerApplication(const tSpoolerSession& session, tHooks hooks);
    ~TSpoolerApplication() override;

    // The special start-up check, then command 1101 posted.
    void DoInitialState() override;
    // The spooler's commands; quit (36) only as the enabling rule allows.
    void DoMenuCommand(CommandNumber command) override;
    void DoSetupMenus() override;
    // One pass of the job worker; the next idle comes after the worker's rest.
    bool DoIdle(IdlePhase phase) override;

    // The operator's quit from a window (close box, Exit): refused with the busy message while
    // the loop runs and has work, as the quit of another program is; else the loop is paused and
    // the program ends. Answers whether it ends.
    bool RequestQuit();

    TSpoolerCommands& Commands() { return fCommands; }
    const tSpoolerSession& Session() const { return fSession; }
    // The job loop once command 1101 made it; null before.
    CSpoolerJobLoop* JobLoop() { return fJobLoop.get(); }

private:
    void planNextPass();

    const tSpoolerSession& fSession;
    tHooks fHooks;
    std::unique_ptr<CSpoolerJobLoop> fJobLoop;
    TSpoolerCommands fCommands;
};

// The commands the spooler's menus and window send, in menu order.
inline constexpr long kSpoolerMenuCommands[] = {
    kCmdSpoolerAbout,   kCmdSpoolerSettings,   kCmdStartPause,       kCmdEmptyJobs, kCmdEmptyUnknownJobs,
    kCmdEmptyImages,    kCmdEmptyFinishedJobs, kCmdEmptyGroupPhotos, kCmdEmptyAll,  kCmdExportSettings,
    kCmdImportSettings, kCmdPrintCounts,       kCmdSpoolerQuit,
};

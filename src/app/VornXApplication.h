#pragma once
// The photo station's application object: the framework's application with the station's
// start-up, shutdown and idle pass (TPhotoStation) and its command dispatch (TStationCommands).
// Its first event starts the station, whose first commands are posted to it and run in order
// after that event; the idle pass runs at the frequency the current input handler asks for, or
// more often while the print queue runs.

#include "app/CommandDispatch.h"
#include "app/PhotoStation.h"
#include "platform/framework/Application.h"
#include "platform/framework/Dependencies.h"

#include <filesystem>
#include <vector>

// How long a quit waits before it is tried again while a print job is being written or a
// capture taken.
inline constexpr unsigned long kQuitRetryDelay = 30;

class TVornXApplication : public TApplication, private MStationApplication, private MDependent_AC {
public:
    explicit TVornXApplication(tStartupOptions options);
    ~TVornXApplication() override;

    void DoInitialState() override;
    // The station's shutdown first: while a print job is being written or a poll takes a
    // capture the quit is posted again, to run once that is over, and the loop goes on.
    void Close() override;
    void DoMenuCommand(CommandNumber command) override;
    void DoSetupMenus() override;
    bool DoIdle(IdlePhase phase) override;

    // Files and folders the program was started with: once the station has started, they are
    // opened as files handed to the program by the desktop are (OpenOld).
    void OpenAfterStart(std::vector<std::filesystem::path> files) { fFilesToOpen = std::move(files); }
    // Commands chosen after that, one a posted command, each as the operator chooses its menu
    // item from the front window's menus; the log tells whether it was chosen and which window
    // was then in front.
    void ChooseAfterStart(std::vector<long> commands) { fCommandsToChoose = std::move(commands); }

    TPhotoStation& Station() { return fStation; }
    TStationCommands& Commands() { return fCommands; }
    // What the start made of it; started until DoInitialState has run.
    tStartupResult StartupResult() const { return fStartupResult; }
    // The program's exit status: 0, or 1 when the station did not start.
    int ExitStatus() const { return fStartupResult == tStartupResult::started ? 0 : 1; }

private:
    class CPoster;

    // MStationApplication
    void QuitNow() override;
    void RunStartupAgain() override;
    void PassToFramework(CommandNumber command) override;
    TEventHandler& Handler() override { return *this; }

    // MDependent_AC: the print queue started or stopped.
    void DoUpdate(long change, MDependable_AC* changedObject, void* object) override;

    // The application idles at the frequency the input handler gave the station's shell, as it
    // stands outside a poll of the running sitting, and at least as often as a running print
    // queue asks: a review of a folder asks for no idle of its own.
    void followIdleFrequency();

    tStartupOptions fOptions;
    TPhotoStation fStation;
    TStationCommands fCommands{*this};
    std::unique_ptr<CPoster> fPoster;
    tStartupResult fStartupResult = tStartupResult::started;
    std::vector<std::filesystem::path> fFilesToOpen;
    std::vector<long> fCommandsToChoose;
};

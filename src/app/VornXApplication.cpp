#include "app/VornXApplication.h"

#include "platform/framework/MenuBar.h"
#include "platform/framework/PostedCommands.h"
#include "settings/SettingsExchange.h"

#include <utility>

// The station's first commands go through the application's own queue.
class TVornXApplication::CPoster : public MCommandPoster {
public:
    explicit CPoster(TApplication& application) : fApplication(application) {}
    void PostMenuCommand(long command, long delay) override {
        auto posted = std::make_unique<TPostMenuCommand>(command, static_cast<unsigned long>(delay));
        posted->SetContext(&fApplication);
        fApplication.PostCommand(std::move(posted));
    }

private:
    TApplication& fApplication;
};

TVornXApplication::TVornXApplication(tStartupOptions options)
    : fOptions(std::move(options)), fPoster(std::make_unique<CPoster>(*this)) {}

TVornXApplication::~TVornXApplication() {
    gSettingsImportQuitHook.install(nullptr);
    // The station shuts itself down, if the loop ended without a quit.
    fStation.Close();
}

void TVornXApplication::DoInitialState() {
    // An import's "Quit Now" ends the program without another question.
    gSettingsImportQuitHook.install([this] { fPoster->PostMenuCommand(cForceQuit, 0); });
    LoadMenuBar();
    fStartupResult = fStation.Start(fOptions, *fPoster);
    if (fStartupResult != tStartupResult::started)
        TApplication::Close();
}

void TVornXApplication::Close() {
    if (fStation.IsRunning() && fStation.Close() == tCloseResult::printInProgress) {
        fPoster->PostMenuCommand(cForceQuit, kQuitRetryDelay);
        return;
    }
    TApplication::Close();
}

void TVornXApplication::DoMenuCommand(CommandNumber command) {
    fCommands.DoMenuCommand(command);
    followIdleFrequency();
}

void TVornXApplication::DoSetupMenus() {
    TApplication::DoSetupMenus();
    fCommands.DoSetupMenus();
}

bool TVornXApplication::DoIdle(IdlePhase phase) {
    const bool freed = fStation.DoIdle(phase);
    followIdleFrequency();
    return freed;
}

void TVornXApplication::QuitNow() { TApplication::DoMenuCommand(cQuit); }

void TVornXApplication::RunStartupAgain() { fStation.InitializeApplication(*fPoster); }

void TVornXApplication::PassToFramework(CommandNumber command) { TApplication::DoMenuCommand(command); }

void TVornXApplication::followIdleFrequency() {
    const UInt32 wanted = static_cast<UInt32>(fStation.Shell().IdleFrequency());
    if (GetIdleFreq() != wanted)
        SetIdleFreq(wanted);
}

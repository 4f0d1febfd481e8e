#include "app/VornXApplication.h"

#include "app/ReviewEntries.h"
#include "platform/framework/MenuBar.h"
#include "platform/framework/PostedCommands.h"
#include "platform/framework/Views.h"
#include "platform/toolbox/FourCharCode.h"
#include "printing/queue/PrintQueue.h"
#include "settings/SettingsExchange.h"
#include "utilities/operator/LogFile.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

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

namespace {

// Opens the files after the station's own first commands, which make the main window and the
// input handler they need.
class COpenFilesCommand : public TCommand {
public:
    explicit COpenFilesCommand(std::vector<std::filesystem::path> files)
        : TCommand(cNoCommand), fFiles(std::move(files)) {}
    void DoIt() override { (void)OpenOld(fFiles); }

private:
    std::vector<std::filesystem::path> fFiles;
};

// A command of the start's --choose, chosen as its menu item is: only when the front window's
// menus enable it.
class CChooseCommand : public TCommand {
public:
    CChooseCommand(TApplication& application, long command)
        : TCommand(cNoCommand), fApplication(application), fCommand(command) {}
    void DoIt() override {
        const bool chosen = fApplication.MenuChoice(fCommand);
        // The front window the operator sees: a window closed keeps its place in the list, hidden.
        const std::vector<TWindow*> windows = windowsFrontToBack();
        const auto shown = std::find_if(windows.begin(), windows.end(), [](TWindow* w) { return w->IsShown(); });
        const TWindow* front = shown != windows.end() ? *shown : nullptr;
        const std::string line = "The start's choice of command " + std::to_string(fCommand) +
                                 (chosen ? " was made" : " was dimmed and not made") + "; the front window is '" +
                                 fourCCToString(front ? front->GetIdentifier() : 0) + "'.";
        writeToLogFile(line.c_str());
    }

private:
    TApplication& fApplication;
    long fCommand;
};

} // namespace

TVornXApplication::TVornXApplication(tStartupOptions options)
    : fOptions(std::move(options)), fPoster(std::make_unique<CPoster>(*this)) {
    getPrintQueue().AddDependent(this);
}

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
    if (fStartupResult != tStartupResult::started) {
        TApplication::Close();
        return;
    }
    if (!fFilesToOpen.empty())
        PostCommand(std::make_unique<COpenFilesCommand>(std::move(fFilesToOpen)));
    for (long command : fCommandsToChoose)
        PostCommand(std::make_unique<CChooseCommand>(*this, command));
}

void TVornXApplication::Close() {
    if (fStation.IsRunning() && fStation.Close() != tCloseResult::closed) {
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

void TVornXApplication::RunStartupAgain() { fStation.RunStartupAgain(*fPoster); }

void TVornXApplication::PassToFramework(CommandNumber command) { TApplication::DoMenuCommand(command); }

void TVornXApplication::followIdleFrequency() {
    // A poll stops the idle only while it scans; an idle pass or a command inside it (a message's
    // own loop) must not keep that, or no pass would look at the hot folder again.
    if (fStation.Idle().IsPolling())
        return;
    const UInt32 wanted =
        static_cast<UInt32>(std::min(fStation.Shell().IdleFrequency(), getPrintQueue().IdleTicksWanted()));
    if (GetIdleFreq() != wanted)
        SetIdleFreq(wanted);
}

void TVornXApplication::DoUpdate(long change, MDependable_AC*, void*) {
    if (change == kPrintQueueChanged)
        followIdleFrequency();
}

#include "app/QuitSignals.h"

#include "app/CommandDispatch.h"
#include "app/PhotoStation.h"
#include "platform/framework/PostedCommands.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int gSignalPipeWrite = -1;

extern "C" void noteQuitSignal(int) {
    if (gSignalPipeWrite >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = write(gSignalPipeWrite, &byte, 1);
    }
}

} // namespace

constinit vorn::Installed<void (*)()> gQuitSignalEndsPoses;

struct CQuitOnSignals::tState {
    int pipe[2] = {-1, -1};
    struct sigaction previousInterrupt {};
    struct sigaction previousTerminate {};
    struct sigaction previousBrokenPipe {};
    std::unique_ptr<QSocketNotifier> notifier;
};

CQuitOnSignals::CQuitOnSignals() : fState(std::make_unique<tState>()) {
    if (gSignalPipeWrite >= 0 || pipe2(fState->pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        fState->pipe[0] = fState->pipe[1] = -1;
        return;
    }
    gSignalPipeWrite = fState->pipe[1];
    const int readEnd = fState->pipe[0];
    fState->notifier = std::make_unique<QSocketNotifier>(readEnd, QSocketNotifier::Read);
    QObject::connect(fState->notifier.get(), &QSocketNotifier::activated, [readEnd] {
        char bytes[16];
        while (read(readEnd, bytes, sizeof bytes) > 0) {
        }
        // First of all: a capture that lands from now on stays in the hot folder.
        stopTakingCapturesForQuit();
        postMenuCommand(cForceQuit);
        if (void (*endPoses)() = gQuitSignalEndsPoses.get())
            endPoses();
    });
    struct sigaction action {};
    action.sa_handler = noteQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &fState->previousInterrupt);
    sigaction(SIGTERM, &action, &fState->previousTerminate);
    // A peer that went away (the display's server, a companion's socket) is an error of the
    // write, which its owner handles; left to its default the signal ended the program unsaved.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &fState->previousBrokenPipe);
}

CQuitOnSignals::~CQuitOnSignals() {
    if (!IsInstalled())
        return;
    sigaction(SIGINT, &fState->previousInterrupt, nullptr);
    sigaction(SIGTERM, &fState->previousTerminate, nullptr);
    sigaction(SIGPIPE, &fState->previousBrokenPipe, nullptr);
    fState->notifier.reset();
    gSignalPipeWrite = -1;
    close(fState->pipe[0]);
    close(fState->pipe[1]);
}

bool CQuitOnSignals::IsInstalled() const { return fState->pipe[0] >= 0; }

#pragma once
// SIGINT and SIGTERM end the photo station the way a quit does: the signal only notes itself
// (a byte into a pipe), and the event loop stops the station taking captures and posts the quit
// that needs no answer, so the settings are saved and a print being written is completed before
// the program ends.

#include "platform/toolbox/Installed.h"

#include <memory>

// What a quit signal does to the windows before the quit is posted: a modal window would keep
// the queue from running it (the windows end their poses). Nothing headless.
extern vorn::Installed<void (*)()> gQuitSignalEndsPoses;

class CQuitOnSignals {
public:
    // Installs the handlers of both signals; the ones before come back when this goes.
    CQuitOnSignals();
    ~CQuitOnSignals();
    CQuitOnSignals(const CQuitOnSignals&) = delete;
    CQuitOnSignals& operator=(const CQuitOnSignals&) = delete;

    // Whether the handlers are in place (a pipe could be made).
    bool IsInstalled() const;

private:
    struct tState;
    std::unique_ptr<tState> fState;
};

#pragma once
// How a job left the job loop, for the log and the window.

#include "platform/toolbox/MacTypes.h"

#include <filesystem>
#include <string>

enum class tJobOutcomeKind {
    printed,   // output complete; the job was filed or deleted
    cancelled, // cleared or paused by the operator; nothing output
    bad,       // could not be read, drawn or output; filed in the unknown-jobs folder
    refiled,   // found printed by an earlier run; filed without output
};

struct tJobOutcome {
    std::filesystem::path job;
    tJobOutcomeKind kind = tJobOutcomeKind::printed;
    short code = 0;
    std::string reason;
    UInt32 elapsedTicks = 0;
};

// Receives one outcome per job that leaves the loop (the print log writes the printed ones).
class MJobOutcomeLog {
public:
    virtual ~MJobOutcomeLog() = default;
    virtual void JobEnded(const tJobOutcome& outcome) = 0;
};

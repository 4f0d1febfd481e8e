#pragma once
// How a job left the job loop, for the logs and the window.

#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"
#include "printing/records/JobInfo.h"

#include <filesystem>
#include <string>
#include <vector>

enum class tJobOutcomeKind {
    printed,   // output complete; the job was filed or deleted
    cancelled, // cleared or paused by the operator; nothing output
    bad,       // could not be read, drawn or output; filed in the unknown-jobs folder
    refiled,   // found printed by an earlier run; filed without output
    held,      // its output's fate after a crash is unknown; left in "All Files" for the operator
};

// What the job's header said, for the print log; all empty when the job could not be read.
struct tJobOutcomeDetails {
    bool read = false;
    SInt16 printerType = 0;
    SInt16 canvasNumber = 0;
    SInt16 quantity = 0;
    Str31 canvasName;
    Str31 packageName;
    tJobInfo jobInfo;
};

struct tJobOutcome {
    std::filesystem::path job;
    tJobOutcomeKind kind = tJobOutcomeKind::printed;
    short code = 0;
    std::string reason;
    UInt32 elapsedTicks = 0;
    tJobOutcomeDetails details;
    // A refiled job whose output an earlier run made but did not get to log.
    bool outputNotYetLogged = false;
};

// Receives one outcome per job that leaves the loop.
class MJobOutcomeLog {
public:
    virtual ~MJobOutcomeLog() = default;
    virtual void JobEnded(const tJobOutcome& outcome) = 0;
};

// Hands each outcome to several logs in turn (the processor log and the print log).
class CJobOutcomeLogs : public MJobOutcomeLog {
public:
    explicit CJobOutcomeLogs(std::vector<MJobOutcomeLog*> logs) : fLogs(std::move(logs)) {}
    void JobEnded(const tJobOutcome& outcome) override {
        for (MJobOutcomeLog* log : fLogs)
            log->JobEnded(outcome);
    }

private:
    std::vector<MJobOutcomeLog*> fLogs;
};

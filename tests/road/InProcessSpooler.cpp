/*
 * Runs the spooler's job loop inside the calling process. Open() must succeed before
 * PrintWaitingJobs() has a session to work on; without one the pass comes back with zero counts.
 */
#include "InProcessSpooler.h"

#include "printing/counts/PrintCounts.h"
#include "sittings/PerImageRecordFiles.h"
#include "spooler/app/SpoolerStartup.h"

struct CInProcessSpooler::tSession {
    tSpoolerSession spooler;
};

CInProcessSpooler::CInProcessSpooler() = default;
// Defaulted here, where tSession is complete, because unique_ptr needs the whole type to delete
// it.
CInProcessSpooler::~CInProcessSpooler() = default;

bool CInProcessSpooler::Open(const std::filesystem::path& spoolFolder) {
    fSession = std::make_unique<tSession>();
    if (openSpoolFolder(spoolFolder, fSession->spooler) == tStartupResult::ready)
        return true;
    // Copied out first, since the reset destroys the session that holds the text.
    fProblem = fSession->spooler.problem;
    fSession.reset();
    return false;
}

tSpoolerPass CInProcessSpooler::PrintWaitingJobs() {
    if (!fSession)
        return {};
    const tCountingProgram counting = setCountingProgram(tCountingProgram::spooler);
    const PerImageRecordPolicy records = setPerImageRecordPolicy(PerImageRecordPolicy::spooler);
    // Bounded: a loop that never settles fails the test instead of hanging it.
    const tOnceRunResult run = runJobsOnce(fSession->spooler, 100000);
    setPerImageRecordPolicy(records);
    setCountingProgram(counting);
    return {run.printed, run.bad, run.trouble};
}

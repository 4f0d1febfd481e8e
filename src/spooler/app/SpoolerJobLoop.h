#pragma once
// The job loop of one run, with its page drawing, its output by printer type and its logs (the
// processor log and the "Print Log File"): what both the headless run and the windowed
// application step. The loop starts active; the windowed application pauses it at once when
// it is not to start by itself.

#include "spooler/app/SpoolerStartup.h"
#include "spooler/loop/DispatchingOutput.h"
#include "spooler/loop/JobTaskManager.h"
#include "spooler/loop/PrintLogFile.h"
#include "spooler/view/SpoolerPrintView.h"

class CSpoolerJobLoop {
public:
    explicit CSpoolerJobLoop(const tSpoolerSession& session);
    CSpoolerJobLoop(const CSpoolerJobLoop&) = delete;
    CSpoolerJobLoop& operator=(const CSpoolerJobLoop&) = delete;

    TPrintJobTaskManager& Manager() { return fManager; }
    const TProcessorOutcomeLog& ProcessorLog() const { return fProcessorLog; }

private:
    TSpoolerPrintView fDrawer;
    TDispatchingOutput fOutput;
    TProcessorOutcomeLog fProcessorLog;
    TPrintLogFile fPrintLog;
    CJobOutcomeLogs fLog{{&fProcessorLog, &fPrintLog}};
    TPrintJobTaskManager fManager;
};

#pragma once
// The page drawing of the job loop: the page offscreen at the job's printer resolution, and one
// layout object of the job drawn into it per step through the object's own print drawing. The
// print view the objects consult while drawing (crop, rotation, sub-job) is the caller's.

#include "imaging/OwnedOffscreen.h"
#include "spooler/loop/SpoolerLoopInterfaces.h"

class TPrintView;

class TLayoutPageDrawer : public MSpoolerPageDrawer {
public:
    explicit TLayoutPageDrawer(TPrintView& view) : fView(view) {}

    short CreatePage(const tSpoolerJob& job) override;
    // Sub-jobs are drawn by the spooler's own print view; this drawer refuses them, so that
    // such a job is filed as bad rather than printed without its sub-job.
    short DrawSubJob(const tSpoolerJob& job) override;
    short DrawNextObject() override;
    GWorldPtr Page() override { return fPage.get(); }
    void ResetJob() override;

private:
    TPrintView& fView;
    const tJobObjectList* fObjects = nullptr;
    vorn::tOwnedOffscreen fPage;
    short fResolution = 0;
    size_t fNextObject = 0;
};

// The page rectangle at printer resolution: resolution × page inches, each truncated to 16 bits.
Rect jobPageRect(const tJobFileHeader& header);

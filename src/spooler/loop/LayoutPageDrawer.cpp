/*
 * Draws a job's page into a 32-bit offscreen, one object per call. CreatePage has to succeed
 * first: it sets the page, the object list and the position that DrawNextObject then moves along.
 * ResetJob drops all three, and DrawNextObject answers kJobReadError until a new page exists.
 */
#include "spooler/loop/LayoutPageDrawer.h"

#include "imaging/Offscreen.h"
#include "layout/objects/LayoutObject.h"
#include "platform/toolbox/FourCharCode.h"

namespace {

// A node with no objects of its own draws nothing and is passed over.
bool isEmptyNode(const tJobObject& entry) {
    return entry.object && entry.object->GetTypeCode() == fourCC("node") && entry.nodeObjects.empty();
}

} // namespace

Rect jobPageRect(const tJobFileHeader& header) {
    Rect page{};
    // The fraction is cut off, not rounded: 150 per inch times 4.25 inches is 637.5 and gives 637.
    page.right = SInt16(float(header.resolution) * header.inchWidth);
    page.bottom = SInt16(float(header.resolution) * header.inchHeight);
    return page;
}

short TLayoutPageDrawer::CreatePage(const tSpoolerJob& job) {
    ResetJob();
    const Rect page = jobPageRect(job.file.header);
    if (page.right <= 0 || page.bottom <= 0)
        return kPageNotCreated;
    fPage.reset(myNewGWorld(&page, 32));
    if (!fPage || !protectAndLockGworld(fPage.get())) {
        fPage.reset();
        return kPageNotCreated;
    }
    // Only a pointer is kept, so the job must outlive the drawing, until ResetJob.
    fObjects = &job.file.objects;
    fResolution = job.file.header.resolution;
    fNextObject = 0;
    return kJobStepOK;
}

short TLayoutPageDrawer::DrawSubJob(const tSpoolerJob&) { return kObjectFailed; }

short TLayoutPageDrawer::DrawNextObject() {
    if (!fObjects || !fPage)
        return kJobReadError;
    while (fNextObject < fObjects->size() && isEmptyNode((*fObjects)[fNextObject]))
        ++fNextObject;
    if (fNextObject >= fObjects->size())
        return kAllObjectsDrawn;
    const tJobObject& entry = (*fObjects)[fNextObject++];
    if (!entry.object || !entry.object->Draw4Printing(fPage.get(), fResolution, &fView))
        return kObjectFailed;
    // The last object reports the end at once, saving a step. If only empty nodes follow it, this
    // returns kJobStepOK and the next call skips them and reports the end.
    return fNextObject < fObjects->size() ? kJobStepOK : kAllObjectsDrawn;
}

void TLayoutPageDrawer::ResetJob() {
    fPage.reset();
    fObjects = nullptr;
    fNextObject = 0;
}

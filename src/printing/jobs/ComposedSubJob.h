#pragma once
// The drag-and-drop page of the review window's composed-page modes (5 and 6): a job of the
// canvas printed there carries the page's objects as its sub-job, which the spooler draws first
// and places into the canvas's image slots. The page makes itself known here while it shows in
// those modes; without it a job goes out with no sub-job.

#include "layout/drawing/PicturePlacement.h"
#include "printing/jobs/JobFileWriter.h"
#include "platform/toolbox/Installed.h"

#include <functional>
#include <memory>

// One sub-job ready to be written: the block and the objects, kept alive (with whatever page
// they belong to) until the job is written.
struct tComposedSubJob {
    virtual ~tComposedSubJob() = default;
    // The page the objects draw, at `resolution`, for the caller: what the station's own prints
    // of the canvas (preview, file, direct output) place into its slots where the spooler
    // places the sub-job it draws. Null when it cannot be drawn here.
    virtual GWorldPtr Render(short resolution) {
        (void)resolution;
        return nullptr;
    }
    tJobSubJob block;
    tJobSubJobObjects objects;
};

// How a job's sub-job goes into the job's slots: turned to a slot's orientation by the header's
// match and turn, filled (cropped at the header's final place) by the block's resize mode 1,
// else fitted.
tFinishedPicturePlacement subJobPlacement(const tJobFileHeader& header, const tJobSubJob& block);

class MComposedSubJobSource {
public:
    virtual ~MComposedSubJobSource() = default;
    // The sub-job of a job printed from `imageNumber`: its objects start from that image for
    // the prints of many images, from none under fill mode 1 (each slot its own image), else
    // from the print view's next chroma-key image (asked only then). Null when the page has
    // nothing to write.
    virtual std::unique_ptr<tComposedSubJob> SubJob(long imageNumber, const std::function<long()>& nextChromaKeyImage) = 0;
};

// The page of the review window in modes 5 and 6 (borrowed); none while it shows in no such mode.
extern vorn::Installed<MComposedSubJobSource*> gComposedSubJobSource;
// The multi-image chroma-key order window while it is open (borrowed): every job then takes the
// chroma-key template chosen there for the image it prints, as a sub-job made in mode 6, before
// any page of the review window.
extern vorn::Installed<MComposedSubJobSource*> gKeyTemplateSubJobSource;

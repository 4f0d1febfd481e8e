#pragma once
// The composed page of a canvas print (review modes 5 and 6): which page a job takes its
// sub-job from, and the same page placed into the slots when the station renders the canvas
// itself (preview, print to file, direct output), so that those show what the spooler prints.

#include "layout/drawing/SlotPictureSource.h"
#include "platform/toolbox/MacTypes.h"
#include "printing/jobs/ComposedSubJob.h"

#include <memory>

class TPrintView;
struct tNewCanvasSizesVersion14;

// The composed page a job takes its sub-job from, and whether the job is one of a composed
// page: with the chroma-key order window open, the template it gives the image, for a page of
// the one image chosen (`fillMode` 1); with the review window open, its page while it shows
// mode 5 or 6; without it, the page the print came with (`dropPage`, may be null) when the
// preview settings' mode is 5 or 6.
//
// A page of the marked or of all images shows several images, and a job composes one page: the
// order window's template of one image would stand in every slot. Such a page takes its images
// as it does without the order window.
struct tComposedChoice {
    // The mode the job is made in: the open review window's, the preview settings' for a page
    // composed without it, else 0.
    short reviewMode = 0;
    bool composed = false;
    MComposedSubJobSource* source = nullptr;
    // The source is the order window's templates.
    bool keyTemplates = false;
};
tComposedChoice composedChoice(MComposedSubJobSource* dropPage, SInt16 fillMode);

// The composed page's sub-job of a job from `imageNumber`; null without a source or a page.
std::unique_ptr<tComposedSubJob> composedSubJob(MComposedSubJobSource* source, TPrintView& view, short imageNumber);

// For the length of one rendering of a canvas by the station: the slots show the sub-job's page,
// drawn at the page's resolution and placed by the rule the spooler takes from the job it
// would write (its header's turn and crop, the block's resize mode). Nothing is installed
// without a sub-job that draws itself.
class CComposedPageSlots : public MComposedPagePicture {
public:
    CComposedPageSlots(std::unique_ptr<tComposedSubJob> subJob, const tNewCanvasSizesVersion14& canvas,
                       SInt16 printerType, short reviewMode);
    ~CComposedPageSlots() override;
    CComposedPageSlots(const CComposedPageSlots&) = delete;
    CComposedPageSlots& operator=(const CComposedPageSlots&) = delete;

    GWorldPtr RenderComposedPage(short resolution) override;
    tFinishedPicturePlacement ComposedPlacement() override { return fPlacement; }

private:
    std::unique_ptr<tComposedSubJob> fSubJob;
    tFinishedPicturePlacement fPlacement;
    bool fInstalled = false;
    MComposedPagePicture* fBefore = nullptr;
};

// For the length of one rendering of a canvas by the station: the order window's templates out
// of the slots when the job would not take them (`setAside`), so that the slots show the images
// the spooler prints.
class CKeyTemplatesAside {
public:
    explicit CKeyTemplatesAside(bool setAside);
    ~CKeyTemplatesAside();
    CKeyTemplatesAside(const CKeyTemplatesAside&) = delete;
    CKeyTemplatesAside& operator=(const CKeyTemplatesAside&) = delete;

private:
    bool fAside = false;
    MKeyTemplatePictures* fBefore = nullptr;
};

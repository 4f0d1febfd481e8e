#include "printing/handlers/ComposedPageChoice.h"

#include "preferences/general/PreviewWindowSettings.h"
#include "printing/host/PrintRequestHost.h"
#include "printing/jobs/JobHeaderValues.h"
#include "printing/view/PrintView.h"
#include "settings/CanvasModel.h"
#include "settings/ReviewWindowModes.h"

tComposedChoice composedChoice(MComposedSubJobSource* dropPage, SInt16 fillMode) {
    MPrintRequestHost& host = printRequestHost();
    tComposedChoice choice;
    MComposedSubJobSource* keyTemplates = gKeyTemplateSubJobSource.get();
    if (keyTemplates && fillMode == kFillChosenImage) {
        choice.reviewMode = kChromaKeyTemplateReviewMode;
        choice.composed = true;
        choice.source = keyTemplates;
        choice.keyTemplates = true;
        return choice;
    }
    if (host.IsReviewWindowOpen()) {
        choice.reviewMode = host.ReviewWindowMode();
        choice.composed = isComposedPageReviewMode(choice.reviewMode);
        choice.source = gComposedSubJobSource.get();
    } else if (dropPage && isComposedPageReviewMode(getMyPreviewPrefs()->previewMode)) {
        // A slot of a composed page names image 1 and copies nothing: without a page to draw
        // it from, the job would print nothing there. The job says it was made in that mode:
        // the spooler places a sub-job only into the slots of such a job.
        choice.reviewMode = getMyPreviewPrefs()->previewMode;
        choice.composed = true;
        choice.source = dropPage;
    }
    return choice;
}

std::unique_ptr<tComposedSubJob> composedSubJob(MComposedSubJobSource* source, TPrintView& view, short imageNumber) {
    if (!source)
        return nullptr;
    return source->SubJob(imageNumber, [&view]() -> long { return view.GetNextCKImageFile(); });
}

CComposedPageSlots::CComposedPageSlots(std::unique_ptr<tComposedSubJob> subJob, const tNewCanvasSizesVersion14& canvas,
                                       SInt16 printerType, short reviewMode)
    : fSubJob(std::move(subJob)) {
    if (!fSubJob)
        return;
    tJobHeaderInputs inputs;
    inputs.canvas = &canvas;
    inputs.printerType = printerType;
    inputs.reviewMode = reviewMode;
    fPlacement = subJobPlacement(makeJobHeader(inputs), fSubJob->block);
    fBefore = gComposedPagePicture.install(this);
    fInstalled = true;
}

CComposedPageSlots::~CComposedPageSlots() {
    if (fInstalled)
        gComposedPagePicture.install(fBefore);
}

GWorldPtr CComposedPageSlots::RenderComposedPage(short resolution) {
    // The page's own slots show their own images while it draws.
    MComposedPagePicture* installed = gComposedPagePicture.install(nullptr);
    GWorldPtr page = fSubJob->Render(resolution);
    gComposedPagePicture.install(installed);
    return page;
}

CKeyTemplatesAside::CKeyTemplatesAside(bool setAside) : fAside(setAside && gKeyTemplatePictures.get()) {
    if (fAside)
        fBefore = gKeyTemplatePictures.install(nullptr);
}

CKeyTemplatesAside::~CKeyTemplatesAside() {
    if (fAside)
        gKeyTemplatePictures.install(fBefore);
}

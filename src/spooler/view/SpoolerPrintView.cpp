/*
 * Renders a spooler job in steps into a page offscreen that the view owns. CreatePage attaches the
 * job and makes the page, DrawSubJob fills a separate picture, and DrawNextObject then draws the
 * layout objects one call at a time until it answers that all are drawn. The position is kept in
 * fNextObject between calls, so the caller can do other work in between. A failing step leaves its
 * reason through fail and answers with its own step code. The two static resize functions need no
 * job and work on the offscreen they are given.
 */
#include "spooler/view/SpoolerPrintView.h"

#include "imaging/CropGeometry.h"
#include "imaging/Offscreen.h"
#include "imaging/Resampling.h"
#include "layout/objects/LayoutObject.h"
#include "platform/codecs/ImageLimits.h"
#include "platform/toolbox/FourCharCode.h"
#include "spooler/drawing/SpoolerImageJobSettings.h"
#include "spooler/drawing/SpoolerImageKeying.h"
#include "spooler/drawing/SpoolerObjectDrawing.h"
#include "spooler/view/PrinterColorSettings.h"
#include "utilities/operator/LogFile.h"
#include "utilities/operator/ProgressIndicator.h"

namespace {

constexpr short kFitKeepingProportions = 2;
constexpr short kCropToFill = 1;
constexpr short kResampleFilter = 2;

// A node with no objects of its own draws nothing and is passed over in the same step.
bool isEmptyNode(const tJobObject& entry) {
    return entry.object && entry.object->GetTypeCode() == fourCC("node") && entry.nodeObjects.empty();
}

// The kinds that change much of the page: the operator sees the page after each of them.
bool showsOnPage(const tJobObject& entry) {
    // An entry without an object gets kind 0, which matches none of the codes below.
    const OSType kind = entry.object ? entry.object->GetTypeCode() : 0;
    return kind == fourCC("node") || kind == fourCC("ovly") || kind == fourCC("imag") || kind == fourCC("fovl") ||
           kind == fourCC("grou");
}

Rect sizedRect(long width, long height) {
    Rect r;
    SetRect(r, 0, 0, SInt16(width), SInt16(height));
    return r;
}

Rect boundsOf(GWorldPtr world) {
    Rect r;
    GetPortBounds(world, &r);
    return r;
}

// The result is signed: a rectangle whose right lies before its left gives a negative width, which
// CropGWorldToNewSize refuses together with zero.
long widthOf(const Rect& r) { return long(r.right) - r.left; }
long heightOf(const Rect& r) { return long(r.bottom) - r.top; }

// A new protected page-sized offscreen of `size`, or null.
vorn::tOwnedOffscreen newOffscreen(const tPageSize& size) {
    const Rect bounds = sizedRect(size.width, size.height);
    vorn::tOwnedOffscreen world(myNewGWorld(&bounds, 32));
    // An offscreen that cannot be locked is released at once, so callers have a single failure to
    // test for, the null.
    if (world && !protectAndLockGworld(world.get()))
        world.reset();
    return world;
}

} // namespace

std::optional<tPageSize> jobPageSize(short resolution, float inchWidth, float inchHeight, std::string* reason) {
    // Products in single precision as the job was laid out, kept wide so that nothing wraps.
    const double width = double(float(resolution) * inchWidth);
    const double height = double(float(resolution) * inchHeight);
    // Answers nullopt itself, so that each refusal below is one return statement. The caller may
    // pass a null `reason` when it does not want the text.
    const auto say = [&](std::string text) {
        if (reason)
            *reason = std::move(text);
        return std::nullopt;
    };
    // Written as a negated comparison because NaN fails every comparison: it is refused here along
    // with zero, negative sizes and sides under one pixel.
    if (!(width >= 1.0) || !(height >= 1.0))
        return say("The page has no size (" + std::to_string(resolution) + " dpi, " + std::to_string(inchWidth) +
                   " x " + std::to_string(inchHeight) + " in)");
    // Two sides within the limit are not enough; imageSizeAllowed must accept the pair as well.
    if (width > vorn::kLargestImageSide || height > vorn::kLargestImageSide ||
        !vorn::imageSizeAllowed((long long)width, (long long)height))
        return say("The page of " + std::to_string((long long)width) + " x " + std::to_string((long long)height) +
                   " pixels is too large for an offscreen");
    // The fraction is cut off, not rounded: 300 dpi by 6.125 in is 1837.5 and gives 1837 pixels.
    return tPageSize{long(width), long(height)};
}

TSpoolerPrintView::TSpoolerPrintView(std::filesystem::path imagesFolder)
    : fJobImagesFolder(std::move(imagesFolder)), fDrawObject(spoolerDraw4Printing) {}

// Notes about left-out items gather outside the view. Those still waiting are thrown away first,
// so what is taken after the drawing belongs to this object, and it is kept even when the drawing
// failed. An entry without an object counts as failed and the drawing function is not called.
bool TSpoolerPrintView::drawObject(const tJobObject& entry, GWorldPtr target, short dpi) {
    (void)takeSpoolerLeftOut();
    const bool drawn = entry.object && fDrawObject(entry, target, dpi, *this);
    for (std::string& note : takeSpoolerLeftOut())
        fLeftOut.push_back(std::move(note));
    return drawn;
}

// Only the latest reason is kept; a later failure replaces it.
bool TSpoolerPrintView::fail(std::string reason) {
    fFailureReason = std::move(reason);
    writeToLogFile(fFailureReason.c_str());
    return false;
}

// ResetJob releases the old page before the new one is made, so the two are not held in memory
// together.
short TSpoolerPrintView::CreatePage(const tSpoolerJob& job) {
    ResetJob();
    SetJob(&job, fJobImagesFolder);
    return CreateOffscreens();
}

short TSpoolerPrintView::CreateOffscreens() {
    // The previous page's state goes before the first check. An early return therefore leaves no
    // page and fNextObject at 0, and DrawNextObject answers such a view with kJobReadError.
    fPageMattes.reset();
    fPage.reset();
    fNextObject = 0;
    fFailureReason.clear();
    fLeftOut.clear();
    if (!fJob) {
        fail("No job to draw");
        return kPageNotCreated;
    }
    // The count is limited before it is narrowed to short; objects past kMaxJobObjects are not
    // drawn.
    fObjectCount = short(std::min<size_t>(fJob->file.objects.size(), kMaxJobObjects));
    const tJobFileHeader& header = fJob->file.header;
    std::string reason;
    const std::optional<tPageSize> size = jobPageSize(header.resolution, header.inchWidth, header.inchHeight, &reason);
    if (!size) {
        fail(reason);
        return kPageNotCreated;
    }
    fPage = newOffscreen(*size);
    // With the alpha switch the page's mattes start clear, once, for the whole page.
    if (fPage && spoolerAlphaSwitch(*this)) {
        fPageMattes = newSpoolerMattes(fPage.get());
        // A page without its mattes is given up too, so the check below reports both failures.
        if (!fPageMattes)
            fPage.reset();
    }
    if (!fPage) {
        fail("Out of Memory Error! The page of " + std::to_string(size->width) + " x " + std::to_string(size->height) +
             " pixels could not be made");
        return kPageNotCreated;
    }
    // Set last, when the page is complete. Number 1 stands for objects[0].
    fNextObject = 1;
    return kJobStepOK;
}

// The picture is built in a local offscreen and moved to fSubJobOffscreen only at the end. A
// failed or paused run therefore leaves no half-drawn picture behind, and the next call begins
// again with the first object.
short TSpoolerPrintView::DrawSubJob(const tSpoolerJob& job) {
    fSubJobOffscreen.reset();
    std::string reason;
    // The inches are the sub-job's own but the resolution is that of the job's header, so the
    // picture has the same dots per inch as the page.
    const std::optional<tPageSize> size =
        jobPageSize(job.file.header.resolution, job.file.subJob.width, job.file.subJob.height, &reason);
    // Without its offscreen the sub-job cannot be placed: the slots would print nothing.
    vorn::tOwnedOffscreen subJob = size ? newOffscreen(*size) : nullptr;
    // The sub-job's keyed slots gather their mattes for the sub-job picture, not for the page.
    vorn::tOwnedOffscreen subJobMattes = subJob && spoolerAlphaSwitch(*this) ? newSpoolerMattes(subJob.get()) : nullptr;
    // Three failures meet here. An empty `size` means jobPageSize refused and `reason` says why;
    // with a size, it was the offscreen or its mattes that could not be made.
    if (!subJob || (spoolerAlphaSwitch(*this) && !subJobMattes)) {
        fail("The sub-job could not be made: " + (size ? std::string("out of memory") : reason));
        return kObjectFailed;
    }
    // Optional because only a job with the alpha switch has mattes. Once made, the target lives
    // until the function returns and so covers the whole loop.
    std::optional<CSpoolerMatteTarget> matteTarget;
    if (subJobMattes)
        matteTarget.emplace(subJobMattes.get());
    // Has to be false again on every way out, which is why the returns inside the loop clear it
    // first.
    fDrawingSubJob = true;
    for (const tJobObject& entry : job.file.subJobObjects) {
        if (!drawObject(entry, subJob.get(), job.file.header.resolution)) {
            fDrawingSubJob = false;
            fail("An object of the sub-job could not be drawn");
            return kObjectFailed;
        }
        // The operator paused the loop meanwhile: the job is taken up again later.
        if (getTMyProgressIndicator()->Continue(0)) {
            fDrawingSubJob = false;
            return kSubJobPaused;
        }
    }
    fDrawingSubJob = false;
    // Written once all objects are drawn. A failure here drops the picture, since it has not been
    // moved to the member yet.
    if (subJobMattes && !writeSpoolerMattes(subJobMattes.get(), subJob.get())) {
        fail("The mattes of the sub-job could not be written into its alpha");
        return kObjectFailed;
    }
    fSubJobOffscreen = std::move(subJob);
    return kJobStepOK;
}

// Draws at most one object per call and skips the empty nodes in front of it. With an image, an
// empty node and another image, the first call draws object 1; the second passes over 2, draws 3
// and already answers with the result of allObjectsDrawn, because 4 is past the count.
short TSpoolerPrintView::DrawNextObject() {
    if (!fJob || !fPage || fNextObject < 1)
        return kJobReadError;
    // Reached by a page without objects, where the count is 0 and the next number 1, and by calls
    // made after the last object.
    if (fNextObject > fObjectCount)
        return allObjectsDrawn();
    const tJobObjectList& objects = fJob->file.objects;
    // The number is checked against the count after each increment, before it is used as an index
    // again.
    while (isEmptyNode(objects[size_t(fNextObject - 1)])) {
        if (++fNextObject > fObjectCount)
            return allObjectsDrawn();
    }
    const tJobObject& entry = objects[size_t(fNextObject - 1)];
    std::optional<CSpoolerMatteTarget> matteTarget;
    if (fPageMattes)
        matteTarget.emplace(fPageMattes.get());
    (void)takeSpoolerDrawFailure();
    const bool drawn = drawObject(entry, fPage.get(), fJob->file.header.resolution);
    // Advanced before the result is looked at, so the number in the failure message is one less
    // than fNextObject.
    ++fNextObject;
    if (!drawn) {
        // Older failure text was discarded just before the drawing, so this text comes from the
        // present object. When it is empty the message ends without a colon.
        const std::string why = takeSpoolerDrawFailure();
        fail("Object " + std::to_string(fNextObject - 1) + " of the page could not be drawn" +
             (why.empty() ? std::string() : ": " + why));
        return kObjectFailed;
    }
    if (showsOnPage(entry)) {
        JobProgress().ProgressPicture(fPage.get());
        JobProgress().ProgressText({});
    }
    // The step that draws the last object also finishes the page; no extra call is needed.
    return fNextObject > fObjectCount ? allObjectsDrawn() : kJobStepOK;
}

short TSpoolerPrintView::allObjectsDrawn() {
    // The finished page's alpha is its keyed slots' mattes and nothing else; once written, the
    // page is complete and no later call writes them again.
    if (fPageMattes) {
        const bool written = writeSpoolerMattes(fPageMattes.get(), fPage.get());
        // Released whether or not the write succeeded, so it is attempted once per page.
        fPageMattes.reset();
        if (!written) {
            fail("The mattes of the page could not be written into its alpha");
            return kObjectFailed;
        }
    }
    return kAllObjectsDrawn;
}

// The failure reason is left standing, so it can still be read after the reset; CreateOffscreens
// clears it for the next page.
void TSpoolerPrintView::ResetJob() {
    fPageMattes.reset();
    fPage.reset();
    fObjectCount = 0;
    fNextObject = 0;
    fLeftOut.clear();
    SetJob(nullptr, fJobImagesFolder);
}

// Without a job or page the answer is false. With both, a printer type that has no colour record
// counts as applied.
bool TSpoolerPrintView::ApplyColorSettings(short printerType) {
    if (!fJob || !fPage)
        return false;
    return applyPrinterColorSettings(fPage.get(), printerType, fJob->file.header.color);
}

vorn::tOwnedOffscreen TSpoolerPrintView::CropGWorldToNewSize(vorn::tOwnedOffscreen& source, const Rect& rect,
                                                             short mode) {
    if (!source || widthOf(rect) <= 0 || heightOf(rect) <= 0)
        return nullptr;
    const Rect from = boundsOf(source.get());
    const Rect to = sizedRect(widthOf(rect), heightOf(rect));
    vorn::tOwnedOffscreen result(myNewGWorld(&to, 32));
    if (!result)
        return nullptr;
    protectTheGworld(result.get());
    bool copied = false;
    // Both sides must fit. A page of 2000 x 1000 for a target of 1800 x 1200 goes on to the resize
    // modes, although its height would fit.
    if (widthOf(from) <= widthOf(to) && heightOf(from) <= heightOf(to)) {
        // Never enlarged: a smaller page sits in the middle at its own size.
        Rect centred;
        // A page of 1600 x 1000 in a target of 1800 x 1200 gets left 100 and top 100. An odd
        // remainder is halved downwards, which leaves the extra pixel at the right or bottom.
        const SInt16 left = SInt16((widthOf(to) - widthOf(from)) / 2);
        const SInt16 top = SInt16((heightOf(to) - heightOf(from)) / 2);
        SetRect(centred, left, top, SInt16(left + widthOf(from)), SInt16(top + heightOf(from)));
        copied = copyGWorldToGWorld(source.get(), result.get(), &from, &centred);
    } else if (mode == kFitKeepingProportions) {
        // Here the whole source is scaled into a part of the target.
        const Rect fitted = ResizeToFit(to, from);
        copied = betterResizeGworldToGworld(source.get(), from, result.get(), fitted, kResampleFilter, false);
    } else if (mode == kCropToFill) {
        // The reverse of the fitting mode: a part of the source is scaled over the whole target.
        const Rect crop = CropAndResize(from, to, 1);
        copied = betterResizeGworldToGworld(source.get(), crop, result.get(), to, kResampleFilter, false);
    }
    // Any other mode would leave a blank page: it fails like a failed copy.
    if (!copied)
        return nullptr;
    // Released only once the result is filled; the returns above leave the caller's offscreen as
    // it was.
    source.reset();
    return result;
}

vorn::tOwnedOffscreen TSpoolerPrintView::ResizeToNewSize(vorn::tOwnedOffscreen& source, const Rect& rect) {
    if (!source)
        return nullptr;
    const Rect from = boundsOf(source.get());
    const Rect fitted = ResizeToFit(rect, from);
    // Refused before an offscreen without area is asked for.
    if (widthOf(fitted) <= 0 || heightOf(fitted) <= 0)
        return nullptr;
    // Only the size of the fitted rectangle matters. Its position is dropped, since the new
    // offscreen starts at 0,0 and the picture fills it completely.
    const Rect to = sizedRect(widthOf(fitted), heightOf(fitted));
    vorn::tOwnedOffscreen result(myNewGWorld(&to, 32));
    if (!result)
        return nullptr;
    protectTheGworld(result.get());
    if (!betterResizeGworldToGworld(source.get(), from, result.get(), to, kResampleFilter, false))
        return nullptr;
    source.reset();
    return result;
}

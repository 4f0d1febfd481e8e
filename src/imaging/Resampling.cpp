#include "imaging/Resampling.h"

#include "imaging/LockedPixels.h"
#include "imaging/Offscreen.h"
#include "platform/framework/Alerts.h"
#include "platform/resources/AppResources.h"
#include "platform/threads/MPJobs.h"
#include "utilities/operator/LogFile.h"
#include "utilities/operator/ProgressIndicator.h"
#include "utilities/operator/UserMessages.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr short kProgressActionList = 4115;

// The single-processor run on the event thread: progress every 50 rows and, when allowed, the
// cancel key with its question.
class CEventThreadWatcher : public vorn::MResizeWatcher {
public:
    explicit CEventThreadWatcher(bool allowCancel) : fAllowCancel(allowCancel) {}

    bool ShouldStop() override {
        if (!fAllowCancel || !checkForCmdDot(0))
            return false;
        Str255 status;
        GetIndString(status, kProgressActionList, getTMyProgressIndicator()->StatusAction());
        ParamText(status, nullptr, nullptr, nullptr);
        return Alert(kResampleCancelAlert) == 1;
    }

    void GiveIdleTime() override { getTMyProgressIndicator()->Continue(0); }

private:
    bool fAllowCancel;
};

// The pixels of a rectangle inside a locked offscreen whose bounds are `bounds`.
vorn::tPixelView rectPixels(const vorn::tPixelView& pixels, const Rect& bounds, const Rect& r) {
    vorn::tPixelView view = pixels;
    view.base = pixels.pixel(r.top - bounds.top, r.left - bounds.left);
    view.width = r.width();
    view.height = r.height();
    return view;
}

// Points the view at a copy of its pixels; false when the copy cannot be had. A source that
// overlaps the destination in one offscreen is read this way, so that no row is read after the
// run (or another band) has written over it.
bool readFromCopy(vorn::tPixelView& view, std::vector<UInt8>& copy) {
    const std::size_t rowBytes = std::size_t(view.width) * 4;
    try {
        copy.resize(rowBytes * std::size_t(view.height));
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int y = 0; y < view.height; ++y)
        std::memcpy(copy.data() + std::size_t(y) * rowBytes, view.row(y), rowBytes);
    view = {copy.data(), std::ptrdiff_t(rowBytes), view.width, view.height};
    return true;
}

} // namespace

namespace vorn {

bool clipResampleRect(Rect& r, const Rect& bounds) {
    r.top = std::max(r.top, bounds.top);
    r.left = std::max(r.left, bounds.left);
    r.bottom = std::min(r.bottom, bounds.bottom);
    r.right = std::min(r.right, bounds.right);
    return !r.isEmpty();
}

} // namespace vorn

bool betterResizeGworldToGworld(GWorldPtr src, Rect srcRect, GWorldPtr dst, Rect dstRect, short type,
                                bool allowCancel) {
    if (!src || !dst) {
        DisplayNormalMessage(kImageOperationMessages, kResampleNullOffscreenEntry);
        return false;
    }
    Rect srcBounds, dstBounds;
    GetPortBounds(src, &srcBounds);
    GetPortBounds(dst, &dstBounds);
    if (!vorn::clipResampleRect(srcRect, srcBounds) || !vorn::clipResampleRect(dstRect, dstBounds)) {
        DisplayNormalMessage(kResampleMessages, kResampleOutsideEntry);
        return false;
    }
    // Callers pass 1 to 4; anything else gets the screen's type rather than a failure.
    if (type < kScaleNearest || type > kScaleLanczos3)
        type = kScaleBoxLinear;

    const vorn::CLockedPixels srcPixels(src);
    const vorn::CLockedPixels dstPixels(dst);
    if (!srcPixels.isLocked() || !dstPixels.isLocked())
        return false;

    if (srcRect.width() == dstRect.width() && srcRect.height() == dstRect.height())
        return copyGWorldToGWorld(src, dst, &srcRect, &dstRect);

    vorn::tPixelView source = rectPixels(srcPixels.view(), srcBounds, srcRect);
    const vorn::tPixelView destination = rectPixels(dstPixels.view(), dstBounds, dstRect);
    std::vector<UInt8> sourceCopy;
    Rect common;
    if (src == dst && SectRect(srcRect, dstRect, common) && !readFromCopy(source, sourceCopy)) {
        DisplayNormalMessage(kResampleMessages, kResampleNoMemoryEntry);
        return false;
    }
    vorn::EResizeOutcome outcome;
    if (gThreaded) {
        // The log adds the line end itself.
        writeToLogFileOskel("Begin Better Resizing");
        outcome = vorn::resizePixels(source, destination, type, int(MPJobs_WorkerCount()), nullptr);
        writeToLogFileOskel("Finished Better Resize");
    } else {
        CEventThreadWatcher watcher(allowCancel);
        outcome = vorn::resizePixels(source, destination, type, 1, &watcher);
    }
    if (outcome == vorn::EResizeOutcome::noMemory)
        DisplayNormalMessage(kResampleMessages, kResampleNoMemoryEntry);
    return outcome == vorn::EResizeOutcome::done;
}

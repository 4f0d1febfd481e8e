// Which image of the sitting goes into the next slot: the fixed image, the next marked image or
// the next image in list order, with separate cursors for ordinary and chroma-key slots.
#include "printing/view/PrintView.h"

#include "printing/host/PrintRequestHost.h"
#include "printing/view/SittingImages.h"
#include "settings/ReviewWindowModes.h"

namespace {

// Fill mode 2: the next marked image from `position` on, starting again at the first with the
// repeat flag. 0 when they ran out without repeating, -1 when none is marked at all.
short nextMarked(short& position, bool repeat) {
    short found = position <= vorn::sittingImageCount() ? vorn::nextMarkedSittingImage(position) : -1;
    if (found < 1) {
        if (!repeat)
            return 0;
        found = vorn::nextMarkedSittingImage(1);
    }
    position = short(found + 1);
    return found;
}

// Fill mode 3: the image at the cursor, moved on past it. Static images are passed over when
// `skipStatic` is set (they are never handed out then, also not as the last image). When the
// images run out the cursor starts again at 1 with the repeat flag, else it becomes -1, which
// gives -1 once and 0 after that.
short nextInOrder(short& cursor, bool repeat, bool skipStatic) {
    if (cursor == 0)
        return 0;
    if (cursor < 0) {
        cursor = 0;
        return -1;
    }
    const short count = vorn::sittingImageCount();
    const auto passStatics = [&](short from) {
        while (skipStatic && from <= count && vorn::isStaticSittingImage(from))
            ++from;
        return from;
    };
    short result = passStatics(cursor);
    if (result > count) {
        result = repeat ? passStatics(1) : count + 1;
        if (result > count) {
            cursor = 0;
            return -1;
        }
    }
    cursor = passStatics(short(result + 1));
    if (cursor > count)
        cursor = repeat ? 1 : -1;
    return result;
}

} // namespace

short TPrintView::GetNextImageFile() {
    if (!fTemplateInfo)
        return fImageCursor;
    switch (fTemplateInfo->fillMode) {
    case kFillMarkedImages:
        ++fImagesHandedOut;
        return nextMarked(fNextMarkedPosition, fTemplateInfo->repeat);
    case kFillAllImages:
        ++fImagesHandedOut;
        return nextInOrder(fImageCursor, fTemplateInfo->repeat, true);
    case kFillChosenImage:
        return fImageCursor;
    default:
        return 0;
    }
}

short TPrintView::GetNextCKImageFile() {
    if (!fTemplateInfo)
        return 0;
    switch (fTemplateInfo->fillMode) {
    case kFillMarkedImages:
        ++fCKImagesHandedOut;
        return nextMarked(fNextCKMarkedPosition, fTemplateInfo->repeat);
    case kFillAllImages:
        ++fCKImagesHandedOut;
        return nextInOrder(fCKImageCursor, fTemplateInfo->repeat, false);
    default:
        return 0;
    }
}

short TPrintView::GetFirstImageFile() {
    // A composed page of the review window starts with the image of its own first image view.
    MPrintRequestHost& host = printRequestHost();
    if (host.IsReviewWindowOpen() && isComposedPageReviewMode(host.ReviewWindowMode()))
        return host.ComposedPageFirstImage();
    if (!fTemplateInfo || fTemplateInfo->fillMode == kFillChosenImage)
        return fImageCursor;
    switch (fTemplateInfo->fillMode) {
    case kFillMarkedImages:
        return fNextMarkedPosition <= vorn::sittingImageCount() ? vorn::nextMarkedSittingImage(fNextMarkedPosition)
                                                                : -1;
    case kFillAllImages:
        return fImageCursor;
    default:
        return 0;
    }
}

/*
 * Keeps the thumbnail strip's place in the image list and sorts list changes into strip actions.
 * Calculate sets slots and pages from the sizes; LoadPage then settles the first image shown, and
 * JumpTo and ScrollTo both go through it, so the rule of the full last page sits in one place.
 * CThumbnailListReactions is separate: it only remembers whether files are being added or printed
 * images removed, and answers what to do.
 */
#include "review/ThumbnailPages.h"

#include "platform/toolbox/FourCharCode.h"
#include "sittings/ChangeCodes.h"

#include <algorithm>

// With 25 images, a strip 600 wide and thumbnails of 56, 600 / 58 gives 10 slots and (25 + 9) / 10
// gives 3 pages. The first image shown is not touched here; it follows at the next LoadPage.
void CThumbnailPages::Calculate(long count, int viewWidth, int thumbnailWidth) {
    fCount = std::max(0L, count);
    const long fitting = viewWidth / std::max(1, thumbnailWidth + 2);
    // A strip narrower than one slot still shows one image: no page of zero images.
    fPerPage = short(std::clamp<long>(std::min(fitting, fCount), fCount > 0 ? 1 : 0, 32767));
    // An empty list still counts as one page, which keeps the range of the clamp below valid.
    fPages = fPerPage > 0 ? (fCount + fPerPage - 1) / fPerPage : 1;
    fCurrentPage = std::clamp(fCurrentPage, 1L, fPages);
}

long CThumbnailPages::GetCounter() const {
    if (fPerPage < 1)
        return 1;
    // The last page is counted back from the end: 25 images on 10 slots give 16, not 21.
    if (fCurrentPage == fPages)
        return std::max(1L, fCount - fPerPage + 1);
    return fPerPage * (fCurrentPage - 1) + 1;
}

void CThumbnailPages::SetCurrentPage(long page) { fCurrentPage = std::clamp(page, 1L, fPages); }

long CThumbnailPages::LoadPage(long firstImage) {
    if (fPerPage < 1) {
        fCurrentPage = 1;
        fFirstShown = 1;
        return fFirstShown;
    }
    fCurrentPage = std::max(1L, fCurrentPage);
    // The regular start of the current page, used when no image is asked for; page 2 of 10 slots
    // starts at 11.
    long start = (fCurrentPage - 1) * fPerPage + 1;
    if (firstImage != 0) {
        // A given image sets the page, not the other way round: image 12 on 10 slots is shown
        // first and makes page 2 current. The clamp is valid because a slot exists only when there
        // are images.
        start = std::clamp(firstImage, 1L, fCount);
        fCurrentPage = (start - 1) / fPerPage + 1;
    }
    // The strip stays full: what is left from the start goes to the end, and that is the last page.
    if (fCurrentPage >= fPages || fCount - start < fPerPage) {
        start = fCount - fPerPage + 1;
        fCurrentPage = fPages;
    }
    fFirstShown = std::max(1L, start);
    return fFirstShown;
}

bool CThumbnailPages::JumpTo(long n) {
    // Refused here because LoadPage would clamp the number and show some other image.
    if (n < 1 || n > fCount)
        return false;
    LoadPage(n);
    return true;
}

bool CThumbnailPages::ScrollTo(OSType code, bool toEnd) {
    bool moved = true;
    switch (code) {
    case fourCC("next"):
        if (fFirstShown >= fCount)
            return false;
        LoadPage(fFirstShown + 1);
        return true;
    case fourCC("prev"):
        if (fFirstShown < 2)
            return false;
        // Leaving the full last page works by image: from 16 of 25 on 10 slots it starts at 15,
        // which leaves enough images to fill the strip, so page 2 becomes current.
        LoadPage(fFirstShown - 1);
        return true;
    case fourCC("last"):
        // Paging only changes the page number here; the LoadPage(0) after the switch turns it into
        // a first image.
        if (toEnd)
            fCurrentPage = fPages;
        else if (fCurrentPage < fPages)
            ++fCurrentPage;
        else
            moved = false;
        break;
    case fourCC("frst"):
        if (toEnd)
            fCurrentPage = 1;
        else if (fCurrentPage > 1)
            --fCurrentPage;
        break;
    default:
        break;
    }
    LoadPage(0);
    return moved;
}

short thumbnailSlotViewFor(short thumbnailSize, bool fileNames) {
    switch (thumbnailSize) {
    case 2:
        return fileNames ? 1313 : 1311;
    case 3:
        return fileNames ? 1314 : 1310;
    default:
        return fileNames ? 1315 : 1300;
    }
}

// The begin and end codes set the flags that later codes are judged by, so changes must come in
// the order they happened. Five images removed between the begin and end of removing printed ones
// give five recounts and then a single reload.
tStripAction CThumbnailListReactions::React(long change) {
    switch (change) {
    case cAddingFilesStarted:
        fAddingFiles = true;
        return tStripAction::none;
    case cAddingFilesEndedEmpty:
        fAddingFiles = false;
        return tStripAction::none;
    case cAddingFilesEndedWithFiles:
        fAddingFiles = false;
        return tStripAction::reloadAtEnd;
    case cImageAdded:
        // While files are being added, each one is passed over; the end code brings the one reload
        // for all of them.
        return fAddingFiles ? tStripAction::none : tStripAction::reloadAtEnd;
    case cRemovingPrintedBegins:
        fReloadOnRemove = false;
        return tStripAction::none;
    case cRemovingPrintedEnds:
        fReloadOnRemove = true;
        return tStripAction::reload;
    case cImageRemoved:
        return fReloadOnRemove ? tStripAction::reload : tStripAction::recount;
    case cImageTakenOutWhileEmptying:
        // Does not look at the flag: emptying the list never reloads the page image by image.
        return tStripAction::recount;
    case cImageStateChanged:
        return tStripAction::redrawImage;
    case cImageRotationChanged:
    case cReviewRotationSet:
    case cNewColorAdjustment:
        return tStripAction::renewPicture;
    case cImagesResorted:
    case cImageMovedToTop:
    case cImageMovedToBottom:
    case cManyImagesChanged:
        return tStripAction::redraw;
    default:
        return tStripAction::none;
    }
}

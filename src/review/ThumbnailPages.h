#pragma once
// The thumbnail strip's paging, headless: one page of slots over the sitting's images, numbered
// from 1. Only one page of slots exists; a page change renumbers them. The last page always ends
// with the last image (25 images on 10 slots: page 3 shows 16 to 25), so the strip stays full.
// Changes of the image list are sorted here into what the strip does about them.

#include "platform/toolbox/MacTypes.h"

class CThumbnailPages {
public:
    // The list holds `count` images and the strip is `viewWidth` pixels wide for thumbnails of
    // `thumbnailWidth` (+ 2 between them). While images exist there is at least one slot, however
    // narrow the strip; never more slots than images. The current page stays within the pages.
    void Calculate(long count, int viewWidth, int thumbnailWidth);

    long GetCount() const { return fCount; }
    short GetSlotsPerPage() const { return fPerPage; }
    long GetNumberOfPages() const { return fPages; }
    long GetCurrentPage() const { return fCurrentPage; }
    // The image in the first slot; the slots show it and the ones after it.
    long GetFirstShown() const { return fFirstShown; }
    // The first image of the current page as the counter shows it (the last page ends with the
    // last image).
    long GetCounter() const;
    bool Shows(long imageNumber) const {
        return imageNumber >= fFirstShown && imageNumber < fFirstShown + fPerPage && imageNumber <= fCount;
    }

    // Loads the page that starts at `firstImage`, or the current page for 0; answers the image in
    // the first slot.
    long LoadPage(long firstImage);
    void SetCurrentPage(long page);
    // Shows image `n` in the first slot (or as near as the full last page lets it); false (beep)
    // and no change when there is no such image.
    bool JumpTo(long n);
    // 'frst' and 'last' page back and forth (straight to the end with `toEnd`), 'prev' and 'next'
    // move one image along. False (beep) where the code cannot go further: 'last' on the last
    // page, 'prev' at image 1, 'next' past the last image; 'frst' on page 1 is quietly nothing.
    // 'up  ' and 'down' scroll a strip of several rows; on one row they only load the page again.
    bool ScrollTo(OSType code, bool toEnd);

private:
    long fCount = 0;
    short fPerPage = 0;
    long fPages = 1;
    long fCurrentPage = 1;
    long fFirstShown = 1;
};

// The view resource of one slot for the thumbnail size of the preview settings (1 small, 2
// medium, 3 large; any other as small) with or without the file name under the picture.
short thumbnailSlotViewFor(short thumbnailSize, bool fileNames);

// What the strip does about one change of the image list.
enum class tStripAction {
    none,
    reloadAtEnd,  // new images: recount, show the last page unless the settings keep the page
    reload,       // images went: recount and load the page again
    recount,      // images went while printed ones are being removed: recount only
    redrawImage,  // the image's slot is drawn again
    renewPicture, // the image's picture is read again (turned, colour changed)
    redraw,       // the whole page is drawn again (order or marks changed)
};

// The strip's state across the changes: additions between 1346 and 1347/1348 are gathered into
// one reload at their end; removals between 1351 and 1352 only recount, and the page is loaded
// again once at their end.
class CThumbnailListReactions {
public:
    tStripAction React(long change);
    bool IsAddingFiles() const { return fAddingFiles; }

private:
    bool fAddingFiles = false;
    bool fReloadOnRemove = true;
};

#pragma once
// How the slide show moves through the sitting's images: which image a position stands for
// (all images, or only the marked ones), the images of the next page of a grid, the time a page
// is due, and the status line of its control window. Pure rules; the windows act on them.

#include "platform/toolbox/MacTypes.h"

#include <algorithm>
#include <string>
#include <vector>

class TVORNFileHandler;

// The images the show moves through: how many the list holds and the list positions of the
// marked ones, in order.
struct tSlideImages {
    short count = 0;
    std::vector<short> marked;
};
tSlideImages slideImagesOf(const TVORNFileHandler& handler);

// The image number for a position. All images: a position from 1 to the count stands for
// itself, any other starts again at 1. Marked only: the position-th marked image; past the last,
// or below 1, the first marked image with the position back at 1.
short getNextImageFile(short& position, bool markedOnly, const tSlideImages& images);

// Marked-only paging applies when the settings ask for it and at least `least` images are marked.
bool slideShowMarkedOnly(bool settingsMarkedOnly, const tSlideImages& images, short least = 1);

// The next page of a grid of `cells` cells after `position`: each cell's image number (one past
// the count for a cell left empty) and the position the page after starts from. A page of
// marked images that all fit on one page, once shown, stays as it is (`unchanged`).
struct tSlidePage {
    bool unchanged = false;
    std::vector<short> images;
    short position = 0;
};
tSlidePage nextSlidePage(short position, short cells, bool markedOnly, const tSlideImages& images);

// The extra displays a grid show pages through, newest page first: 1 ... count when the newest
// image goes on the first display (shift direction 2), count ... 1 otherwise.
std::vector<short> slideShowDisplayOrder(short count, SInt16 shiftDirection);

// Where the show starts again to show the page before: back by twice the number of columns.
short previousPagePosition(short position, short columns);

// The time between pages, taken from when a page was shown (after it was drawn), so a page that
// takes long to draw never makes the show skip one.
class TSlideShowTimer {
public:
    // More than `delay` ticks since the last page (compared without sign, so the clock may wrap).
    bool Due(UInt32 now, SInt16 delay) const { return UInt32(now - fLastPage) > UInt32(std::max<SInt16>(delay, 0)); }
    void PageShown(UInt32 now) { fLastPage = now; }

private:
    UInt32 fLastPage = 0;
};

// The control window's status line: cancelling while a page is filled after the show stopped;
// an empty text says which button the operator presses next (Resume while the show is paused).
std::string slideShowStatus(const std::string& text, bool active, bool creatingPage, bool paused = false);

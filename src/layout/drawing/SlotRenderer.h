#pragma once
// One image slot's picture drawn into a page, for the photo station and the spooler alike: the
// rectangles planned on the picture's size, the picture turned to the slot's orientation and
// cropped at its own resolution on copies (the picture itself stays as it was read), then the
// crop placed into the slot once. What the programs do differently comes in as arguments: where
// the picture comes from, how their stored shift and zoom follow the picture drawn, how the crop
// is copied and how it is placed (filter switch, keying, free angles).
//
// Where everything the placement keeps in picture pixels follows the picture drawn, the picture
// may be read reduced: never below the size at which the picture pixels behind the slot number
// at least the slot's own pixels, so the one resampling into the slot still has a source pixel
// for every page pixel.

#include "layout/drawing/ImageSlotDrawing.h"

#include <functional>

// The fewest pixels (height, width) a slot's drawing needs of the whole picture turned by the
// slot's rotation, from that picture's natural size turned the same way.
using tSlotPictureNeed = std::function<Point(Point turnedNaturalSize)>;

// The framing in the pixels of a picture `pictureWidth` wide whose natural width (turned as the
// picture is) is `naturalWidth`.
using tSlotFramingFor = std::function<tImageSlotFraming(int pictureWidth, int naturalWidth)>;

// The slot's picture turned by the slot's rotation, holding at least `need` of its natural size
// (the whole picture when `need` is empty), with `turnedNatural` set to that natural size. The
// drawing neither changes nor disposes it. Null (the failure reported) when there is none.
using tSlotPictureFetch = std::function<GWorldPtr(const tSlotPictureNeed& need, Point& turnedNatural)>;

// srcRect of src drawn into dstRect of dst; false when not all was drawn.
using tSlotCopy = std::function<bool(GWorldPtr src, const Rect& srcRect, GWorldPtr dst, const Rect& dstRect)>;

// The crop placed into the page: `plan.slotSource` of `cropped` into `plan.slotDest`. When
// `cropped` is the picture itself (a crop of the whole picture, unturned), a keying that empties
// the picture's cache may dispose of it: the drawing touches neither after this.
using tSlotPlacement = std::function<bool(GWorldPtr cropped, const tImageSlotPrintPlan& plan)>;

struct tSlotPictureDrawing {
    Rect slotRect;
    tSlotPrintRules rules;
    tSlotFramingFor framing;
    // The picture may be read reduced: the framing follows the picture's size, and neither
    // keying nor a free angle works from the picture's own pixels.
    bool reducible = false;
    tSlotPictureFetch picture;
    tSlotCopy copyCrop;
    tSlotPlacement place;
};

// The picture drawn into the slot; `drawn` gets the plan it was drawn by (its slotDest is what
// a border frames). False when any step failed.
bool drawSlotPicture(const tSlotPictureDrawing& drawing, tImageSlotPrintPlan* drawn = nullptr);

// The least picture size at which the picture pixels that reach the slot number at least the
// slot's own pixels: the plan on the natural size, its crop's and its slot copy's scales
// multiplied; the natural size itself where nothing less would do.
tSlotPictureNeed slotPictureNeed(const Rect& slotRect, const tSlotFramingFor& framing, const tSlotPrintRules& rules);

// A picture placed into a slot by the slot's own fit, zoom and shift, as the drop page shows a
// node and as every print of the node's slot draws it: filled by a crop of the slot's
// proportions at `anchor`, or fitted whole; then the zoom (an inset in picture pixels about the
// anchor) and the shift (picture pixels) move both rectangles, the destination is held inside the
// slot (the source cut with it, at its scale) whether shifted or not, and the source inside the
// picture. `source` is in the picture's pixels, `destination` in those of the slot's page.
struct tOwnFramingRects {
    Rect source{};
    Rect destination{};
};
tOwnFramingRects placeByOwnFraming(const Rect& picture, const Rect& slot, bool fill, short anchor, short zoom,
                                   Point shift);

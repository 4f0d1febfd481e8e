#pragma once
// Where the review window goes and how its main view fits in it: pure arithmetic over QuickDraw
// rectangles (top, left, bottom, right) of the display that holds most of the window. The window
// fills the display below the thumbnail strip; the main view sits below the bar 'wbar'.

#include "platform/toolbox/Geometry.h"
#include "platform/toolbox/MacTypes.h"

#include <optional>

// The thumbnail strip's height by the preview settings' thumbnail size: 162 for 2, 220 for 3,
// 106 otherwise.
short thumbnailStripHeight(short thumbnailSize);

// What a thumbnail size sets: the thumbnail width and the strip height; none for a size other
// than 1 to 3 (the dimensions stay as they were).
struct tThumbnailDimensions {
    short width;
    short stripHeight;
    friend bool operator==(const tThumbnailDimensions&, const tThumbnailDimensions&) = default;
};
std::optional<tThumbnailDimensions> thumbnailDimensionsFor(short thumbnailSize);

// Width / height above 1.5 exactly (1440 by 960 is not wide); a display without height is not.
bool isWideScreen(const Rect& screen);

// The window's default frame: the display less the strip and 15 pixels at the bottom; in mode 6
// a band 246 pixels wide stays free at the left.
Rect reviewDefaultFrame(const Rect& screen, short stripHeight, SInt16 mode);
// Where that frame's top left goes: below the strip, at the display's left (mode 6 keeps its band),
// both from the display's own edges, so that a display at any origin takes the window.
Point reviewDefaultLocation(const Rect& screen, const Rect& frame, short stripHeight, SInt16 mode);
// The window's frame on `screen`: the default frame at the default location, kept on the display.
// A floating window lying across its top (the print toolbar, `over`) pushes its top below that
// window, with room for the title bar, so that nothing floats over the picture; never so far that
// less than `leastHeight` is left above the display's bottom.
Rect reviewWindowFrame(const Rect& screen, short stripHeight, SInt16 mode, const std::optional<Rect>& over,
                       short leastHeight);

// The window's width: with `reserve`, 282 pixels narrower when the view `b` still fits in it,
// else the window's `a`; without, the window's width. Negative widths count as 0.
short computeMaxWindowWidth(const Rect& a, const Rect& b, bool reserve);
// The top left that centres `b` in `a`, room kept for the bar (24) and, with `reserve`, for a 280
// pixel column; never negative.
Point centerPreviewImageView(const Rect& a, const Rect& b, bool reserve);

// The main view's frame in the window: its extent less 29 at the top (the bar) and 5 elsewhere.
Rect reviewMainViewFrame(const Rect& windowExtent);

// Mode 2: the two containers side by side in a main view `width` by `height`, and each one's
// file label at its vertical position `labelTop`.
struct tTwoUpFrames {
    Rect first;
    Rect second;
};
tTwoUpFrames twoUpContainerFrames(short width, short height);
Rect twoUpFileLabelFrame(short width, short labelTop);
// Mode 2: the comparison button centred on the bottom edge of the main view.
Rect twoUpButtonFrame(short viewWidth, short viewHeight, short buttonWidth, short buttonHeight);

// Modes 1 and 4: the file label centred under the image, 4 pixels over the view's bottom.
Point fileLabelLocation(short viewWidth, short viewHeight, short labelWidth, short labelHeight);

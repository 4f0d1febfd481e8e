#pragma once
// How the review window's image views frame a preview: the crop-mark kinds and their
// proportions, the crop frame drawn over a fitted preview, the part of the preview a filled view
// shows, and the one-up view's crop area with its shift and zoom in preview pixels. Pure
// arithmetic on rectangles; the views draw what it answers.

#include "platform/toolbox/Geometry.h"
#include "platform/toolbox/MacTypes.h"

#include <optional>
#include <string>

// Crop-mark kinds (the items of the crop popup): 1 no frame, 2 "8x10", 3 "10x8", 4 "5x7",
// 5 "7x5", 6 and any other the view's own ratio. A frame always takes the preview's
// orientation, so 10x8 frames as 8x10 does and 7x5 as 5x7: they differ only in their title.
enum : short {
    kCropMarkOwnRatio = 0,
    kCropMarkOff = 1,
    kCropMark8x10 = 2,
    kCropMark10x8 = 3,
    kCropMark5x7 = 4,
    kCropMark7x5 = 5,
    kCropMarkRatio = 6,
};

struct tCropMarkSettings {
    short kind = kCropMarkOff;
    double ratioA = 1;
    double ratioB = 1;
    short placement = 1; // 1 centred, 2 top or left, 3 bottom or right
};

// The two numbers of a kind's proportion; none for kind 1.
struct tCropProportion {
    double a = 1;
    double b = 1;
};
std::optional<tCropProportion> cropMarkProportion(const tCropMarkSettings& marks);

// The crop rectangle of a preview at (0, 0), in the preview's orientation (a square counts as
// portrait); the preview's own bounds for kind 1 or a proportion without area.
Rect previewCropRect(Rect preview, const tCropMarkSettings& marks);

// The frame drawn over a fitted preview: the largest rectangle with `crop`'s proportions inside
// `destination`, placed by `placement`, in the destination's coordinates. Empty without area.
Rect cropFrameIn(Rect destination, Rect crop, short placement);

// The review window's title for a kind: none leaves the title as it is (kinds 0 and above 6).
std::optional<std::string> cropMarkTitle(const tCropMarkSettings& marks);

// The part of a preview with the view's proportions that a filled view shows.
Rect fillSourceRect(Rect preview, Rect view, short placement);

// --- The one-up view ---

// A preview's resolution: its width * 100 / 720 in landscape, / 576 otherwise (truncated).
short previewResolution(Rect preview);
// Preview pixels for `points` screen points at a resolution (truncated).
short previewPixels(short points, short resolution);
// One zoom step at a resolution: 3 points.
short zoomStep(short resolution);

struct tShiftAndZoom {
    Point shift; // vertical, horizontal; preview pixels
    short zoom = 0;
    friend bool operator==(const tShiftAndZoom&, const tShiftAndZoom&) = default;
};
// The settings' defaults, made at `defaultResolution`, for a preview of `resolution`: scaled by
// their ratio when the default resolution is above 0 and differs.
tShiftAndZoom scaledDefaults(tShiftAndZoom defaults, short defaultResolution, short resolution);

// Where the one-up view puts the shown part of a preview inside a view of `view`'s size.
struct tOneUpPlacement {
    Rect cropArea;      // the frame: the crop proportion fitted into the view, centred
    Rect source;        // the part of the preview shown, after zoom and shift
    Rect destination;   // where it goes in the view, inside the crop area
    bool empty = false; // shifted so far that nothing of the preview is left
};
tOneUpPlacement placeOneUp(Rect preview, Rect view, const tCropMarkSettings& marks, const tShiftAndZoom& edits);

#pragma once
// The picture one image node of the drop page shows, and its editing, without a window: the
// shift and zoom the operator gives it, fill or fit, quarter turns, the conditioning of its look
// (grey, mirror, then sepia or the old-time photo), its colour adjustment, and the preparation
// of the frame-sized picture the node draws. The node's view draws what this prepares and asks
// for a redraw when told (`SetChangedHandler`); the tool windows edit nodes through it.
//
// Order of the picture's making: the image as read (shared with other nodes), turned by the
// node's rotation, conditioned, kept so (`Conditioned`), then colour-adjusted (`Preview`).
// A colour change starts again from the kept conditioned picture: no reload.

#include "droppage/DropImageKeying.h"
#include "droppage/DropSitting.h"
#include "imaging/OwnedOffscreen.h"
#include "settings/ColorAdjustRecords.h"

#include <filesystem>
#include <functional>
#include <optional>

class TKeyerMgr2;

namespace vorn {

// Resize modes: 1 fills the frame by cropping; any other fits the whole image into the frame.
inline constexpr short kDropResizeFill = 1;
inline constexpr short kDropResizeFit = 2;
// Picture sizes a slot asks for.
inline constexpr short kDropPreviewSize = 1;
inline constexpr short kDropThumbnailSize = 2;
// Frame pixels of inset per zoom step.
inline constexpr short kDropZoomStep = 3;
// Frame pixels a shift key moves by.
inline constexpr short kDropShiftStep = 3;
// First angle and direction before the template gives them.
inline constexpr short kDropAngleUnset = -99;

// Icons of an empty node, by the node's rotation.
inline constexpr short kDropEmptyIconOther = 1101;
inline constexpr short kDropEmptyIcon0 = 1121;
inline constexpr short kDropEmptyIcon90 = 1122;
inline constexpr short kDropEmptyIcon180 = 1123;
inline constexpr short kDropEmptyIcon270 = 1124;

// The mask saving commands of a keyed node.
inline constexpr long kSaveMaskOnlyCommand = 1247;
inline constexpr long kSaveImageWithMaskCommand = 1248;
inline constexpr long kSaveCKImageWithMaskCommand = 1249;
// Asks where a mask file goes: the proposed name and the file type code; nothing when cancelled.
using tMaskFileChooser = std::function<std::optional<std::filesystem::path>(const std::string& name, short typeCode)>;

// Keys of `DoShiftZoom`.
inline constexpr char kDropKeyLeft = 28;
inline constexpr char kDropKeyRight = 29;
inline constexpr char kDropKeyUp = 30;
inline constexpr char kDropKeyDown = 31;

// --- Geometry, pure ---

// The zoom level a zoom value (in frame pixels) stands for: truncated toward zero.
short dropZoomOfValue(short value);
// Degrees of a template rotation code (1 = 270, 2 = 90, 4 = 180, others none).
float dropDegreesOfRotationCode(short code);
short dropEmptyNodeIcon(float rotationDegrees);
// The square pen of a border as wide as the template says (its integer part of width / 1.3).
short dropBorderPenWidth(short borderWidth);
// The drawing angle of a turned node: 360 - angle for direction 1, the angle for 2, else 0.
short dropDrawingAngle(short angle, short direction);
// The frame grown on each side to the square of its diagonal, centred on it: what a turned
// picture can cover.
Rect dropRotatedBounds(const Rect& frame);
// A shift given in frame pixels of a dragged frame, as picture shift: each axis scaled by the
// fill crop's size over the extent's, the ratio held within 0.5 ... 2.0, then rounded.
Point dropScaledShift(Point delta, const Rect& fillCrop, const Rect& extent);

// The keying manager's scale for an image shown in a frame: the image's width over the frame's,
// as a whole quotient; 1 for a frame without width (nothing to divide by).
short dropKeyingScale(long imageWidth, long frameWidth);

// --- Conditioning ---

struct tDropConditioning {
    bool color = true;
    bool mirror = false;
    short conversion = 0;                    // 98 old-time photo, 99 sepia, others none
    myImageColorAdjustInfo sepiaTone{};      // the sepia settings' tint
};
// Grey when not in colour, then the mirror, then the toning, in place. False when a step that
// was asked for failed.
bool conditionDropPicture(GWorldPtr picture, const tDropConditioning& conditioning);
// The sepia settings' tint, as the station keeps it.
myImageColorAdjustInfo currentSepiaTone();

// --- One node's picture ---

class TDropImagePicture {
public:
    TDropImagePicture() = default;
    TDropImagePicture(const TDropImagePicture&) = delete;
    TDropImagePicture& operator=(const TDropImagePicture&) = delete;

    // Told after each change the node should show; `redraw` false when only the state changed.
    void SetChangedHandler(std::function<void()> changed) { fChanged = std::move(changed); }

    // --- Configuration (the template's) ---
    // The node's frame on the page; the extent is its size at (0, 0).
    void SetFrame(const Rect& frame);
    const Rect& Frame() const { return fFrame; }
    Rect Extent() const;
    void SetResizeMode(short mode);
    short ResizeMode() const { return fResizeMode; }
    void SetCropPlacement(short placement) { fCropPlacement = placement; }
    short CropPlacement() const { return fCropPlacement; }
    void SetConditioning(const tDropConditioning& conditioning) { fConditioning = conditioning; }
    const tDropConditioning& Conditioning() const { return fConditioning; }
    void SetBorderSpecs(short hasBorder, short width, const RGBColor& color);
    bool HasBorder() const { return fHasBorder != 0; }
    short BorderPenWidth() const { return dropBorderPenWidth(fBorderWidth); }
    const RGBColor& BorderColor() const { return fBorderColor; }
    // The first call's angle and direction are kept as the first ones.
    void SetDoOtherAngle(short useAnyAngle, short angle, short direction, bool redraw);
    bool UseAnyAngle() const { return fUseAnyAngle != 0; }
    short GetAngle(short& direction) const;
    short FirstAngle() const { return fFirstAngle; }
    short FirstDirection() const { return fFirstDirection; }
    short DrawingAngle() const { return dropDrawingAngle(fAngle, fAngleDirection); }
    // The angle the picture is drawn turned by on the page; 0 when it is drawn as it is.
    short ShownAngle() const { return fUseAnyAngle && DrawingAngle() % 360 != 0 ? DrawingAngle() : 0; }
    // In page coordinates, from the frame.
    const Rect& RotatedBounds() const { return fRotatedBounds; }
    // 0, 90, 180 or 270: the node's own turn, added to every image it shows.
    void SetRotationStartValue(float degrees) { fRotationStart = degrees; }
    float RotationStart() const { return fRotationStart; }
    short EmptyIcon() const { return dropEmptyNodeIcon(fRotationStart); }

    // Keyed nodes: the keying state (masks, refinements, manager) lives with the picture.
    void SetDoComposite(bool composite) { fKeying.SetDoComposite(composite); }
    bool IsComposite() const { return fKeying.IsComposite(); }
    TKeyerMgr2* GetChromaKeyMgr() { return fKeying.Manager(); }
    TDropImageKeying& Keying() { return fKeying; }
    const TDropImageKeying& Keying() const { return fKeying; }

    // --- The picture ---
    // Shows `picture` (as read, not changed) turned by the node's rotation start: conditioned,
    // kept, colour-adjusted, then placed and prepared. Null empties the node's picture.
    void SetPicture(const tDropPicture& picture);
    bool HasPicture() const { return fPreview != nullptr; }
    // Another reading of the shown image (a larger one) made as the node makes its picture:
    // turned, conditioned and colour-adjusted; null when it cannot be made.
    tOwnedOffscreen MadeLikeThis(GWorldPtr read) const;
    // The conditioning changed (SetConditioning): the picture is made again from the image as
    // read, keeping its turn, colour, shift and zoom.
    void Recondition();
    // Adds a quarter, half or three-quarter turn (menu commands 1151, 1152, 1153).
    void Rotate(long command);
    // The turn of the shown picture from the image as read, 0 to 270.
    short Turn() const { return fTurn; }
    // Turns the shown picture to `degrees` (a multiple of 90) from the image as read; the masks
    // drawn on it turn with it.
    void SetTurn(short degrees);
    // The image itself was turned clockwise by `degrees`: `picture` is the image read anew with
    // its new turn. The node's own turn, shift, zoom and colour stay; the masks turn with the
    // picture.
    void TakeTurnedPicture(const tDropPicture& picture, short degrees);
    // The turns given beyond the node's own, 0 to 270.
    short TurnGiven() const { return short((fTurn - short(fRotationStart) + 720) % 360); }
    // Conditioned and colour-adjusted: what the node places.
    GWorldPtr Preview() const { return fPreview.get(); }
    // Conditioned only.
    GWorldPtr Conditioned() const { return fConditioned.get(); }
    // A copy of the conditioned picture, for the caller.
    tOwnedOffscreen GetOriginalPreviewImage() const;
    void GetColorAdjustValues(myImageColorAdjustInfo* colour) const;
    const myImageColorAdjustInfo& ColorAdjust() const { return fColorAdjust; }
    // Keeps the colour; with `reload` the preview is made again from the conditioned picture.
    void RedrawImageWithNewColorSettings(const myImageColorAdjustInfo& colour, bool reload);
    // Empties: picture, colour, shift and zoom go.
    void ResetView();
    // Before a new image while the drag-and-drop tool window shows: what its boxes do not keep
    // goes back to none (zoom 0, no shift, neutral colour). Without the window all stay.
    void KeepForNewImage(bool zoom, bool shift, bool colour);
    // Settings loaded for the image: shift, zoom level and colour at once; the picture is
    // coloured again only when its colour changed, and prepared once.
    void TakeShiftZoomColour(Point shift, short zoom, const myImageColorAdjustInfo& colour);

    // --- Shift and zoom ---
    Point Shift() const { return fShift; }
    // The shift as the tool windows show it: for a mirrored node the horizontal part negated.
    void GetOffset(Point& offset) const;
    void SetOffset(Point shift);
    void Offset(Point delta);
    // A dragged frame's movement (`dropScaledShift`).
    void OffsetRect(Point delta);
    short Zoom() const { return fZoom; }
    short GetZoomValue() const { return short(kDropZoomStep * fZoom); }
    void SetZoomValue(short value);
    void ZoomIn();
    void ZoomOut();
    void Zoom(bool in) { in ? ZoomIn() : ZoomOut(); }
    void ResetZoom();
    void ResetShift();
    void Reset();
    // Arrows shift by 3, "+" and "-" zoom; false for any other key (nothing done).
    bool DoShiftZoom(char key);

    // Fast mode while the operator drags or holds a key: plain copies, no border or frame.
    void SetDragging(bool dragging);
    bool IsDragging() const { return fDragging; }

    // --- Preparation ---
    void CalculateResizeRects();
    // Makes the frame-sized picture; nothing without a picture or extent. True when the last
    // destination left margins the frame must repaint (the whole extent is then to be drawn).
    bool Prepare4Drawing();
    GWorldPtr ViewWorld() const { return fViewWorld.get(); }
    // A keyed node's picture keyed over what lies beneath it: `page` at `frame` (page pixels)
    // is its background. Keyed again only when the background or the picture changed since.
    // Null for a node that is not keyed or cannot be.
    GWorldPtr KeyOverPage(GWorldPtr page, const Rect& frame);
    // The node's exclusion mask changed: a manager already set up for the node keys with the new
    // mask from now on, so that a keying tool's refresh never shows the node keyed with the old one.
    void ExclusionMaskChanged();
    // What lies beneath the node in `page` at `frame`, in the picture's extent (a turned node
    // takes what lies beneath where it lands). Null when it cannot be read.
    tOwnedOffscreen ReadBeneath(GWorldPtr page, const Rect& frame) const;
    GWorldPtr GraphicsWorld() const { return fGraphicsWorld.get(); }
    // Saves the keyed node's matte (1247, "Temp File"), its picture with the matte as alpha
    // (1248, "Temp File 2"), both Photoshop at 72 dpi, or a copy of the composite with the matte
    // as alpha in `saveAsType` (1249, "Temp File 2"; nothing while the matte is shown). The
    // manager shows the matte for the duration and what it showed afterwards, a cancel included.
    // True when a file was written.
    bool SaveMask(long command, const tMaskFileChooser& choose, short saveAsType);
    GWorldPtr CompositeWorld() const { return fCompositeWorld.get(); }
    const Rect& FillCropRect() const { return fFillCropRect; }
    const Rect& FitRect() const { return fFitRect; }
    const Rect& SourceRect() const { return fSourceRect; }
    const Rect& DestRect() const { return fDestRect; }
    const Rect& VisibleRect() const { return fVisibleRect; }

private:
    void remake();
    // The masks turn with the picture shown, by `degrees` clockwise.
    void turnMasksBy(short degrees);
    // Frees one of the offscreens the keying works in (or puts `by` in its place) once the
    // keying let go of it: a key view may be keying it on a worker while the page re-fits.
    void replaceKeyingWorld(tOwnedOffscreen& world, GWorldPtr by = nullptr);
    void changed();
    void prepareAndTell();

    std::function<void()> fChanged;
    Rect fFrame{};
    short fResizeMode = kDropResizeFill;
    short fCropPlacement = 1;
    tDropConditioning fConditioning;
    short fHasBorder = 0;
    short fBorderWidth = 0;
    RGBColor fBorderColor{0, 0, 0};
    short fUseAnyAngle = 0;
    short fAngle = 0;
    short fAngleDirection = 0;
    short fFirstAngle = kDropAngleUnset;
    short fFirstDirection = kDropAngleUnset;
    Rect fRotatedBounds{};
    float fRotationStart = 0;

    tDropPicture fSource;
    short fTurn = 0;
    tOwnedOffscreen fConditioned;
    tOwnedOffscreen fPreview;
    myImageColorAdjustInfo fColorAdjust{};

    Point fShift{0, 0};
    short fZoom = 0;
    bool fDragging = false;

    Rect fFillCropRect{};
    Rect fFitRect{};
    Rect fSourceRect{};
    Rect fDestRect{};
    Rect fVisibleRect{};
    Rect fLastDestRect{};
    tOwnedOffscreen fViewWorld;
    tOwnedOffscreen fGraphicsWorld;
    tOwnedOffscreen fCompositeWorld;
    TDropImageKeying fKeying{*this};
};

} // namespace vorn

/*
 * Turns a source picture into the frame-sized view that a drop-page node shows, and keys that view
 * over the page when the node is composite. Pixels pass through fixed stages: the shared source is
 * turned and conditioned into `fConditioned`, coloured into `fPreview`, placed into `fViewWorld`
 * and finally keyed with `fGraphicsWorld` into `fCompositeWorld`. Setters change one stage's input
 * and rerun from there, most of them ending in `prepareAndTell`. The keying manager may hold the
 * last three offscreens, so they are replaced only through `replaceKeyingWorld`.
 */
#include "droppage/DropImagePicture.h"

#include "imaging/ColorAdjust.h"
#include "imaging/CropGeometry.h"
#include "imaging/Grey.h"
#include "imaging/ImageFileWriting.h"
#include "imaging/Masks.h"
#include "imaging/ImageFileSettings.h"
#include "preferences/general/OutputFileSettings.h"
#include "chromakey/KeyerManager.h"
#include "imaging/LockedPixels.h"
#include "chromakey/PrintPathKeying.h"
#include "imaging/Rotation.h"
#include "layout/drawing/PicturePlacement.h"
#include "layout/drawing/RotatedDrawing.h"
#include "layout/drawing/SlotRenderer.h"
#include "preferences/general/SepiaToneSettings.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vorn {

namespace {

constexpr long kRotate90Command = 1151;
constexpr long kRotate180Command = 1152;
constexpr long kRotate270Command = 1153;
constexpr short kRotationCode270 = 1;
constexpr short kRotationCode90 = 2;
constexpr short kRotationCode180 = 4;
constexpr long kWhitePixel = 0x00FFFFFF;

SInt16 clamp16(long value) { return SInt16(std::clamp<long>(value, -32768, 32767)); }

// All zeros, gamma included, means no adjustment, and callers then skip the colour pass
// altogether.
bool neutral(const myImageColorAdjustInfo& c) {
    return c.red == 0 && c.green == 0 && c.blue == 0 && c.dark == 0 && c.light == 0 && c.gamma == 0;
}

Rect boundsOf(GWorldPtr world) {
    Rect bounds{};
    GetPortBounds(world, &bounds);
    return bounds;
}

// The remainder keeps the sign in C++, so a negative turn needs the extra 360: -90 becomes 270,
// and 450 becomes 90.
short normalisedDegrees(long degrees) {
    degrees %= 360;
    return short(degrees < 0 ? degrees + 360 : degrees);
}

// A copy of `picture` turned by a multiple of 90 degrees; null when it cannot be made.
tOwnedOffscreen turnedCopy(GWorldPtr picture, short degrees) {
    switch (degrees) {
    case 90:
        return tOwnedOffscreen(rotateGWorld90DegreesDoNotDispose(kRotationCode90, picture));
    case 270:
        return tOwnedOffscreen(rotateGWorld90DegreesDoNotDispose(kRotationCode270, picture));
    // Anything that is not a quarter turn gives a plain, unturned copy. The 180 turn is made in
    // place on the duplicate, so the shared source is not touched.
    default: {
        tOwnedOffscreen copy(myDuplicateGWorld(picture));
        if (copy && degrees == 180 && !rotateImage180Degrees(copy.get()))
            return nullptr;
        return copy;
    }
    }
}

} // namespace

// --- Geometry ---

short dropZoomOfValue(short value) { return short(value / kDropZoomStep); }

float dropDegreesOfRotationCode(short code) {
    switch (code) {
    case kRotationCode270:
        return 270;
    case kRotationCode90:
        return 90;
    case kRotationCode180:
        return 180;
    default:
        return 0;
    }
}

// The comparisons are exact, so a rotation such as 90.5 takes the icon for other angles.
short dropEmptyNodeIcon(float rotationDegrees) {
    if (rotationDegrees == 0)
        return kDropEmptyIcon0;
    if (rotationDegrees == 90)
        return kDropEmptyIcon90;
    if (rotationDegrees == 180)
        return kDropEmptyIcon180;
    if (rotationDegrees == 270)
        return kDropEmptyIcon270;
    return kDropEmptyIconOther;
}

// The fraction is cut, not rounded: a border of 10 gives 7 (7.69), and a border of 1 gives 0.
short dropBorderPenWidth(short borderWidth) { return short(std::trunc(borderWidth / 1.3)); }

// Direction 1 is counted the other way round, so 30 becomes 330; direction 2 keeps the angle, and
// any other direction means no turn.
short dropDrawingAngle(short angle, short direction) {
    if (direction == 1)
        return short(360 - angle);
    return direction == 2 ? angle : 0;
}

// Grows the frame about its centre to a square on its diagonal, which holds it at any angle. A
// frame 300 wide and 400 high has a diagonal of 500, so it grows by 100 left and right and by 50
// above and below. Halving an odd difference drops a pixel, so a side can end one short of the
// diagonal.
Rect dropRotatedBounds(const Rect& frame) {
    const double w = frame.width(), h = frame.height();
    const long d = long(std::sqrt(w * w + h * h));
    const long growV = (d - long(h)) / 2, growH = (d - long(w)) / 2;
    return Rect{clamp16(frame.top - growV), clamp16(frame.left - growH), clamp16(frame.bottom + growV),
                clamp16(frame.right + growH)};
}

// Scales a movement in frame pixels by the picture pixels each frame pixel covers, separately for
// each direction. With a crop 1200 wide in a frame 800 wide the ratio is 1.5, and a drag of 10
// moves 15. The ratio stays within 0.5 to 2, and a frame without size gives 1.
Point dropScaledShift(Point delta, const Rect& fillCrop, const Rect& extent) {
    const auto ratio = [](int crop, int frame) { return frame > 0 ? std::clamp(double(crop) / frame, 0.5, 2.0) : 1.0; };
    const double h = ratio(fillCrop.width(), extent.width()), v = ratio(fillCrop.height(), extent.height());
    return Point{clamp16(std::lround(delta.v * v)), clamp16(std::lround(delta.h * h))};
}

// Whole-number division: 3000 over 800 gives 3, while an image narrower than its frame gives 0.
// Callers must expect that 0; only a frame without width is answered with 1.
short dropKeyingScale(long imageWidth, long frameWidth) {
    if (frameWidth <= 0)
        return 1;
    return short(std::clamp<long>(imageWidth / frameWidth, -32768, 32767));
}

// --- Conditioning ---

bool conditionDropPicture(GWorldPtr picture, const tDropConditioning& conditioning) {
    if (!picture)
        return false;
    // Each later step stands before `&& done`, so it still runs after an earlier one failed; the
    // result only reports that something went wrong.
    bool done = true;
    if (!conditioning.color)
        done = doGrayScaleTheImageInGWorld(picture) == 0 && done;
    if (conditioning.mirror)
        done = doMirrorTheImageInGWorld(picture) && done;
    if (conditioning.conversion == kSepiaToneMode || conditioning.conversion == kOldTimePhotoMode)
        done = ConvertOffscreenToSepiaNew(picture, conditioning.sepiaTone, picture, conditioning.conversion) && done;
    return done;
}

myImageColorAdjustInfo currentSepiaTone() { return getMySepiatonePrefs()->sepiaColor; }

// --- Configuration ---

void TDropImagePicture::SetFrame(const Rect& frame) {
    // The sizes must be compared before `fFrame` is overwritten. A frame that only moves keeps its
    // offscreens, since they are drawn in `Extent` coordinates that start at 0,0.
    const bool resized = frame.width() != fFrame.width() || frame.height() != fFrame.height();
    fFrame = frame;
    fRotatedBounds = dropRotatedBounds(frame);
    if (resized) {
        // The view comes back at the new size with the next `Prepare4Drawing`, the other two with
        // the next `KeyOverPage`; until the view is back, `KeyOverPage` returns null.
        replaceKeyingWorld(fViewWorld);
        replaceKeyingWorld(fGraphicsWorld);
        replaceKeyingWorld(fCompositeWorld);
        CalculateResizeRects();
    }
}

// Takes ownership of `by`. The manager has to let go first, because the reset frees the old
// offscreen, and a worker could still be keying from it.
void TDropImagePicture::replaceKeyingWorld(tOwnedOffscreen& world, GWorldPtr by) {
    fKeying.LetGoOf(world.get());
    world.reset(by);
}

Rect TDropImagePicture::Extent() const { return Rect{0, 0, clamp16(fFrame.height()), clamp16(fFrame.width())}; }

// Only the rectangles are worked out again here; the view keeps its old placement until something
// prepares it.
void TDropImagePicture::SetResizeMode(short mode) {
    fResizeMode = mode;
    CalculateResizeRects();
}

void TDropImagePicture::SetBorderSpecs(short hasBorder, short width, const RGBColor& color) {
    fHasBorder = hasBorder;
    fBorderWidth = width;
    fBorderColor = color;
}

void TDropImagePicture::SetDoOtherAngle(short useAnyAngle, short angle, short direction, bool redraw) {
    // Only the first angle given is remembered as the first; later calls change the current angle
    // and leave this pair alone.
    if (fFirstAngle == kDropAngleUnset) {
        fFirstAngle = angle;
        fFirstDirection = direction;
    }
    fUseAnyAngle = useAnyAngle;
    fAngle = angle;
    fAngleDirection = direction;
    fRotatedBounds = dropRotatedBounds(fFrame);
    if (redraw)
        prepareAndTell();
}

short TDropImagePicture::GetAngle(short& direction) const {
    direction = fAngleDirection;
    return fAngle;
}

// --- The picture ---

void TDropImagePicture::SetPicture(const tDropPicture& picture) {
    fSource = picture;
    // A new picture starts from the node's starting rotation, whole degrees only, and loses any
    // turn the operator gave the previous one.
    fTurn = normalisedDegrees(long(fRotationStart));
    // The order matters: `remake` makes the preview, `CalculateResizeRects` measures it, and the
    // preparation then places it. The other methods that remake the picture follow the same
    // sequence.
    remake();
    CalculateResizeRects();
    prepareAndTell();
}

// Gives another reading of the picture the same turn, conditioning and colour as the one shown,
// without changing the node. The caller owns the result, which is null only when the turned copy
// fails; a failed conditioning or colouring is ignored.
tOwnedOffscreen TDropImagePicture::MadeLikeThis(GWorldPtr read) const {
    tOwnedOffscreen made = turnedCopy(read, fTurn);
    if (!made)
        return made;
    (void)conditionDropPicture(made.get(), fConditioning);
    if (!neutral(fColorAdjust))
        (void)ApplyColorSettingsToOffscreen(made.get(), fColorAdjust, made.get());
    return made;
}

// Starts again from the source rather than from `fConditioned`, because conditioning does not undo
// itself: mirroring a mirrored picture would turn it back, and grey cannot regain its colour.
void TDropImagePicture::Recondition() {
    remake();
    CalculateResizeRects();
    prepareAndTell();
}

void TDropImagePicture::Rotate(long command) {
    long add = 0;
    if (command == kRotate90Command)
        add = 90;
    else if (command == kRotate180Command)
        add = 180;
    else if (command == kRotate270Command)
        add = 270;
    else
        return;
    // The sum may pass a full circle; `SetTurn` brings it back, so 270 plus 90 becomes 0.
    SetTurn(short(fTurn + add));
}

void TDropImagePicture::SetTurn(short degrees) {
    const short turn = normalisedDegrees(degrees);
    // The masks turn before `remake`, since `turnMasksBy` needs the size of the preview they were
    // drawn on. The difference may be negative: going from 270 to 90 gives -180, which is then
    // taken as 180.
    turnMasksBy(short(turn - fTurn));
    fTurn = turn;
    remake();
    CalculateResizeRects();
    prepareAndTell();
}

// The new source already contains the turn, so `fTurn` stays as it is and only the masks follow.
// Adding `degrees` to `fTurn` as well would turn the picture twice.
void TDropImagePicture::TakeTurnedPicture(const tDropPicture& picture, short degrees) {
    turnMasksBy(degrees);
    fSource = picture;
    remake();
    CalculateResizeRects();
    prepareAndTell();
}

void TDropImagePicture::turnMasksBy(short degrees) {
    if (!fPreview || normalisedDegrees(degrees) == 0)
        return;
    const Rect shown = boundsOf(fPreview.get());
    fKeying.TurnMasks(normalisedDegrees(degrees), Point{SInt16(shown.height()), SInt16(shown.width())});
}

// Turned, conditioned and kept, then coloured; the picture as read stays as it is (other nodes
// may show it).
void TDropImagePicture::remake() {
    // Everything derived is dropped first, so a failure further down leaves no preview and
    // `Prepare4Drawing` declines instead of showing the previous image.
    fConditioned.reset();
    fPreview.reset();
    replaceKeyingWorld(fViewWorld);
    if (!fSource)
        return;
    tOwnedOffscreen conditioned = turnedCopy(fSource.get(), fTurn);
    if (!conditioned)
        return;
    (void)conditionDropPicture(conditioned.get(), fConditioning); // a failed toning shows what it could
    // The colour goes onto a second copy. `fConditioned` stays uncoloured, so that a later colour
    // change starts from it and adjustments do not pile up.
    fPreview.reset(myDuplicateGWorld(conditioned.get()));
    fConditioned = std::move(conditioned);
    if (fPreview && !neutral(fColorAdjust))
        (void)ApplyColorSettingsToOffscreen(fPreview.get(), fColorAdjust, fPreview.get());
}

tOwnedOffscreen TDropImagePicture::GetOriginalPreviewImage() const {
    return tOwnedOffscreen(fConditioned ? myDuplicateGWorld(fConditioned.get()) : nullptr);
}

void TDropImagePicture::GetColorAdjustValues(myImageColorAdjustInfo* colour) const {
    if (colour)
        *colour = fColorAdjust;
}

// Without `reload` the values are only stored, and the view is prepared from the preview as
// already coloured. With it the preview is coloured afresh; if the copy cannot be made, the old
// preview stays.
void TDropImagePicture::RedrawImageWithNewColorSettings(const myImageColorAdjustInfo& colour, bool reload) {
    fColorAdjust = colour;
    if (reload && fConditioned) {
        tOwnedOffscreen preview = GetOriginalPreviewImage();
        if (preview && !neutral(fColorAdjust))
            (void)ApplyColorSettingsToOffscreen(preview.get(), fColorAdjust, preview.get());
        if (preview)
            fPreview = std::move(preview);
    }
    prepareAndTell();
}

// Empties the node of its image and its shift, zoom and colour, while frame, turn, conditioning
// and border stay. Nothing is left to prepare, so the change is only announced.
void TDropImagePicture::ResetView() {
    fSource.reset();
    fConditioned.reset();
    fPreview.reset();
    replaceKeyingWorld(fViewWorld);
    replaceKeyingWorld(fGraphicsWorld);
    replaceKeyingWorld(fCompositeWorld);
    fColorAdjust = {};
    fShift = {0, 0};
    fZoom = 0;
    fFillCropRect = fFitRect = fSourceRect = fDestRect = fVisibleRect = Rect{};
    changed();
}

// Neither redraws nor recolours. `remake` reads `fColorAdjust`, so a colour dropped here before
// `SetPicture` is not applied to the new picture.
void TDropImagePicture::KeepForNewImage(bool zoom, bool shift, bool colour) {
    if (!zoom)
        fZoom = 0;
    if (!shift)
        fShift = {0, 0};
    if (!colour)
        fColorAdjust = {};
}

void TDropImagePicture::TakeShiftZoomColour(Point shift, short zoom, const myImageColorAdjustInfo& colour) {
    // Shift and zoom are stored first, so that the single preparation in either branch below
    // already uses all three values.
    fShift = shift;
    fZoom = zoom;
    const bool recolour = std::memcmp(&colour, &fColorAdjust, sizeof colour) != 0;
    if (recolour)
        RedrawImageWithNewColorSettings(colour, true);
    else
        prepareAndTell();
}

// --- Shift and zoom ---

void TDropImagePicture::GetOffset(Point& offset) const {
    offset = fShift;
    // On a mirrored node the horizontal shift is reported with its sign turned, while `SetOffset`
    // stores what it is given. A stored 10 reads as -10 here, so the value read is not the one to
    // hand back.
    if (fConditioning.mirror)
        offset.h = clamp16(-long(offset.h));
}

void TDropImagePicture::SetOffset(Point shift) {
    fShift = shift;
    prepareAndTell();
}

void TDropImagePicture::Offset(Point delta) {
    // Added as long and clamped, so that repeated moves stop at the 16-bit limit instead of
    // wrapping to the other side.
    fShift = Point{clamp16(long(fShift.v) + delta.v), clamp16(long(fShift.h) + delta.h)};
    prepareAndTell();
}

void TDropImagePicture::OffsetRect(Point delta) { Offset(dropScaledShift(delta, fFillCropRect, Extent())); }

void TDropImagePicture::SetZoomValue(short value) {
    // The value is cut to whole zoom steps towards zero; what does not fill a step is lost.
    fZoom = dropZoomOfValue(value);
    prepareAndTell();
}

void TDropImagePicture::ZoomIn() {
    ++fZoom;
    prepareAndTell();
}

void TDropImagePicture::ZoomOut() {
    --fZoom;
    prepareAndTell();
}

void TDropImagePicture::ResetZoom() {
    fZoom = 0;
    prepareAndTell();
}

void TDropImagePicture::ResetShift() {
    fShift = {0, 0};
    prepareAndTell();
}

void TDropImagePicture::Reset() {
    fZoom = 0;
    fShift = {0, 0};
    prepareAndTell();
}

// True means the key was used, and the view has then been prepared and announced; false leaves the
// key to the caller. `Point` takes the vertical part first, hence the zero in front for left and
// right.
bool TDropImagePicture::DoShiftZoom(char key) {
    switch (key) {
    case kDropKeyLeft:
        Offset(Point{0, -kDropShiftStep});
        return true;
    case kDropKeyRight:
        Offset(Point{0, kDropShiftStep});
        return true;
    case kDropKeyUp:
        Offset(Point{-kDropShiftStep, 0});
        return true;
    case kDropKeyDown:
        Offset(Point{kDropShiftStep, 0});
        return true;
    case '+':
        ZoomIn();
        return true;
    case '-':
        ZoomOut();
        return true;
    default:
        return false;
    }
}

void TDropImagePicture::SetDragging(bool dragging) {
    if (dragging == fDragging)
        return;
    fDragging = dragging;
    // Leaving the fast mode prepares once at full quality.
    if (!dragging)
        prepareAndTell();
}

// --- Preparation ---

void TDropImagePicture::CalculateResizeRects() {
    // Needs a preview to measure. Only the rectangle of the current resize mode is renewed; the
    // other keeps its earlier value.
    if (!fPreview)
        return;
    const Rect picture = boundsOf(fPreview.get());
    if (fResizeMode == kDropResizeFill)
        fFillCropRect = CropAndResize(picture, Extent(), fCropPlacement);
    else
        fFitRect = CalculateMaximumRect(Extent(), picture, true);
}

// The result does not report success: it is true when the previous placement left a margin at the
// bottom or right of the frame, and false also when nothing could be prepared. The view offscreen
// is reused between calls and erased each time.
bool TDropImagePicture::Prepare4Drawing() {
    const Rect extent = Extent();
    if (!fPreview || extent.isEmpty())
        return false;
    if (!fViewWorld)
        fViewWorld.reset(myNewGWorld(&extent));
    if (!fViewWorld)
        return false;
    const Rect picture = boundsOf(fPreview.get());
    // The placement every print of the node's slot draws by.
    const tOwnFramingRects placed =
        placeByOwnFraming(picture, extent, fResizeMode == kDropResizeFill, fCropPlacement, GetZoomValue(), fShift);
    fSourceRect = placed.source;
    fVisibleRect = fDestRect = placed.destination;
    // A keyed node's frame is erased with the backdrop, so what the picture leaves uncovered
    // keys out with it.
    const bool keyed = fKeying.IsComposite();
    long erase = kWhitePixel;
    if (keyed) {
        const RGBColor backdrop = fKeying.BackdropColor();
        // The 16-bit components are cut to their high bytes and packed as red, green, blue under a
        // zero top byte: pure green (0, 65535, 0) becomes 0x0000FF00.
        erase = (long(backdrop.red >> 8) << 16) | (long(backdrop.green >> 8) << 8) | long(backdrop.blue >> 8);
        // The view is about to change, so the last keying no longer matches it; `KeyOverPage`
        // would otherwise return the old composite over an unchanged page.
        fKeying.InvalidateComposite();
    }
    (void)fillPixelMap(fViewWorld.get(), erase);
    if (!placed.source.isEmpty() && !placed.destination.isEmpty()) {
        // While dragging, a plain copy keeps up with the mouse. At rest the picture is resampled
        // as a print places it: a key made of every picture pixel's colours, not of a scattered
        // few, shows on the screen what the print keys.
        if (fDragging)
            (void)copyGWorldToGWorld(fPreview.get(), fViewWorld.get(), &placed.source, &placed.destination);
        else
            (void)placeResampled(fPreview.get(), placed.source, fViewWorld.get(), placed.destination,
                                 chooseResampling(placed.source, placed.destination), false);
    }
    if (keyed && fKeying.HasJunkSelection()) {
        tJunkMaskStructure masks[kDropJunkMaskCount];
        // The masks are kept in picture pixels and must move by the same two rectangles as the
        // picture itself, or the selection would slip against it when shifted or zoomed.
        fKeying.MappedJunkMasks(placed.source, placed.destination, masks);
        copySelectionToAlphaChannelOffscreen(fViewWorld.get(), masks);
    }
    // `fLastDestRect` still holds the placement before this one. With a frame 400 wide, a previous
    // destination ending at 380 answers true; during a drag the answer is false.
    const bool margins = !fDragging && (fLastDestRect.bottom < extent.bottom || fLastDestRect.right < extent.right);
    fLastDestRect = placed.destination;
    return margins;
}

namespace {

bool samePixels(GWorldPtr a, GWorldPtr b) {
    const CLockedPixels pa(a), pb(b);
    const tPixelView& va = pa.view();
    const tPixelView& vb = pb.view();
    // A failed lock or a different size counts as different, so doubt leads to a new keying and
    // not to a stale composite. The rows are compared as four bytes a pixel, alpha included.
    if (!va.isValid() || !vb.isValid() || !va.sameSizeAs(vb))
        return false;
    for (int y = 0; y < va.height; ++y)
        if (std::memcmp(va.row(y), vb.row(y), size_t(va.width) * 4) != 0)
            return false;
    return true;
}

} // namespace

tOwnedOffscreen TDropImagePicture::ReadBeneath(GWorldPtr page, const Rect& frame) const {
    const Rect extent = Extent();
    tOwnedOffscreen background(page ? myNewGWorld(&extent) : nullptr);
    if (!background)
        return {};
    // A turned node is drawn turned: each keyed-out pixel shows what lies beneath the place it
    // lands on, not beneath the unturned frame.
    const short turned = ShownAngle();
    const bool taken = turned != 0 ? ReadBeneathRotatedRect(turned, page, background.get(), frame)
                                   : myCopyBits(page, background.get(), &frame, &extent, srcCopy, nullptr);
    return taken ? std::move(background) : tOwnedOffscreen{};
}

// Returns the node's own composite, which the caller must not free, or null when there is none to
// draw. Keying is repeated only when the view or the pixels beneath have changed since the last
// success.
GWorldPtr TDropImagePicture::KeyOverPage(GWorldPtr page, const Rect& frame) {
    if (!fKeying.IsComposite() || !fViewWorld || !page)
        return nullptr;
    // A key view keys this manager on a worker while the page draws: the last key stands, and the
    // node is keyed again when it is drawn after the render.
    if (const TKeyerMgr2* manager = fKeying.ExistingManager(); manager && manager->IsRendering())
        return fKeying.IsCompositeReady() ? fCompositeWorld.get() : nullptr;
    const Rect extent = Extent();
    tOwnedOffscreen background = ReadBeneath(page, frame);
    if (!background)
        return nullptr;
    // What lies beneath is the same and the picture did not change: the last keying stands.
    if (fKeying.IsCompositeReady() && fCompositeWorld && fGraphicsWorld && samePixels(background.get(), fGraphicsWorld.get()))
        return fCompositeWorld.get();
    // Only what lies beneath changed: the keying tools' modes stay as they were.
    const bool keepModes = fKeying.IsCompositeReady() && fCompositeWorld;
    // The background is handed over and kept, because the next call compares the page against it.
    // `keepModes` is settled before this; a prepared view has cleared the readiness, so a changed
    // picture starts with the modes reset.
    replaceKeyingWorld(fGraphicsWorld, background.release());
    if (!fCompositeWorld)
        fCompositeWorld.reset(myNewGWorld(&extent));
    if (!fCompositeWorld)
        return nullptr;
    // The exclusion mask is placed on the unturned frame like the picture; the composite is then
    // turned as a whole, the mask with it.
    const short angle = fUseAnyAngle ? DrawingAngle() : 0;
    const bool keyed = fKeying.DoChromaKeying(fViewWorld.get(), fGraphicsWorld.get(), fCompositeWorld.get(), fPreview.get(),
                                              fSourceRect, fDestRect, angle, keepModes);
    // A turned picture is laid over the page through its alpha, which the keying leaves clear.
    if (keyed && ShownAngle() != 0)
        (void)myFillOffscreen(fCompositeWorld.get());
    // A failed keying leaves the composite not ready, so the next draw tries again instead of
    // taking the old result.
    fKeying.SetCompositeReady(keyed);
    return keyed ? fCompositeWorld.get() : nullptr;
}

void TDropImagePicture::ExclusionMaskChanged() {
    TKeyerMgr2* manager = fKeying.ExistingManager();
    // A manager keying on a worker is left alone: the node is keyed afresh as the page draws it.
    if (!manager || manager->IsRendering() || !fCompositeWorld || !fPreview)
        return;
    // Picture, rectangles and angle are the ones `KeyOverPage` keys with, so the mask lands in the
    // same place either way.
    const short angle = fUseAnyAngle ? DrawingAngle() : 0;
    (void)manager->SetDoExclusionMask(fKeying.GetExclusionMask(), fPreview.get(), fSourceRect, fDestRect, angle, true);
    manager->SetReshaped(1);
}

namespace {

// The manager shows the matte while a mask is saved, and what it showed before afterwards.
class CMatteShown {
public:
    explicit CMatteShown(TKeyerMgr2& manager) : fManager(manager), fShown(manager.GetDisplayMode()) {
        if (fShown == 0)
            show(1);
    }
    ~CMatteShown() {
        // Decides by the mode found at construction, so a manager that already showed something
        // other than mode 0 is left as it was.
        if (fShown == 0)
            show(0);
    }
    CMatteShown(const CMatteShown&) = delete;
    CMatteShown& operator=(const CMatteShown&) = delete;

private:
    void show(SInt16 mode) {
        fManager.SetDisplayMode(mode);
        (void)fManager.DisplayImage();
    }
    TKeyerMgr2& fManager;
    SInt16 fShown;
};

// A copy of `picture` whose alpha is the matte's grey alone; null when it cannot be made.
tOwnedOffscreen withMatteAlpha(GWorldPtr picture, GWorldPtr matte) {
    tOwnedOffscreen copy(picture ? myDuplicateGWorld(picture) : nullptr);
    // The copy is cleared before the matte goes in, because the view's alpha can still carry the
    // junk selection.
    if (!copy || !myClearOffscreen(copy.get()) || !myCopyMaskGworldToAlphaChannel(copy.get(), matte))
        return nullptr;
    return copy;
}

constexpr short kMaskResolution = 72;

} // namespace

// Saves the matte alone, or a picture carrying it as alpha, and returns true only when the file
// was written. It needs a composite node that has been keyed before; it does not key one itself.
bool TDropImagePicture::SaveMask(long command, const tMaskFileChooser& choose, short saveAsType) {
    TKeyerMgr2* manager = fKeying.ExistingManager();
    if (command < kSaveMaskOnlyCommand || command > kSaveCKImageWithMaskCommand || !fKeying.IsComposite() ||
        !fCompositeWorld || !manager || !choose)
        return false;
    tOwnedOffscreen composite;
    if (command == kSaveCKImageWithMaskCommand) {
        // The composite is taken before the matte replaces it; with the matte shown there is none.
        if (manager->GetDisplayMode() != 0)
            return false;
        composite.reset(myDuplicateGWorld(fCompositeWorld.get()));
        if (!composite)
            return false;
    }
    // From here `fCompositeWorld` holds the matte instead of the composite. The guard lives to the
    // end of the method, so the composite returns after the file is written, and also when the
    // chooser is cancelled.
    const CMatteShown matte(*manager);
    GWorldPtr matteWorld = fCompositeWorld.get();
    const std::string name = command == kSaveMaskOnlyCommand ? "Temp File" : "Temp File 2";
    // A save-as type that names no format would write nothing: Photoshop keeps the alpha.
    const short type = command == kSaveCKImageWithMaskCommand && !getExtensionStringForSaveAsType(saveAsType).empty()
                           ? saveAsType
                           : short(kFileTypePhotoshop);
    const std::optional<std::filesystem::path> file = choose(name, type);
    if (!file)
        return false;
    switch (command) {
    case kSaveMaskOnlyCommand:
        return writeGWorldToImageFile(matteWorld, *file, kFileTypePhotoshop, kMaskResolution) == noErr;
    case kSaveImageWithMaskCommand: {
        const tOwnedOffscreen picture = withMatteAlpha(fViewWorld.get(), matteWorld);
        return picture && writeGWorldToImageFile(picture.get(), *file, kFileTypePhotoshop, kMaskResolution) == noErr;
    }
    default: {
        // At the canvas's resolution, as every save in the save-as type.
        const tOwnedOffscreen picture = withMatteAlpha(composite.get(), matteWorld);
        // A missing copy gives a null picture, and the `&&` then skips the writing and returns
        // false.
        return picture && writeGWorldToImageFile(picture.get(), *file, type, currentCanvasResolution()) == noErr;
    }
    }
}

void TDropImagePicture::changed() {
    if (fChanged)
        fChanged();
}

void TDropImagePicture::prepareAndTell() {
    (void)Prepare4Drawing();
    // Announced even when nothing could be prepared, so that a listener also learns that the node
    // has gone empty.
    changed();
}

} // namespace vorn

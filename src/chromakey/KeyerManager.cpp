/*
 * Loads a foreground and a background offscreen into byte planes, keys them into a map of 16-bit
 * pixels and draws the composite, or the matte as grey, into the output offscreen. Initialize or
 * InitializeNew has to succeed before pixels are sampled or displayed. Reshape turns samples into
 * changes of the keying block, which lives twice: as the algorithm's working block and as
 * fExported, with get and set carrying it between them. DisplayImage keys again only while
 * fReshaped is set. It can run on a worker, which StopWorker interrupts through a shared flag and
 * then waits for.
 */
#include "chromakey/KeyerManager.h"

#include "chromakey/ChromaKeyDefaults.h"
#include "chromakey/DefocusCompositing.h"
#include "chromakey/KeyShaping.h"
#include "chromakey/KeyingBands.h"
#include "chromakey/KeyingKernels.h"
#include "chromakey/PixelKeying.h"
#include "imaging/LockedPixels.h"
#include "imaging/OwnedOffscreen.h"
#include "platform/graphics/Drawing.h"
#include "platform/graphics/PortStateGuard.h"
#include "utilities/operator/ProgressIndicator.h"
#include "utilities/operator/UserMessages.h"

#include <algorithm>
#include <cstdio>

// At 0 DisplayImage keys with defocus, inward flag and shrink at zero, while the manager's own
// values stay as they are.
SInt16 gUseDefocus = 1;

namespace {

enum : short { kNoMapMessage = 1, kNoOffscreenMessage = 2 };

// Rectangle sampling keeps to this many points, spread evenly.
constexpr long kMostRectangleSamples = 32768;
constexpr short kKeyingProgressWindow = 9003;

// The conversions between offscreens and keying planes: a missing plane or offscreen is reported,
// and `convert` runs only over locked pixels.
template <typename Convert> int withLockedPixels(GWorldPtr world, bool hasPlane, Convert convert) {
    if (!hasPlane) {
        DisplayNormalMessage(kOffscreenMessages, kNoMapMessage);
        return -1;
    }
    if (!world) {
        DisplayNormalMessage(kOffscreenMessages, kNoOffscreenMessage);
        return -1;
    }
    vorn::CLockedPixels pixels(world);
    // A failed lock gives -1 without a message, unlike the two cases above.
    if (!pixels.isLocked())
        return -1;
    convert(pixels.view());
    return 0;
}

// An all-zero rectangle is the sign for no mask. One with no area elsewhere, such as top and
// bottom both 5, still counts as a mask.
bool emptyMask(const tJunkMaskStructure& m) { return m.top == 0 && m.left == 0 && m.bottom == 0 && m.right == 0; }

} // namespace

// ---- TKeyerMgr ----

TKeyerMgr::TKeyerMgr() = default;

TKeyerMgr::~TKeyerMgr() {
    fWidth = fHeight = 0;
    fPixelCount = 0;
}

// An empty foreground gives false, which Initialize returns as kKeyerNoMemory. The qualified call
// keeps to this class's AllocateMemory3 even for a derived manager.
bool TKeyerMgr::AllocateMemory() {
    fPixelCount = long(fWidth) * fHeight;
    if (fPixelCount == 0)
        return false;
    return AllocateMemory1() && AllocateMemory2() && TKeyerMgr::AllocateMemory3();
}

// Four bytes a pixel, in the byte order of the offscreen: a leading byte, then red, green and
// blue. drawOutput later uses the leading byte of the foreground as a weight.
bool TKeyerMgr::AllocateMemory1() { return fForeground.allocate(std::size_t(long(fWidth) * fHeight) * 4); }

bool TKeyerMgr::AllocateMemory2() { return fBackground.allocate(std::size_t(long(fWidth) * fHeight) * 4); }

bool TKeyerMgr::AllocateMemory3() {
    fPixelCount = long(fWidth) * fHeight;
    return fKeyed.allocate(std::size_t(fPixelCount));
}

void TKeyerMgr::CleanMemory() {
    fForeground.release();
    fBackground.release();
    fKeyed.release();
}

// The two loaded planes hold single bytes, so their element counts are already byte counts; the
// keyed map counts pixels and has to be multiplied.
std::size_t TKeyerMgr::BytesHeld() const {
    return fForeground.size() + fBackground.size() + fKeyed.size() * sizeof(pixeli);
}

// The map is packed at the offscreen's own width, not the manager's, so it needs room for the
// offscreen's width times its height.
int TKeyerMgr::ConvertGWorldToPIXELMap(GWorldPtr world, pixeli* map) {
    return withLockedPixels(world, map != nullptr, [map](const vorn::tPixelView& view) {
        for (int y = 0; y < view.height; ++y)
            for (int x = 0; x < view.width; ++x)
                map[long(y) * view.width + x] = vorn::widenPixel(view.pixel(y, x));
    });
}

int TKeyerMgr::ConvertPIXELMapToGWorld(GWorldPtr world, const pixeli* map) {
    return withLockedPixels(world, map != nullptr, [map](const vorn::tPixelView& view) {
        for (int y = 0; y < view.height; ++y)
            for (int x = 0; x < view.width; ++x) {
                const pixeli& p = map[long(y) * view.width + x];
                // The high byte of each channel is kept, so 40000 becomes 156. The map's fourth
                // channel is not written out and the leading byte is cleared.
                UInt8* out = view.pixel(y, x);
                out[0] = 0, out[1] = UInt8(p.r >> 8), out[2] = UInt8(p.g >> 8), out[3] = UInt8(p.b >> 8);
            }
    });
}

// Rows are copied whole because plane and offscreen share the byte layout. The destination steps
// by the manager's width, so a narrower offscreen leaves the rest of each plane row as it was.
int TKeyerMgr::convertWorldToPlane(GWorldPtr world, vorn::tKeyBuffer<UInt8>& plane, long width, long height) {
    return withLockedPixels(world, bool(plane), [&plane, width, height](const vorn::tPixelView& view) {
        // The plane has the manager's size; an offscreen of another size fills what they share.
        const long rows = std::min<long>(view.height, height), columns = std::min<long>(view.width, width);
        for (long y = 0; y < rows; ++y)
            std::copy_n(view.row(int(y)), columns * 4, plane.get() + y * width * 4);
    });
}

int TKeyerMgr::ConvertFGGWorldToPIXELMap() {
    return convertWorldToPlane(fForegroundWorld, fForeground, fWidth, fHeight);
}

int TKeyerMgr::ConvertBGGWorldToPIXELMap() {
    return convertWorldToPlane(fBackgroundWorld, fBackground, fWidth, fHeight);
}

int TKeyerMgr::GetPixelValueFromGWorld(GWorldPtr world, SInt16 x, SInt16 y, pixeli* pixel) {
    if (!world || !pixel)
        return -1;
    vorn::CLockedPixels pixels(world);
    const vorn::tPixelView& view = pixels.view();
    if (!pixels.isLocked() || x < 0 || y < 0 || x >= view.width || y >= view.height)
        return -1;
    const UInt8* p = view.pixel(y, x);
    // The channels keep their 8-bit values of 0 to 255; ConvertGWorldToPIXELMap is the one that
    // widens them.
    pixel->r = p[1], pixel->g = p[2], pixel->b = p[3];
    return 0;
}

namespace {

// A rectangle turned inside out counts as size 0 instead of giving a negative width or height.
void takeSize(GWorldPtr world, SInt16& width, SInt16& height) {
    Rect bounds{};
    GetPortBounds(world, &bounds);
    width = SInt16(std::max(bounds.right - bounds.left, 0));
    height = SInt16(std::max(bounds.bottom - bounds.top, 0));
}

} // namespace

// The foreground alone sets the size; a background of another size fills the shared part of its
// plane. Both offscreens are kept, so they can be converted again later. With either one missing,
// nothing is changed.
int TKeyerMgr::Initialize() {
    if (!fForegroundWorld || !fBackgroundWorld)
        return kKeyerMissingImage;
    fOperationMode = 0, fDisplayMode = 0, fReshaped = 1;
    takeSize(fForegroundWorld, fWidth, fHeight);
    // The old planes go before new ones are allocated, so that a reload does not hold both sets at
    // once.
    CleanMemory();
    if (!AllocateMemory() || !AllocateMemory3())
        return kKeyerNoMemory;
    const int result = ConvertFGGWorldToPIXELMap();
    return result == 0 ? ConvertBGGWorldToPIXELMap() : result;
}

// Does the work of Initialize with less memory in use at once: the foreground offscreen is
// disposed of before the background plane is allocated, and the background offscreen before the
// keyed map. Changing the order of these steps raises the peak.
int TKeyerMgr::InitializeNew() {
    if (!fForegroundWorld || !fBackgroundWorld)
        return kKeyerMissingImage;
    fOperationMode = 0, fDisplayMode = 0, fReshaped = 1;
    takeSize(fForegroundWorld, fWidth, fHeight);
    fPixelCount = long(fWidth) * fHeight;
    CleanMemory();
    // Each offscreen goes as soon as it is converted; one not yet converted stays the caller's.
    if (!AllocateMemory1())
        return kKeyerNoMemory;
    if (const int result = ConvertFGGWorldToPIXELMap(); result != 0)
        return result;
    fForegroundWorld = myDisposeGWorld(fForegroundWorld);
    if (!AllocateMemory2())
        return kKeyerNoMemory;
    if (const int result = ConvertBGGWorldToPIXELMap(); result != 0)
        return result;
    fBackgroundWorld = myDisposeGWorld(fBackgroundWorld);
    return AllocateMemory3() ? 0 : kKeyerNoMemory;
}

// Gives all four stored bytes, the leading one included. When it returns false the two arrays are
// left untouched.
bool TKeyerMgr::GetLoadedPixels(SInt16 x, SInt16 y, UInt8 foreground[4], UInt8 background[4]) const {
    if (!fForeground || !fBackground || x < 0 || y < 0 || x >= fWidth || y >= fHeight)
        return false;
    const std::size_t at = (std::size_t(y) * std::size_t(fWidth) + std::size_t(x)) * 4;
    std::copy_n(fForeground.get() + at, 4, foreground);
    std::copy_n(fBackground.get() + at, 4, background);
    return true;
}

fixcoef* TKeyerMgr::GetParameters() { return &fExported; }

void TKeyerMgr::SetParameters(const fixcoef& block) { fExported = block; }

// ---- TKeyerMgr2 ----

TKeyerMgr2::TKeyerMgr2() {
    // The program-wide values are taken once, here. Later changes to them reach this manager
    // through SetDefocusValues, and GetDefocusValues without arguments writes the manager's own
    // back.
    fDefocusValue = gDefocusValue;
    fInwardFlag = gInwardFlag;
    fShrinkValue = gShrinkValue;
    // The exported block starts as the algorithm's factory block (spill processing off), so a
    // fresh manager keys nothing until a backdrop is sampled or a block is loaded.
    fAlgorithm.get(&fExported);
}

// The worker uses this object's planes and algorithm, so it must have finished before they are
// destroyed.
TKeyerMgr2::~TKeyerMgr2() { StopWorker(); }

// This belongs before the start of the worker: StopWorker returns at once while the busy flag is
// clear, and so would not wait for a worker about to begin.
void TKeyerMgr2::BeginWorker() {
    const std::lock_guard lock(fWorkerLock);
    fWorkerBusy = true;
    fStopWorker = false;
}

int TKeyerMgr2::WorkerDisplayImage() {
    const int result = DisplayImage();
    EndWorker();
    return result;
}

// The stop request is cleared as well, so that it does not cut short a later display. Notifying
// under the lock keeps a waiting destructor from going on before notify_all has returned.
void TKeyerMgr2::EndWorker() {
    const std::lock_guard lock(fWorkerLock);
    fWorkerBusy = false;
    fStopWorker = false;
    fWorkerDone.notify_all();
}

// Without a busy worker no request is left behind. The wait gives up the lock, which EndWorker
// needs to clear the flag. The worker itself must not call this, as it would wait for its own end.
void TKeyerMgr2::StopWorker() {
    std::unique_lock lock(fWorkerLock);
    if (!fWorkerBusy)
        return;
    fStopWorker = true;
    fWorkerDone.wait(lock, [this] { return !fWorkerBusy; });
}

bool TKeyerMgr2::IsWorkerBusy() const {
    const std::lock_guard lock(fWorkerLock);
    return fWorkerBusy;
}

// The mask plane is made only when a mask is set (SetDoExclusionMask).
bool TKeyerMgr2::AllocateMemory() { return TKeyerMgr::AllocateMemory(); }

// The matte's plane for its defocus comes with the keyed map, so that no keying has to fault in
// fresh pages for it. Without it the defocus finds memory of its own, so it is not required.
bool TKeyerMgr2::AllocateMemory3() {
    if (!TKeyerMgr::AllocateMemory3())
        return false;
    // Without the plane the defocus takes memory of its own when it runs.
    (void)fMattePlane.allocate(std::size_t(fPixelCount));
    return true;
}

// The mask plane goes with the others; SetDoExclusionMask or TakeMaskScaled makes it again for the
// new size.
void TKeyerMgr2::CleanMemory() {
    TKeyerMgr::CleanMemory();
    fMask.release();
    fMattePlane.release();
}

std::size_t TKeyerMgr2::BytesHeld() const {
    return TKeyerMgr::BytesHeld() + fMask.size() + fMattePlane.size() * sizeof(UInt16);
}

// The exported block is overwritten from the working block at each call. Changes made through the
// returned pointer therefore have to go through SetParameters before the next call, or they are
// lost.
fixcoef* TKeyerMgr2::GetParameters() {
    fAlgorithm.get(&fExported);
    return &fExported;
}

void TKeyerMgr2::SetParameters(const fixcoef& block) {
    fExported = block;
    fAlgorithm.set(&fExported);
    fAlgorithm.forgetPick(); // a loaded block is cleaned as it was made
}

// The values are not checked here; DisplayImage reports those out of range and sets them to 0.
void TKeyerMgr2::SetDefocusValues(SInt16 defocus, SInt16 inward, float shrink) {
    fDefocusValue = defocus, fInwardFlag = inward, fShrinkValue = shrink;
}

void TKeyerMgr2::GetDefocusValues(SInt16* defocus, SInt16* inward, float* shrink) const {
    *defocus = fDefocusValue, *inward = fInwardFlag, *shrink = fShrinkValue;
}

void TKeyerMgr2::GetDefocusValues() const {
    gDefocusValue = fDefocusValue, gInwardFlag = fInwardFlag, gShrinkValue = fShrinkValue;
}

// Draws the mask shape at source size, copies it scaled into an offscreen of the output's size and
// takes the result as the mask plane. Before pixels are loaded the mask is only remembered, and
// the call has to be repeated for a plane to be made. A failure returns false and leaves the mask
// switched off.
bool TKeyerMgr2::SetDoExclusionMask(const tJunkMaskStructure& mask, GWorldPtr source, const Rect& sourceRect,
                                    Rect destRect, SInt16, bool keepOffset) {
    fExternalMaskInUse = emptyMask(mask) ? 0 : 1;
    fExclusionMask = mask;
    if (fPixelCount == 0)
        return true;
    if (!fMask && !fMask.allocate(std::size_t(fPixelCount))) {
        fExternalMaskInUse = 0;
        return false;
    }
    // Cleared first, so that pixels beyond a smaller output offscreen stay 0 instead of keeping an
    // older mask.
    std::fill_n(fMask.get(), fMask.size(), UInt8(0));
    if (!fExternalMaskInUse)
        return true;
    if (!source || !fOutputWorld) {
        fExternalMaskInUse = 0;
        return false;
    }
    Rect sourceBounds{}, outputBounds{};
    GetPortBounds(source, &sourceBounds);
    GetPortBounds(fOutputWorld, &outputBounds);
    vorn::tOwnedOffscreen shape(myNewGWorld(&sourceBounds));
    vorn::tOwnedOffscreen placed(myNewGWorld(&outputBounds));
    if (!shape || !placed) {
        fExternalMaskInUse = 0;
        return false;
    }
    {
        CPortStateGuard scope(shape.get());
        // Black on white gives 0 inside the shape and 255 around it once the green byte is read
        // below.
        RGBBackColor(&gRGBWhiteColor);
        RGBForeColor(&gRGBBlackColor);
        EraseRect(&sourceBounds);
        const Rect area{mask.top, mask.left, mask.bottom, mask.right};
        if (mask.shape == kOvalMaskShape)
            PaintOval(&area);
        else
            PaintRect(&area);
    }
    // Moves the target rectangle to the origin and keeps its size: top 20, left 30, bottom 220,
    // right 330 becomes 0, 0, 200, 300.
    if (!keepOffset) {
        const SInt16 h = destRect.left, v = destRect.top;
        destRect = {SInt16(destRect.top - v), SInt16(destRect.left - h), SInt16(destRect.bottom - v),
                    SInt16(destRect.right - h)};
    }
    const bool copied = myCopyBits(shape.get(), placed.get(), &sourceRect, &destRect, srcCopy, nullptr);
    vorn::CLockedPixels pixels(placed.get());
    if (!copied || !pixels.isLocked()) {
        fExternalMaskInUse = 0;
        return false;
    }
    const vorn::tPixelView& view = pixels.view();
    const int rows = std::min<int>(view.height, fHeight), columns = std::min<int>(view.width, fWidth);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            fMask.get()[long(y) * fWidth + x] = view.pixel(y, x)[vorn::kGreenByte];
    return true;
}

// Carries a mask over to a manager of another size, for example a smaller one for the screen. True
// with the mask off means the other had none in use or no pixels are loaded here; false means the
// plane could not be allocated. The mask rectangle is copied as it is, unscaled.
bool TKeyerMgr2::TakeMaskScaled(const TKeyerMgr2& from) {
    fExclusionComposite = from.fExclusionComposite;
    fExclusionMask = from.fExclusionMask;
    fExternalMaskInUse = 0;
    if (!from.fExternalMaskInUse || !from.fMask || from.fWidth <= 0 || from.fHeight <= 0 || fPixelCount == 0)
        return true;
    if (fMask.size() != std::size_t(fPixelCount)) {
        fMask.release();
        if (!fMask.allocate(std::size_t(fPixelCount)))
            return false;
    }
    // Each pixel takes the mask at its centre in the other's pixels.
    for (long y = 0; y < fHeight; ++y) {
        // The factors of 2 take the pixel's centre in whole numbers: from 100 rows to 50, row 0
        // reads row (1 * 100) / 100 = 1 and row 49 reads row 99.
        const long fromY = std::min<long>(from.fHeight - 1, (2 * y + 1) * from.fHeight / (2 * long(fHeight)));
        for (long x = 0; x < fWidth; ++x) {
            const long fromX = std::min<long>(from.fWidth - 1, (2 * x + 1) * from.fWidth / (2 * long(fWidth)));
            fMask.get()[y * fWidth + x] = from.fMask.get()[fromY * from.fWidth + fromX];
        }
    }
    fExternalMaskInUse = 1;
    return true;
}

// With take the pixel at x, y becomes the last sample; without it the last sample is applied once
// more and x and y are ignored. A point outside the image returns false before anything has
// changed.
bool TKeyerMgr2::Reshape(SInt16 x, SInt16 y, bool take) {
    if (take) {
        if (!foregroundPlane() || x < 0 || y < 0 || x >= fWidth || y >= fHeight)
            return false;
        const pixeli p = vorn::widenPixel(foregroundPlane() + (long(y) * fWidth + x) * 4);
        fLastSample.r = p.r, fLastSample.g = p.g, fLastSample.b = p.b;
    }
    // A copy, because jut_out moves the pixel it is given. Repeating the tool on the kept sample
    // would otherwise drift further from the key colour each time.
    pixeli sample = fLastSample;
    // These tools shape the exported block: take the working block first, so that what picks
    // and cleans made since the last read is kept and not overwritten below.
    const bool onExported = fOperationMode >= kKeyFineTune && fOperationMode <= kKeyTuneAxis;
    if (onExported)
        fAlgorithm.get(&fExported);
    switch (fOperationMode) {
    case kKeySelectBackground:
        fAlgorithm.pb_select_bg(&sample);
        break;
    case kKeyCleanBackground:
        fAlgorithm.pb_clean_bg(&sample, 1);
        break;
    case kKeyCleanForeground:
        fAlgorithm.pb_clean_fg(&sample, 1);
        break;
    case kKeyFineTune:
        // The radii are recorded before the growth below, so the sliders start from the state
        // before this stroke. At weight 0.5 an outer radius of 20000 then becomes 21000.
        registTuneaxis(sample, 0, 0, &fExported);
        for (int k = 0; k < 3; ++k) {
            float& radius = fExported.l_out[gKeyTuneState.tune_axis[k]];
            radius = float(radius * (1 + 0.1 * gKeyTuneState.tune_contrib[k]));
        }
        remove_inconsistence(2, &fExported);
        break;
    case kKeySpillSample:
        // No nesting step is needed, as the outer radii can only grow here.
        jut_out(&sample, 1, &fExported);
        break;
    case kKeyMatteSample:
        dnt_mid(&sample, 1, &fExported);
        // The middle radii may have dropped below the inner ones, which are lowered to match.
        remove_inconsistence(1, &fExported);
        break;
    case kKeyTuneAxis:
        // Moves no radius; it chooses the axes that the three sliders work on.
        registTuneaxis(sample, 0, 0, &fExported);
        break;
    default:
        break;
    }
    // Changes made on the exported block reach the working block at once, so that a later
    // GetParameters does not replace them with the working block.
    if (onExported)
        fAlgorithm.set(&fExported);
    fReshaped = 1;
    return true;
}

// Applies the current tool to a grid of points, one full Reshape for each. The right and bottom
// edges are included once clamped to the image, and a rectangle wholly outside it samples nothing.
void TKeyerMgr2::Reshape(const Rect& area) {
    const SInt16 left = std::max<SInt16>(area.left, 0), top = std::max<SInt16>(area.top, 0);
    const SInt16 right = std::min<SInt16>(area.right, SInt16(fWidth - 1));
    const SInt16 bottom = std::min<SInt16>(area.bottom, SInt16(fHeight - 1));
    const long n = long(area.right - area.left) * long(area.bottom - area.top);
    // The step holds in both directions, so large areas stay well below the limit: 400 by 300 is
    // 120000 points, 120000 / 32768 + 1 gives step 4, and about 7,700 points are taken.
    const int step = n > kMostRectangleSamples ? int(n / kMostRectangleSamples + 1) : 1;
    TMyProgressIndicator* progress = getTMyProgressIndicator();
    progress->Start(step, kKeyingProgressWindow, Str255::fromUtf8("Chroma Keying…"), 0);
    progress->Continue(1);
    for (long x = left; x <= right; x += step)
        for (long y = top; y <= bottom; y += step)
            Reshape(SInt16(x), SInt16(y), true);
    progress->Stop();
}

// Sets the radii from the recorded ones, so the value is a position and not an increment: core
// 20000, weight 0.5 and value 1000 give 20500, and value 0 gives 20000 again. The radii must
// belong to fExported, which is refreshed first. registTuneaxis has to have recorded a triangle
// before.
void TKeyerMgr2::applySlider(float value, float* radii, const float core[3], int keep) {
    fAlgorithm.get(&fExported); // keep the strokes made since the last read
    for (int k = 0; k < 3; ++k) {
        float& radius = radii[gKeyTuneState.tune_axis[k]];
        radius = core[k] + gKeyTuneState.tune_contrib[k] * value;
        if (radius < 1.0f)
            radius = 1.0f;
    }
    // Neighbouring polyhedra pushed along here stay moved when the slider goes back.
    remove_inconsistence(keep, &fExported);
    fAlgorithm.set(&fExported);
}

void TKeyerMgr2::Reshape_for_spill_slider(float value) {
    applySlider(value, fExported.l_out, gKeyTuneState.tune_core_out, 2);
}

void TKeyerMgr2::Reshape_for_trans_slider(float value) {
    applySlider(value, fExported.l_mid, gKeyTuneState.tune_core_mid, 1);
}

void TKeyerMgr2::Reshape_for_detail_slider(float value) {
    applySlider(value, fExported.l_in, gKeyTuneState.tune_core_in, 0);
}

// Keys if something was reshaped, then draws. An early return, whether stopped or out of memory,
// leaves fReshaped set, so the next call does the whole work again.
int TKeyerMgr2::DisplayImage() {
    char text[96];
    if (fDefocusValue < 0 || fDefocusValue > 50) {
        std::snprintf(text, sizeof text, "fDefocusValue is out of range %i", int(fDefocusValue));
        DisplayNormalMessage(text);
        fDefocusValue = 0;
    }
    if (fShrinkValue < 0.0f || fShrinkValue > 1.0f) {
        std::snprintf(text, sizeof text, "fShrinkValue is %f", double(fShrinkValue));
        DisplayNormalMessage(text);
        fShrinkValue = 0.0f;
    }
    // Nothing to draw into or from counts as success.
    if (!fOutputWorld || !keyedMap())
        return noErr;
    if (fReshaped) {
        fAlgorithm.extmsk(fExternalMaskInUse);
        if (gUseDefocus == 0) {
            fAlgorithm.defocus(0), fAlgorithm.inward_flag(0), fAlgorithm.shrink_val(0.0f);
        } else {
            // The defocus is scaled down with the image and cut to a whole number: 10 at a scaling
            // factor of 4 gives 2.
            fAlgorithm.defocus(int(fDefocusValue / fScalingFactor));
            fAlgorithm.inward_flag(fInwardFlag);
            fAlgorithm.shrink_val(fShrinkValue);
        }
        fAlgorithm.translate();
        vorn::tKeySources sources;
        sources.width = fWidth, sources.height = fHeight;
        sources.foreground8 = foregroundPlane();
        sources.background8 = backgroundPlane();
        sources.mask8 = fMask.get();
        if (fAlgorithm.pixelproc(sources, keyedMap()) != kKeyingDone)
            return kKeyerNoMemory;
        // The matte is the fourth channel of the keyed map, so neighbours lie 4 values apart and
        // rows fWidth * 4.
        const vorn::tBlurImage matte{&keyedMap()->a, 4, std::ptrdiff_t(fWidth) * 4, 1};
        // The blur's radius follows the scale keyed at; the matte moves in by the defocus value
        // itself, so that the screen's smaller key moves it as the print's does.
        const int inwardRadius = gUseDefocus == 0 ? 0 : fDefocusValue;
        if (!vorn::defocusMatte(matte, fWidth, fHeight, fAlgorithm.defocusRadius(), fAlgorithm.inward(),
                                fAlgorithm.shrink(), fMattePlane.get(), inwardRadius))
            return kKeyerNoMemory;
    }
    // Stopped, the keyed pixels stay but the output is left as it is: the next display keys again.
    if (fStopWorker)
        return kKeyerStopped;
    // The bands also end early on a stop, so the flag is tested again afterwards; the output may
    // then be partly drawn.
    const bool drawn = drawOutput();
    if (fStopWorker)
        return kKeyerStopped;
    if (!drawn)
        return kKeyerNoMemory;
    fReshaped = 0;
    return noErr;
}

// The composite (or the matte as grey) made from the keyed pixels straight into the output.
bool TKeyerMgr2::drawOutput() {
    vorn::CLockedPixels pixels(fOutputWorld);
    if (!pixels.isLocked())
        return false;
    const vorn::tPixelView& view = pixels.view();
    // The loops cover what output and image share, while the planes are still indexed by the
    // manager's width.
    const int rows = std::min<int>(view.height, fHeight), columns = std::min<int>(view.width, fWidth);
    const pixeli* keyed = keyedMap();
    const UInt8* background = backgroundPlane();
    const UInt8* foreground = foregroundPlane();
    const bool matteOnly = fDisplayMode != 0;
    const bool restoreSelection = fExclusionComposite != 0 && foreground;
    return vorn::runKeyingBands(rows, [&](long first, long end, long) {
        // The flag is read once a row, so a stop takes effect within a row of each band. Relaxed
        // order is enough, as no other data depends on it.
        for (long y = first; y < end && !fStopWorker.load(std::memory_order_relaxed); ++y) {
            UInt8* out = view.row(int(y));
            for (int x = 0; x < columns; ++x, out += 4) {
                const long i = y * fWidth + x;
                const pixeli& k = keyed[i];
                out[0] = 0;
                if (matteOnly) {
                    out[1] = out[2] = out[3] = UInt8(k.a >> 8);
                    continue;
                }
                UInt8 composite[3];
                vorn::compositeOverBytes(k, background + i * 4, composite);
                if (restoreSelection) {
                    const UInt8* fg = foreground + i * 4;
                    // The leading byte of the foreground weighs the original foreground against
                    // the composite, channel by channel.
                    const float w = convertUInt8ToFloat(fg[0]);
                    for (int c = 0; c < 3; ++c)
                        composite[c] = vorn::finalCompositeChannel(fg[c + 1], composite[c], w);
                }
                out[1] = composite[0], out[2] = composite[1], out[3] = composite[2];
            }
        }
    });
}

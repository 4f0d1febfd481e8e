// An image slot printed by the photo station: the current image read once through the current-
// image cache, colour-adjusted and masked, turned to the slot when asked, cropped at the
// picture's own resolution, zoomed and shifted, then resampled once into the slot (or keyed
// over the page), with its graphic and border. Every failure answers false, so that a page is
// never taken for drawn when a slot of it is not.

#include "layout/drawing/ImageSlotDrawing.h"
#include "settings/ReviewWindowModes.h"

#include "chromakey/ChromaKeyDefaults.h"
#include "chromakey/PrintPathKeying.h"
#include "imaging/ColorAdjust.h"
#include "imaging/CropGeometry.h"
#include "imaging/ImageCache.h"
#include "imaging/Masks.h"
#include "imaging/OwnedOffscreen.h"
#include "imaging/PreviewPictureFiles.h"
#include "imaging/Resampling.h"
#include "imaging/Rotation.h"
#include "layout/drawing/PicturePlacement.h"
#include "layout/drawing/PrintRects.h"
#include "layout/drawing/RotatedDrawing.h"
#include "layout/drawing/SlotKeyer.h"
#include "layout/drawing/SlotPictureRead.h"
#include "layout/drawing/SlotPictureSource.h"
#include "layout/drawing/SlotRenderer.h"
#include "layout/graphics/GraphicsFolder.h"
#include "layout/objects/ImageObject.h"
#include "layout/objects/OverlayObjects.h"
#include "platform/files/FileSpecs.h"
#include "platform/streams/CBufferStream_AC.h"
#include "platform/toolbox/Failure.h"
#include "platform/graphics/Drawing.h"
#include "platform/graphics/PortStateGuard.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "settings/CanvasModel.h"
#include "sittings/PerImageRecordFiles.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

using vorn::tOwnedOffscreen;

// The image number the composed page of the review window is cached under.
inline constexpr short kComposedPageImageNumber = 999;
// Box averaging, as the page thumbnails: a reduced photo keeps its fine lines.
inline constexpr short kSampleResampling = 2;

namespace {

bool isEmptyMask(const tJunkMaskStructure& m) { return Rect{m.top, m.left, m.bottom, m.right}.isEmpty(); }

bool isNoAdjustment(const myImageColorAdjustInfo& c) {
    return !c.red && !c.green && !c.blue && !c.dark && !c.light && !c.gamma;
}

// A mask given in the picture's pixels, in the pixels of a copy that took `from` of the picture
// into `to`.
tJunkMaskStructure mappedMask(const tJunkMaskStructure& m, const Rect& from, const Rect& to) {
    if (isEmptyMask(m) || from.isEmpty() || to.isEmpty())
        return m;
    const double sx = double(to.width()) / from.width();
    const double sy = double(to.height()) / from.height();
    const auto h = [&](int x) { return truncatedToShort(float(to.left + (x - from.left) * sx)); };
    const auto v = [&](int y) { return truncatedToShort(float(to.top + (y - from.top) * sy)); };
    return {v(m.top), h(m.left), v(m.bottom), h(m.right), m.shape};
}

// Brings a rotation into 0 to 360, as the input handler keeps it.
float normalisedRotation(float degrees) {
    if (!std::isfinite(degrees))
        return 0;
    float r = std::fmod(degrees, 360.f);
    return r < 0 ? r + 360.f : r;
}

// How one keying of a slot is placed and set up: the file whose stored keying settings count,
// the page's resolution, and where the keyed source was copied from in the picture (its masks
// are in the picture's pixels).
struct tKeyContext {
    FSSpec keyFile;
    double resolution = 300;
    Rect pictureRect; // the part of the picture that was copied ...
    Rect sourceRect;  // ... into this part of the keyed source
    int pictureWidth = 0; // the picture's width, which the stored masks are scaled to
    GWorldPtr maskSource = nullptr;
};

// Refinements of a slot's own key are kept in the page's pixels: keyed as they stand.
constexpr double kOwnKeyResolution = 300;

// The slot's keying: its own key when it carries one; else the stored defaults, replaced by the
// image's stored keying settings when it has them. Nothing program-wide is changed by it.
tSlotKeying slotKeying(TImageObject& slot, const tKeyContext& context) {
    tSlotKeying keying;
    fixcoef defaults;
    if (getDefaultChromaKeySettings(&defaults))
        keying.parameters = defaults;
    keying.options.defocusValue = gDefocusValue;
    keying.options.inwardFlag = gInwardFlag;
    keying.options.shrinkValue = gShrinkValue;
    tChromaKeySettings own;
    tCKImageProperties stored;
    if (slotOwnKeyingSettings(slot, &own)) {
        // The key the operator made for this slot, its refinements already in the page's pixels.
        keying.parameters = own.parameters;
        keying.options.defocusValue = own.defocusValue;
        keying.options.inwardFlag = own.inwardFlag;
        keying.options.shrinkValue = own.shrinkValue;
        keying.selection = mappedMask(own.selectionMasks[1], context.pictureRect, context.sourceRect);
        keying.exclusion = mappedMask(own.exclusionMask, context.pictureRect, context.sourceRect);
        keying.options.outputResolution = kOwnKeyResolution;
        return keying;
    }
    if (loadCKPropertiesFromFile(context.keyFile, &stored)) {
        const float factor = storedKeyingFactor(stored, context.pictureWidth, slot.fScalingFactor);
        slot.fMasks[1] = scaledMask(stored.masks.firstMask, factor);
        slot.fMasks[2] = scaledMask(stored.masks.secondMask, factor);
        slot.fExclusionMask = scaledMask(stored.masks.exclusionMask, factor);
        keying.options.defocusValue = stored.masks.defocusValue;
        keying.options.inwardFlag = stored.masks.inwardFlag;
        keying.options.shrinkValue = stored.masks.shrinkValue;
        keying.parameters = stored.keyParameters;
    }
    keying.selection = mappedMask(slot.fMasks[1], context.pictureRect, context.sourceRect);
    keying.exclusion = mappedMask(slot.fExclusionMask, context.pictureRect, context.sourceRect);
    keying.options.outputResolution = context.resolution;
    return keying;
}

bool keySlot(TImageObject& slot, GWorldPtr src, GWorldPtr dest, const Rect& srcRect, const Rect& destRect, short method,
             const tKeyContext& context) {
    const Rect r{0, 0, SInt16(destRect.height()), SInt16(destRect.width())};
    tOwnedOffscreen background(myNewGWorld(&r));
    tOwnedOffscreen foreground(myNewGWorld(&r));
    tOwnedOffscreen output(myNewGWorld(&r));
    if (!background || !foreground || !output)
        return false;
    if (!placeResampled(src, srcRect, foreground.get(), r, method))
        return false;
    if (!myCopyBits(dest, background.get(), &destRect, &r, srcCopy, nullptr))
        return false;

    const tSlotKeying keying = slotKeying(slot, context);
    const short angle = slot.fFreeAngle ? slot.FreeAngleTurn() : 0;
    GWorldPtr fg = foreground.release();
    GWorldPtr bg = background.release();
    const bool keyed = gSlotKeyer.get()->Key(fg, bg, output.get(), keying, context.maskSource, slot.fSourceRect,
                                             slot.fDestRect, angle);
    // What the keyer did not take over is ours to release.
    myDisposeGWorld(fg);
    myDisposeGWorld(bg);
    // A keying that failed leaves the slot undrawn: an unkeyed picture is not what was ordered.
    if (!keyed)
        return false;
    const bool copied = myCopyBits(output.get(), dest, &r, &destRect, srcCopy, nullptr);
    DisposeCurrentImageGWorldPtr();
    return copied;
}

// The resampling the station's prints place a finished picture with.
bool copyResampled(GWorldPtr from, const Rect& source, GWorldPtr to, const Rect& placed) {
    return placeResampled(from, source, to, placed, chooseResampling(source, placed));
}

// Places the key template into the slot by the preview settings' turn and crop, framed by the
// slot's border, and releases it.
bool placeFinishedPicture(TImageObject& slot, GWorldPtr picture, GWorldPtr page, const Rect& slotRect, SInt16 fitMode,
                          short dpi) {
    const tOwnedOffscreen owned(picture);
    const tPreviewPrefStruct* prefs = getMyPreviewPrefs();
    const tFinishedPicturePlacement placement{prefs->matchOrientation != 0, prefs->matchRotation, fitMode == 1,
                                              prefs->printCropPosition};
    Rect destination{};
    if (!placeFinishedPictureInSlot(owned.get(), page, slotRect, placement, copyResampled, &destination))
        return false;
    slot.DrawBorder(page, destination, dpi);
    return true;
}

// The composed page placed as the spooler places a job's sub-job: no turn of the slot's own, no
// border.
bool drawComposedPage(MComposedPagePicture& composed, GWorldPtr page, const Rect& slotRect, short dpi) {
    tOwnedOffscreen picture;
    if (GWorldPtr cached = GetCurrentImageGWorldPtr(kComposedPageImageNumber, 0, 0)) {
        picture.reset(myDuplicateGWorld(cached));
    } else {
        picture.reset(composed.RenderComposedPage(dpi));
        // Later slots and copies reuse the page; without memory for the copy they render it again.
        if (GWorldPtr copy = picture ? myDuplicateGWorld(picture.get()) : nullptr)
            SetCurrentImageGWorldPtr(copy, kComposedPageImageNumber, 0, 0);
    }
    return picture &&
           placeFinishedPictureInSlot(picture.get(), page, slotRect, composed.ComposedPlacement(), copyResampled);
}

// The crop settings of a print.
struct tCropSettings {
    SInt16 anchor = kCropCentered;
    SInt16 kind = kCropTypeWholeImage;
    float ratioA = 1;
    float ratioB = 1;
};

SInt16 otherAnchor(SInt16 anchor) {
    if (anchor == kCropTopOrLeft)
        return kCropBottomOrRight;
    if (anchor == kCropBottomOrRight)
        return kCropTopOrLeft;
    return anchor;
}

// Where `rect`, inside a frame at the origin as large as `within`, lies once the frame is turned a
// quarter (1 counter-clockwise, 2 clockwise) about its corner back to the origin.
Rect quarterTurned(const Rect& rect, const Rect& within, SInt16 turn) {
    if (turn == 1)
        return Rect{SInt16(within.width() - rect.right), rect.top, SInt16(within.width() - rect.left), rect.bottom};
    return Rect{rect.left, SInt16(within.height() - rect.bottom), rect.right, SInt16(within.height() - rect.top)};
}

} // namespace

tImageSlotFraming scaledFraming(tImageSlotFraming framing, float factor) {
    if (framing.offset.h || framing.offset.v || framing.insetSteps) {
        framing.offset = {truncatedToShort(framing.offset.v * factor), truncatedToShort(framing.offset.h * factor)};
        framing.insetSteps = truncatedToShort(framing.insetSteps * factor);
    }
    return framing;
}

void giveSlotKeyingSettings(TImageObject& slot, const tChromaKeySettings& settings) {
    CBufferStream_AC block;
    TChromaKeySettings::WriteTo(&block, &settings);
    slot.fKeyBlock.assign(block.Bytes().begin(), block.Bytes().end());
    slot.fHasCKSettings = true;
    slot.fComposite = true;
    slot.fExclusionMask = settings.exclusionMask;
    for (int index = 0; index < kSelectionMaskCount; ++index)
        slot.fMasks[index] = settings.selectionMasks[index];
}

bool slotOwnKeyingSettings(const TImageObject& slot, tChromaKeySettings* settings) {
    if (!slot.fHasCKSettings || slot.fKeyBlock.size() != kChromaKeyStreamSize)
        return false;
    CBufferStream_AC stream(std::span<const unsigned char>(slot.fKeyBlock));
    tChromaKeySettings read;
    try {
        TChromaKeySettings::ReadFrom(&stream, &read);
    } catch (const TFailure&) {
        return false;
    }
    *settings = read;
    return true;
}

SInt16 truncatedToShort(float value) {
    if (!std::isfinite(value))
        return 0;
    return SInt16(std::fmax(-32768.f, std::fmin(32767.f, std::trunc(value))));
}

tJunkMaskStructure scaledMask(const tJunkMaskStructure& m, float factor) {
    return {truncatedToShort(m.top * factor), truncatedToShort(m.left * factor), truncatedToShort(m.bottom * factor),
            truncatedToShort(m.right * factor), m.shape};
}

float storedKeyingFactor(const tCKImageProperties& stored, int pictureWidth, float previewFactor) {
    const SInt16 setOnWidth = stored.imageProperties.previewSize.h;
    return setOnWidth > 0 && pictureWidth > 0 ? float(pictureWidth) / float(setOnWidth) : previewFactor;
}

Rect slotPrintRect(const TLayoutObject& object, short dpi) { return backgroundPrintRect(object, dpi); }

tSlotPrintRules previewSlotPrintRules() {
    const tPreviewPrefStruct* prefs = getMyPreviewPrefs();
    return {prefs->matchOrientation != 0, prefs->matchRotation, prefs->printCropPosition};
}

tImageSlotPrintPlan planImageSlotPrint(const Rect& pictureRect, const Rect& slotRect, const tImageSlotFraming& in,
                                       const tSlotPrintRules& rules) {
    tImageSlotPrintPlan plan;
    plan.imageRect = pictureRect;
    plan.anchor = in.anchor;
    plan.offset = in.offset;
    // The crop framed in the picture's own orientation, as the one-up view frames it, and as a node
    // frames its slot: a zoom without a shift is held inside the crop as well, never squeezed into
    // it. A picture turned to the slot is turned after, framed alike.
    const Rect crop = getCropRect(pictureRect, in.kind, in.ratioA, in.ratioB, 0);
    const tOwnFramingRects framed = placeByOwnFraming(pictureRect, crop, true, in.anchor, in.insetSteps, in.offset);
    plan.cropRect = crop;
    plan.cropSource = framed.source;
    plan.cropDest = framed.destination;
    if (rules.matchOrientation && orientationsDiffer(pictureRect, slotRect)) {
        plan.turn = rules.turnDirection == 1 ? 1 : 2;
        plan.imageRect = Rect{0, 0, SInt16(pictureRect.width()), SInt16(pictureRect.height())};
        plan.cropRect = Rect{0, 0, SInt16(crop.width()), SInt16(crop.height())};
        plan.cropSource = quarterTurned(framed.source, pictureRect, plan.turn);
        plan.cropDest = quarterTurned(framed.destination, crop, plan.turn);
        const bool turnedLandscape = isLandscapeRect(plan.imageRect);
        if (plan.turn == 1) {
            plan.offset = Point{SInt16(-in.offset.h), in.offset.v};
            if (!turnedLandscape)
                plan.anchor = otherAnchor(in.anchor);
        } else {
            plan.offset = Point{in.offset.h, SInt16(-in.offset.v)};
            if (turnedLandscape)
                plan.anchor = otherAnchor(in.anchor);
        }
    }
    if (in.resizeMode == 1) {
        plan.slotSource = CropAndResize(plan.cropRect, slotRect, rules.finalAnchor);
        plan.slotDest = slotRect;
    } else {
        plan.slotSource = plan.cropRect;
        plan.slotDest = ResizeToFit(slotRect, plan.cropRect);
    }
    return plan;
}

short TImageObject::FreeAngleTurn() const {
    if (fAngleDirection == 1)
        return short(360 - fAngle);
    if (fAngleDirection == 2)
        return fAngle;
    return 0;
}

void TImageObject::Draw4PreviewAt(GWorld* port, short resolution) {
    if (!port || resolution <= 0)
        return;
    const Rect rect = resolution == 72 ? truncatedPreviewRect(*this) : truncatedPrintRect(*this, resolution);
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    {
        CPortStateGuard scope(port);
        constexpr RGBColor kPlaceholder{0xE0E0, 0xE0E0, 0xE0E0};
        constexpr RGBColor kPlaceholderFrame{0xA0A0, 0xA0A0, 0xA0A0};
        RGBForeColor(&kPlaceholder);
        PaintRect(&rect);
        RGBForeColor(&kPlaceholderFrame);
        FrameRect(&rect);
        RGBForeColor(&gRGBBlackColor);
    }
    DrawBorder(port, rect, resolution);
}

void TImageObject::DrawBorder(GWorldPtr port, const Rect& rect, short dpi) const {
    if (!fBorder || !port)
        return;
    const SInt16 width = SInt16(long(fBorderWidth) * dpi / 72);
    CPortStateGuard saved;
    SetGWorld(port, nullptr);
    RGBForeColor(&fBorderColor);
    PenSize(width, width);
    FrameRect(&rect);
    PenNormal();
    RGBForeColor(&gRGBBlackColor);
}

bool TImageObject::DrawImageWithAngle(GWorldPtr src, GWorldPtr dest, const Rect& srcRect, const Rect& destRect) const {
    tOwnedOffscreen copy(myNewGWorld(&destRect));
    if (!copy || !myCopyBits(src, copy.get(), &srcRect, &destRect, srcCopy, nullptr))
        return false;
    myFillOffscreen(copy.get());
    SetGWorld(dest, nullptr);
    const short turn = FreeAngleTurn();
    DrawRotatedGWorld(turn, dest, copy.get(), destRect);
    if (!fFreeAngle || isEmptyMask(fMasks[1]))
        return true;

    // The selection shapes, turned with the picture, become the destination's alpha.
    Rect destBounds{};
    GetPortBounds(dest, &destBounds);
    tOwnedOffscreen turnedMask(myNewColoredGWorld(&destBounds, gRGBBlackColor));
    tOwnedOffscreen selection(getNewSelectionGWorld(src, fMasks));
    tOwnedOffscreen part(myNewGWorld(&destRect));
    if (!turnedMask || !selection || !part)
        return false;
    if (!myCopyBits(selection.get(), part.get(), &srcRect, &destRect, srcCopy, nullptr))
        return false;
    myFillOffscreen(part.get());
    DrawRotatedGWorld(turn, turnedMask.get(), part.get(), destRect);
    myClearOffscreen(dest);
    return myCopyMaskGworldToAlphaChannel(dest, turnedMask.get());
}

void TImageObject::DrawGraphics(GWorldPtr dest, const Rect& rect) const {
    if (fCategory.text() == kCutOutCategory)
        return;
    tOwnedOffscreen graphic(getGraphicOnOffscreen(Str255(fGraphicName.text()), Str255(fCategory.text()), false));
    if (!graphic)
        return;
    const tPreviewPrefStruct* prefs = getMyPreviewPrefs();
    if (prefs->matchOrientation && orientationsDiffer(boundsAtOrigin(graphic.get()), rect))
        graphic.reset(rotateGWorld90Degrees(prefs->matchRotation, graphic.release()));
    myCopyOverlayWithMask(1, graphic.get(), dest, boundsAtOrigin(graphic.get()), rect);
}

bool TImageObject::DoChromaKeying(GWorldPtr src, GWorldPtr dest, const Rect& srcRect, const Rect& destRect,
                                  short resizeMethod) {
    tKeyContext context;
    context.keyFile = fImageFSSpec;
    const tNewCanvasSizesVersion14* canvas = getCurrentCanvas();
    context.resolution = canvas && canvas->resolution > 0 ? canvas->resolution : 300;
    context.pictureWidth = boundsAtOrigin(src).width();
    context.maskSource = src;
    return keySlot(*this, src, dest, srcRect, destRect, resizeMethod, context);
}

bool keySlotOverPage(TImageObject& slot, GWorldPtr src, GWorldPtr page, const Rect& srcRect, const Rect& destRect,
                     short method, short dpi, const Rect& pictureRect, const Rect& sourceRect, int pictureWidth) {
    tKeyContext context;
    context.keyFile = slot.fImageFSSpec;
    context.resolution = dpi > 0 ? dpi : 300;
    context.pictureRect = pictureRect;
    context.sourceRect = sourceRect;
    context.pictureWidth = pictureWidth > 0 ? pictureWidth : boundsAtOrigin(src).width();
    context.maskSource = src;
    return keySlot(slot, src, page, srcRect, destRect, method, context);
}

bool TImageObject::Draw4Printing(GWorld* page, short resolution, TPrintView*) {
    MSlotPictureSource* source = gSlotPictureSource.get();
    if (!page || !source || resolution <= 0)
        return false;
    const Rect slotRect = slotPrintRect(*this, resolution);
    switch (source->GetPrintPath()) {
    case ESlotPrintPath::keyTemplate: {
        GWorldPtr picture = source->RenderKeyTemplate(source->GetCurrentImageNumber());
        return picture &&
               placeFinishedPicture(*this, picture, page, slotRect, source->GetComposedFitMode(), resolution);
    }
    case ESlotPrintPath::composedPage:
        if (MComposedPagePicture* composed = gComposedPagePicture.get())
            return drawComposedPage(*composed, page, slotRect, resolution);
        break;
    case ESlotPrintPath::currentImage:
        break;
    }
    return drawCurrentImageForPrint(*this, *source, page, resolution);
}

namespace {

// The review window's crop of a picture: its crop marks and where the crop lies.
void takePreviewCrop(tImageSlotFraming& framing) {
    const tPreviewPrefStruct* prefs = getMyPreviewPrefs();
    framing.anchor = prefs->cropPosition;
    framing.kind = prefs->cropMarkMode;
    framing.ratioA = float(prefs->cropRatioWidth);
    framing.ratioB = float(prefs->cropRatioHeight);
}

// What a print of the source's current image into the slot works from.
struct tCurrentImagePrint {
    long n = 0;
    tSlotImage image;
    float angle = 0;
    myImageColorAdjustInfo color;
    tImageSlotFraming framing;
    float framingToWhole = 1; // from the framing's preview pixels to the whole picture's
};

// From pixels of the preview the framing was made on to the whole picture's: the file's longer side
// against that preview's, turned or not, where it is known (each view decodes its own preview);
// else the source's factor.
float framingPreviewToWhole(const FSSpec& file, Point previewSize, float sourceFactor) {
    const int previewLonger = std::max(previewSize.h, previewSize.v);
    std::filesystem::path path;
    int width = 0, height = 0;
    if (previewLonger <= 0 || pathFromFSSpec(&file, &path) != noErr || !vorn::readNaturalImageSize(path, width, height))
        return sourceFactor;
    return float(std::max(width, height)) / float(previewLonger);
}

// The current image with what the operator gave it: its turn, its colours and, in one-up review,
// its framing (kept with the image, else its record's); the slot takes the preview-to-picture
// factor, that zoom and the review window's graphic. False when the source has no current image.
bool currentImagePrint(TImageObject& slot, MSlotPictureSource& source, tCurrentImagePrint& print) {
    print.n = source.GetCurrentImageNumber();
    tSlotImage& image = print.image;
    if (print.n < 1 || !source.GetImage(print.n, image))
        return false;
    const tSlotImageLook look = slotImageLook(slot, image);
    print.angle = look.rotation;
    print.color = look.color;
    slot.fScalingFactor = source.GetScalingFactor();

    // The image's framing, in pixels of the preview picture it was made on.
    tImageSlotFraming& framing = print.framing;
    print.framingToWhole = slot.fScalingFactor;
    slot.fInsetSteps = 0;
    tOneUpGraphic oneUp;
    if (source.GetOneUpGraphic(oneUp)) {
        slot.fCategory = oneUp.category;
        slot.fGraphicName = oneUp.graphicName;
    }
    takePreviewCrop(framing);
    if (source.GetAppMode() == kOneUpReviewMode) {
        tImageProperties stored;
        if (loadPropertiesFromFile(image.file, &stored)) {
            framing.anchor = stored.cropPosition;
            framing.kind = stored.cropMode;
            framing.ratioA = stored.cropRatio1;
            framing.ratioB = stored.cropRatio2;
            print.color = stored.colorAdjust;
            framing.offset = stored.shift;
            framing.insetSteps = stored.zoom;
            print.framingToWhole = framingPreviewToWhole(image.file, stored.previewSize, slot.fScalingFactor);
        }
        if (image.framing) {
            framing.offset = image.framing->shift;
            framing.insetSteps = image.framing->zoom;
            print.framingToWhole = framingPreviewToWhole(image.file, image.framing->previewSize, slot.fScalingFactor);
        }
        slot.fInsetSteps = scaledFraming(framing, print.framingToWhole).insetSteps;
    }
    framing.resizeMode = slot.fResizeMode;
    return true;
}

} // namespace

tSlotImageLook slotImageLook(const TImageObject& slot, const tSlotImage& image) {
    return {normalisedRotation(slot.fRotation + image.rotation), image.color};
}

namespace {

// Shift and zoom follow the picture drawn: set on the preview, they are scaled by the
// preview-to-picture factor, and by the reduction of a picture read reduced.
tSlotFramingFor framingFollowingPicture(const tImageSlotFraming& framing, float previewToWhole) {
    return [framing, previewToWhole](int pictureWidth, int naturalWidth) {
        const float reduction =
            naturalWidth > 0 && pictureWidth != naturalWidth ? float(pictureWidth) / float(naturalWidth) : 1.f;
        return scaledFraming(framing, previewToWhole * reduction);
    };
}

// Keying, free angles and selection masks work in the picture's own pixels.
bool reducibleSlot(const TImageObject& slot) {
    return !slot.fComposite && !slot.fFreeAngle && isEmptyMask(slot.fMasks[1]);
}

} // namespace

void readCurrentImageAhead(TImageObject& slot, MSlotPictureSource& source, short dpi, vorn::CPrefetchedReads& reads) {
    tCurrentImagePrint print;
    if (dpi <= 0 || source.GetPrintPath() != ESlotPrintPath::currentImage || !reducibleSlot(slot) ||
        !currentImagePrint(slot, source, print))
        return;
    const tSlotPictureNeed need = slotPictureNeed(
        slotPrintRect(slot, dpi), framingFollowingPicture(print.framing, print.framingToWhole), previewSlotPrintRules());
    source.ReadPictureAhead(slot.fImageSize, print.angle, need, reads);
}

bool giveSlotTheCurrentImageLook(TImageObject& slot, MSlotPictureSource& source) {
    const Str31 category = slot.fCategory, graphic = slot.fGraphicName;
    tCurrentImagePrint print;
    if (!currentImagePrint(slot, source, print))
        return false;
    // Not the graphic: it goes into a job with its copy in the spool folder.
    slot.fCategory = category;
    slot.fGraphicName = graphic;
    // The slot's turn is its own and the image's together.
    slot.fRotation = print.angle;
    slot.fColorAdjust = print.color;
    const tImageSlotFraming whole = scaledFraming(print.framing, print.framingToWhole);
    slot.fOffset = whole.offset;
    slot.fInsetSteps = whole.insetSteps;
    return true;
}

void TImageObject::ReadAhead4Printing(vorn::CPrefetchedReads& reads, short resolution) {
    if (MSlotPictureSource* source = gSlotPictureSource.get())
        readCurrentImageAhead(*this, *source, resolution, reads);
}

bool drawCurrentImageForPrint(TImageObject& slot, MSlotPictureSource& source, GWorldPtr page, short dpi) {
    CPortStateGuard saved;
    const Rect slotRect = slotPrintRect(slot, dpi);
    tCurrentImagePrint print;
    if (!currentImagePrint(slot, source, print))
        return false;
    const long n = print.n;
    const tSlotImage& image = print.image;
    const float angle = print.angle;
    const myImageColorAdjustInfo color = print.color;

    tSlotPictureDrawing drawing;
    drawing.slotRect = slotRect;
    drawing.rules = previewSlotPrintRules();
    drawing.framing = framingFollowingPicture(print.framing, print.framingToWhole);
    drawing.reducible = reducibleSlot(slot);
    // The preview's read of the image's kept preview picture.
    tOwnedOffscreen kept;
    // The picture, read, adjusted and masked once for every slot and copy that shows it. The
    // cache is keyed by the file, so another sitting's image at the same position never passes.
    drawing.picture = [&](const tSlotPictureNeed& need, Point& natural) -> GWorldPtr {
        GWorldPtr picture = GetCurrentImageGWorldPtr(image.file, angle, color, slot.fImageSize);
        if (picture && !slotPictureServes(picture, GetCurrentImageNaturalSize(), need)) {
            DisposeCurrentImageGWorldPtr();
            picture = nullptr;
        }
        float scaling = slot.fScalingFactor;
        // The preview draws from the image's kept preview picture where it holds the need. Never
        // cached, so a print after the preview reads its own picture from the file.
        if (!picture && source.DrawsPreview()) {
            kept.reset(source.ReadKeptPreview(slot.fImageSize, angle, need, scaling, natural));
            if (kept) {
                slot.fScalingFactor = scaling;
                source.PostProcessFile(n);
                if (!ApplyColorSettingsToOffscreen(kept.get(), color, kept.get()))
                    return nullptr;
                return kept.get();
            }
        }
        GWorldPtr lent = picture ? nullptr : source.LendPicture(slot.fImageSize, angle, scaling);
        if (lent && isNoAdjustment(color) && isEmptyMask(slot.fMasks[1])) {
            // Drawn as the source keeps it: neither copied nor cached, and only read from below.
            slot.fScalingFactor = scaling;
            picture = lent;
            source.PostProcessFile(n);
        } else if (!picture) {
            Point whole{};
            tOwnedOffscreen read(lent ? myDuplicateGWorldWithMask(lent)
                                      : source.ReadPictureAtLeast(slot.fImageSize, angle, scaling, need, whole));
            if (!read)
                return nullptr;
            slot.fScalingFactor = scaling;
            if (!ApplyColorSettingsToOffscreen(read.get(), color, read.get()))
                return nullptr;
            if (!isEmptyMask(slot.fMasks[1]))
                copySelectionToAlphaChannelOffscreen(read.get(), slot.fMasks);
            picture = read.release();
            SetCurrentImageGWorldPtr(picture, image.file, angle, color, slot.fImageSize);
            if (!lent)
                SetCurrentImageNaturalSize(whole);
            source.PostProcessFile(n);
        }
        const Rect bounds = boundsAtOrigin(picture);
        natural =
            picture == lent ? Point{SInt16(bounds.height()), SInt16(bounds.width())} : GetCurrentImageNaturalSize();
        return picture;
    };
    // Cropped at the picture's own resolution by the plain copy, then resampled once into the
    // slot.
    drawing.copyCrop = [](GWorldPtr src, const Rect& srcRect, GWorldPtr dst, const Rect& dstRect) {
        return myCopyBits(src, dst, &srcRect, &dstRect, srcCopy, nullptr);
    };
    drawing.place = [&](GWorldPtr cropped, const tImageSlotPrintPlan& plan) {
        const short filter = chooseResampling(plan.slotSource, plan.slotDest);
        slot.fSourceRect = plan.slotSource;
        slot.fDestRect = plan.slotDest;
        if (slot.fComposite) {
            tOwnedOffscreen angled;
            if (slot.fFreeAngle) {
                angled.reset(myNewGWorld(&plan.cropRect));
                if (!angled || !slot.DrawImageWithAngle(cropped, angled.get(), plan.cropRect, plan.cropRect))
                    return false;
                cropped = angled.get();
            }
            tKeyContext context;
            context.keyFile = image.file;
            context.resolution = dpi;
            context.pictureRect = plan.cropSource;
            context.sourceRect = plan.cropDest;
            context.maskSource = cropped;
            // The keying empties the cache: the picture (and `cropped`, when it is the picture)
            // is not to be used after this.
            return keySlot(slot, cropped, page, plan.slotSource, plan.slotDest, filter, context);
        }
        if (slot.fFreeAngle)
            return slot.DrawImageWithAngle(cropped, page, plan.slotSource, plan.slotDest);
        return placeResampled(cropped, plan.slotSource, page, plan.slotDest, filter);
    };
    tImageSlotPrintPlan plan;
    if (!drawSlotPicture(drawing, &plan))
        return false;
    const Rect& destination = plan.slotDest;

    if (!slot.fCategory.empty() && !slot.fGraphicName.empty()) {
        slot.DrawGraphics(page, slotRect);
        slot.DrawBorder(page, slotRect, dpi);
    } else {
        slot.DrawBorder(page, destination, dpi);
    }
    return true;
}

void TImageObject::SetImage(GWorldPtr picture) {
    fSampleImage = picture ? std::shared_ptr<GWorld>(picture, vorn::tOffscreenDisposer()) : nullptr;
}

void TImageObject::DrawSampleImage(GWorld* port, short resolution) const {
    GWorldPtr sample = fSampleImage.get();
    if (!port || !sample || resolution <= 0)
        return;
    const Rect slot = resolution == 72 ? truncatedPreviewRect(*this) : truncatedPrintRect(*this, resolution);
    const Rect picture = boundsAtOrigin(sample);
    if (slot.isEmpty() || picture.isEmpty())
        return;
    // Placed as a print places the current image in the slot, by the same plan: turned to the
    // slot, cropped by the crop marks, then cropped to fill the slot or fitted whole; the sample
    // has no shift or zoom of its own.
    tImageSlotFraming framing;
    takePreviewCrop(framing);
    framing.resizeMode = fResizeMode;
    tSlotPictureDrawing drawing;
    drawing.slotRect = slot;
    drawing.rules = previewSlotPrintRules();
    drawing.framing = [framing](int, int) { return framing; };
    drawing.picture = [sample, picture](const tSlotPictureNeed&, Point& natural) {
        natural = Point{SInt16(picture.height()), SInt16(picture.width())};
        return sample;
    };
    drawing.copyCrop = [](GWorldPtr src, const Rect& srcRect, GWorldPtr dst, const Rect& dstRect) {
        return myCopyBits(src, dst, &srcRect, &dstRect, srcCopy, nullptr);
    };
    drawing.place = [port](GWorldPtr cropped, const tImageSlotPrintPlan& plan) {
        return betterResizeGworldToGworld(cropped, plan.slotSource, port, plan.slotDest, kSampleResampling, false) ||
               copyGWorldToGWorld(cropped, port, &plan.slotSource, &plan.slotDest);
    };
    (void)drawSlotPicture(drawing);
    DrawBorder(port, slot, resolution);
}

bool drawSlotByOwnFraming(TImageObject& slot, const FSSpec& file, GWorldPtr page, short dpi) {
    if (!page || dpi <= 0)
        return false;
    CPortStateGuard saved;
    const Rect slotRect = slotPrintRect(slot, dpi);
    const int angle = std::isfinite(slot.fRotation) ? int(slot.fRotation) : 0;
    const bool fill = slot.fResizeMode == 1;
    const short anchor = slot.CropAnchorOr(getMyPreviewPrefs()->cropPosition);
    // Keying, free angles and masks work in the file's own pixels; a plain slot may be read
    // reduced, never below the size at which the picture pixels behind it number its own.
    const tSlotPictureNeed need = reducibleSlot(slot) ? [&](Point natural) {
        const Rect whole{0, 0, natural.v, natural.h};
        const tOwnFramingRects at = placeByOwnFraming(whole, slotRect, fill, anchor, slot.fInsetSteps, slot.fOffset);
        if (at.source.isEmpty() || at.destination.isEmpty())
            return natural;
        const double factor = std::max(double(at.destination.width()) / at.source.width(),
                                       double(at.destination.height()) / at.source.height());
        if (!(factor < 1))
            return natural;
        return Point{SInt16(std::ceil(natural.v * factor)), SInt16(std::ceil(natural.h * factor))};
    } : tSlotPictureNeed{};
    Point natural{};
    tOwnedOffscreen picture(readSlotPictureAtLeast(file, need, angle, natural));
    if (!picture || !turnSlotPicture(picture, angle))
        return false;
    // The slot's zoom and shift are in the file's pixels: scaled to a picture read reduced.
    const Point turnedNatural = turnedSize(natural, angle);
    const int readWidth = boundsAtOrigin(picture.get()).width();
    const float reduction =
        turnedNatural.h > 0 && readWidth != turnedNatural.h ? float(readWidth) / float(turnedNatural.h) : 1.f;
    const tImageSlotFraming framing = scaledFraming(tImageSlotFraming{1, 1, 1, 1, slot.fOffset, slot.fInsetSteps, 1},
                                                    reduction);
    if (!isNoAdjustment(slot.fColorAdjust) &&
        !ApplyColorSettingsToOffscreen(picture.get(), slot.fColorAdjust, picture.get()))
        return false;
    if (!isEmptyMask(slot.fMasks[1]))
        copySelectionToAlphaChannelOffscreen(picture.get(), slot.fMasks);
    const Rect pictureRect = boundsAtOrigin(picture.get());
    const tOwnFramingRects placed =
        placeByOwnFraming(pictureRect, slotRect, fill, anchor, framing.insetSteps, framing.offset);
    if (placed.source.isEmpty() || placed.destination.isEmpty())
        return true;
    slot.fSourceRect = placed.source;
    slot.fDestRect = placed.destination;
    const short filter = chooseResampling(placed.source, placed.destination);
    bool drawn = false;
    if (slot.fComposite) {
        slot.fImageFSSpec = file;
        drawn = keySlotOverPage(slot, picture.get(), page, placed.source, placed.destination, filter, dpi);
    } else if (slot.fFreeAngle) {
        drawn = slot.DrawImageWithAngle(picture.get(), page, placed.source, placed.destination);
    } else {
        drawn = placeResampled(picture.get(), placed.source, page, placed.destination, filter);
    }
    if (!drawn)
        return false;
    if (!slot.fCategory.empty() && !slot.fGraphicName.empty()) {
        slot.DrawGraphics(page, slotRect);
        slot.DrawBorder(page, slotRect, dpi);
    } else {
        slot.DrawBorder(page, placed.destination, dpi);
    }
    return true;
}

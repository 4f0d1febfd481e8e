#include "spooler/drawing/SpoolerImageRenderers.h"

#include "chromakey/ChromaKeySettings.h"
#include "imaging/CropGeometry.h"
#include "imaging/Masks.h"
#include "imaging/OwnedOffscreen.h"
#include "imaging/Rotation.h"
#include "layout/drawing/ImageSlotDrawing.h"
#include "layout/drawing/PicturePlacement.h"
#include "layout/drawing/SlotRenderer.h"
#include "layout/objects/ImageObject.h"
#include "platform/files/FileSpecs.h"
#include "platform/graphics/PortStateGuard.h"
#include "printing/jobs/ComposedSubJob.h"
#include "sittings/PerImageRecordFiles.h"
#include "spooler/drawing/BGPrintView.h"
#include "spooler/drawing/SpoolerImageFilter.h"
#include "spooler/drawing/SpoolerImageGraphics.h"
#include "spooler/drawing/SpoolerImageJobSettings.h"
#include "spooler/drawing/SpoolerImageKeying.h"
#include "spooler/drawing/SpoolerImagePicture.h"
#include "spooler/drawing/SpoolerKeying.h"
#include "spooler/drawing/SpoolerObjectDrawing.h"

#include <string>

using vorn::tOwnedOffscreen;

namespace {

bool usableFilter(short filter) {
    return isSpoolerFilter(filter) ||
           spoolerDrawFailed(fourCC("imag"),
                             "the job's resampling filter " + std::to_string(filter) + " is not one of 1 to 4");
}

// The slot's rectangle on the page as the photo station prints it, once its extent is known to
// fit an offscreen.
bool slotRectOnPage(const TImageObject& slot, short dpi, Rect* rect) {
    Rect wide{};
    std::string reason;
    if (!spoolerPrintRect(slot, dpi, &wide, &reason))
        return spoolerDrawFailed(fourCC("imag"), reason);
    *rect = slotPrintRect(slot, dpi);
    return true;
}

// The slot's selection masks when it is keyed with readable settings; else none.
struct tSlotMasks {
    tChromaKeySettings settings;
    bool present = false;
    const tJunkMaskStructure* masks() const { return present ? settings.selectionMasks : nullptr; }
};

tSlotMasks slotMasks(const TImageObject& slot) {
    tSlotMasks m;
    m.present = slot.fComposite && spoolerSlotKeyingSettings(slot, &m.settings);
    return m;
}

// The job's rules of orientation matching and final anchor, in place of the station's.
tSlotPrintRules jobSlotPrintRules(const TBGPrintView& view) {
    return {view.MatchRotationForPrint() != 0, view.RotationForPrint(), view.FinalCropWhere()};
}

// Graphic and border: the border frames the slot under a graphic, else the picture.
bool finishSlot(const TImageObject& slot, GWorldPtr page, const Rect& slotRect, const Rect& destination, short dpi,
                const TBGPrintView& view) {
    if (!slot.fCategory.empty() && !slot.fGraphicName.empty()) {
        if (!spoolerDrawGraphics(slot, view, page, slotRect, view.MatchRotationForPrint(), view.RotationForPrint()))
            return false;
        slot.DrawBorder(page, slotRect, dpi);
    } else {
        slot.DrawBorder(page, destination, dpi);
    }
    return true;
}

// The picture drawn into the slot: keyed, at the free angle, or by the filter switch.
bool placeIntoSlot(TImageObject& slot, const TBGPrintView& view, GWorldPtr picture, GWorldPtr page, const Rect& source,
                   const Rect& destination, short filter) {
    slot.fSourceRect = source;
    slot.fDestRect = destination;
    if (slot.fComposite) {
        if (slot.fFreeAngle)
            return spoolerKeySlotAtFreeAngle(slot, view, picture, page, source, destination, filter);
        return spoolerKeySlotOverPage(slot, view, picture, page, source, destination, filter, true,
                                      tSpoolerMaskPlacement{picture, source, 0});
    }
    if (slot.fFreeAngle)
        return slot.DrawImageWithAngle(picture, page, source, destination);
    return spoolerDrawWithFilter(picture, source, page, destination, filter, true);
}

// The job's sub-job picture fitted or filled into the slot, turned to its orientation when
// asked; no border.
bool placeSubJob(GWorldPtr page, const Rect& slotRect, const TBGPrintView& view, short filter) {
    GWorldPtr picture = view.GetSubJobOffscreen();
    if (!picture)
        return spoolerDrawFailed(fourCC("imag"), "the job's sub-job picture is missing");
    Rect destination{};
    if (!placeFinishedPictureInSlot(
            picture, page, slotRect, subJobPlacement(view.Header(), view.Job()->file.subJob),
            [filter](GWorldPtr from, const Rect& source, GWorldPtr to, const Rect& placed) {
                return spoolerPlaceSubJobPicture(from, source, to, placed, filter);
            },
            &destination))
        return false;
    // With the alpha switch the sub-job's alpha is its mattes, placed with its picture: the
    // page's mattes take them in.
    GWorldPtr mattes = spoolerInnermostMattes();
    return !mattes || orAlphaChannel(page, destination, mattes, destination);
}

// Shift and zoom set in a view of the reference width, scaled to a picture of `pictureWidth` by
// the station's rule, a zoom without a shift as well; without a reference width they stay as set.
tImageSlotFraming scaledToPicture(tImageSlotFraming framing, int pictureWidth, int referenceWidth) {
    return scaledFraming(framing, spoolerShiftScale(pictureWidth, referenceWidth));
}

// A reduced read keeps the print unchanged only where every picture pixel the framing names
// scales with the picture: a shift or zoom without a reference width stays in pixels of whatever
// picture is drawn, and keying and free angles work from the picture read.
bool framingScalesWithPicture(const TImageObject& slot, const tImageSlotFraming& framing, int referenceWidth) {
    if (slot.fComposite || slot.fFreeAngle)
        return false;
    if (framing.offset.h != 0 || framing.offset.v != 0 || framing.insetSteps != 0)
        return referenceWidth > 0;
    return true;
}

bool drawNew(TImageObject& slot, GWorldPtr page, short dpi, TBGPrintView& view, const std::filesystem::path& file) {
    const short filter = spoolerJobFilters(view).enlarge;
    Rect slotRect{};
    if (!usableFilter(filter) || !slotRectOnPage(slot, dpi, &slotRect))
        return false;

    tImageSlotFraming framing{slot.CropAnchorOr(view.CropWhere()),
                              view.GetCropMode(),
                              view.GetCropHSize(),
                              view.GetCropVSize(),
                              slot.fOffset,
                              slot.fInsetSteps,
                              slot.fResizeMode};
    myImageColorAdjustInfo color = slot.fColorAdjust;
    int referenceWidth = 0;
    FSSpec spec{};
    tImageProperties stored;
    if (myMakeFSSpecFromPath(file, &spec) == noErr && loadPropertiesFromFile(spec, &stored)) {
        framing = {stored.cropPosition, stored.cropMode, stored.cropRatio1, stored.cropRatio2,
                   stored.shift,        stored.zoom,     slot.fResizeMode};
        color = stored.colorAdjust;
        referenceWidth = stored.previewSize.h;
    }

    const tSlotMasks masks = slotMasks(slot);
    tSlotPictureDrawing drawing;
    drawing.slotRect = slotRect;
    drawing.rules = jobSlotPrintRules(view);
    drawing.framing = [&framing, referenceWidth](int pictureWidth, int) {
        return scaledToPicture(framing, pictureWidth, referenceWidth);
    };
    drawing.reducible = framingScalesWithPicture(slot, framing, referenceWidth);
    drawing.picture = [&](const tSlotPictureNeed& need, Point& natural) {
        return spoolerSlotPicture(slot, file, color, masks.masks(), need, &natural);
    };
    drawing.copyCrop = [filter](GWorldPtr src, const Rect& srcRect, GWorldPtr dst, const Rect& dstRect) {
        return spoolerDrawWithFilter(src, srcRect, dst, dstRect, filter, false);
    };
    drawing.place = [&](GWorldPtr cropped, const tImageSlotPrintPlan& plan) {
        return placeIntoSlot(slot, view, cropped, page, plan.slotSource, plan.slotDest, filter);
    };
    tImageSlotPrintPlan plan;
    return drawSlotPicture(drawing, &plan) && finishSlot(slot, page, slotRect, plan.slotDest, dpi, view);
}

bool drawOld(TImageObject& slot, GWorldPtr page, short dpi, TBGPrintView& view, const std::filesystem::path& file) {
    const tSpoolerFilters filters = spoolerJobFilters(view);
    Rect slotRect{};
    if (!slotRectOnPage(slot, dpi, &slotRect))
        return false;
    if (spoolerPlacesSubJob(view))
        return usableFilter(filters.enlarge) && placeSubJob(page, slotRect, view, filters.enlarge);

    const tSlotMasks masks = slotMasks(slot);
    GWorldPtr picture = spoolerSlotPicture(slot, file, slot.fColorAdjust, masks.masks());
    if (!picture)
        return false;
    // The station's drop page shows the slot by the same placement: what its operator framed
    // is what prints.
    const Rect imageRect = boundsAtOrigin(picture);
    const bool fill = slot.fResizeMode == 1;
    const short anchor = slot.CropAnchorOr(view.CropWhere());
    const tOwnFramingRects unzoomed = placeByOwnFraming(imageRect, slotRect, fill, anchor, 0, Point{});
    const bool reducing = unzoomed.source.width() >= unzoomed.destination.width() &&
                          unzoomed.source.height() >= unzoomed.destination.height();
    const short filter = reducing ? filters.reduce : filters.enlarge;
    if (!usableFilter(filter))
        return false;
    const tOwnFramingRects placed =
        placeByOwnFraming(imageRect, slotRect, fill, anchor, slot.fInsetSteps, slot.fOffset);
    const Rect& source = placed.source;
    const Rect& destination = placed.destination;
    if (!placeIntoSlot(slot, view, picture, page, source, destination, filter))
        return false;
    return finishSlot(slot, page, slotRect, destination, dpi, view);
}

// The slot's image file found, then the renderer; a slot without an image draws nothing.
bool drawSlotWith(TImageObject& slot, GWorldPtr page, short dpi, TBGPrintView& view,
                  bool (*renderer)(TImageObject&, GWorldPtr, short, TBGPrintView&, const std::filesystem::path&)) {
    if (!page || dpi <= 0)
        return false;
    CPortStateGuard saved;
    std::filesystem::path file;
    switch (spoolerSlotImageFile(slot, view, &file)) {
    case ESpoolerSlotImage::none:
        return true;
    case ESpoolerSlotImage::refused:
        return false;
    case ESpoolerSlotImage::file:
        break;
    }
    return renderer(slot, page, dpi, view, file);
}

} // namespace

float spoolerShiftScale(int pictureWidth, int referenceWidth) {
    if (referenceWidth <= 0 || pictureWidth <= 0)
        return 1;
    return float(pictureWidth) / float(referenceWidth);
}

bool spoolerDraw4PrintingNew(TImageObject& slot, GWorldPtr page, short dpi, TBGPrintView& view) {
    return drawSlotWith(slot, page, dpi, view, drawNew);
}

bool spoolerDraw4PrintingOld(TImageObject& slot, GWorldPtr page, short dpi, TBGPrintView& view) {
    return drawSlotWith(slot, page, dpi, view, drawOld);
}

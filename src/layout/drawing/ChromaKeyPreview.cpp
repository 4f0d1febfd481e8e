#include "layout/drawing/ChromaKeyPreview.h"

#include "chromakey/ChromaKeyDefaults.h"
#include "chromakey/PrintPathKeying.h"
#include "imaging/ColorAdjust.h"
#include "imaging/CropGeometry.h"
#include "imaging/Masks.h"
#include "imaging/OwnedOffscreen.h"
#include "layout/drawing/ImageSlotDrawing.h"
#include "layout/drawing/PicturePlacement.h"
#include "layout/drawing/PrintRects.h"
#include "layout/drawing/SlotPictureRead.h"
#include "layout/drawing/SlotPictureSource.h"
#include "layout/drawing/SlotRenderer.h"
#include "layout/objects/ImageObject.h"
#include "platform/codecs/ImageCodecs.h"
#include "platform/files/FileSpecs.h"
#include "platform/graphics/PortStateGuard.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "preferences/general/ResizeSettings.h"
#include "sittings/PerImageRecordFiles.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

using vorn::tOwnedOffscreen;

namespace {

bool isEmptyMask(const tJunkMaskStructure& m) { return Rect{m.top, m.left, m.bottom, m.right}.isEmpty(); }

bool hasAdjustment(const myImageColorAdjustInfo& c) {
    return c.red || c.green || c.blue || c.dark || c.light || c.gamma;
}

// The image's stored turn and colour: what the picture is read and made with.
void takeStoredLook(TImageObject& slot, const tCKImageProperties& stored) {
    slot.fRotation = stored.imageProperties.rotation;
    slot.fColorAdjust = stored.imageProperties.colorAdjust;
}

// What the operator gave the image itself (its turn and colour), where no stored keying look
// stands for it: the slot shows it as every other slot does.
void takeImageLook(TImageObject& slot, const tSlotImage& image) {
    const tSlotImageLook look = slotImageLook(slot, image);
    slot.fRotation = look.rotation;
    slot.fColorAdjust = look.color;
}

// The image's stored keying record, where records are kept and it has one.
bool storedKeyRecord(const tSlotImage& image, tCKImageProperties& stored) {
    return getMyNewOneUpPrefs()->keepCKPropertiesInImage && loadCKPropertiesFromFile(image.file, &stored);
}

// The image's stored keying framing in the pixels of the picture drawn, scaled by the one rule
// every keyed slot scales stored values by, so that the editor, a cell drawn from the preview and
// a print drawn from the full picture frame it alike.
void takeStoredFraming(TImageObject& slot, const tCKImageProperties& stored, int pictureWidth) {
    const tImageProperties& p = stored.imageProperties;
    const float factor = storedKeyingFactor(stored, pictureWidth, slot.fScalingFactor);
    slot.fOffset = {truncatedToShort(p.shift.v * factor), truncatedToShort(p.shift.h * factor)};
    slot.fInsetSteps = truncatedToShort(float(p.zoom) * 3 * factor);
    slot.fMasks[1] = scaledMask(stored.masks.firstMask, factor);
    slot.fMasks[2] = scaledMask(stored.masks.secondMask, factor);
    slot.fExclusionMask = scaledMask(stored.masks.exclusionMask, factor);
}

// The keying parameters in use: the stored defaults, replaced by the image's own.
fixcoef keyingParameters(const FSSpec& image) {
    fixcoef parameters;
    getDefaultChromaKeySettings(&parameters);
    tCKImageProperties stored;
    if (loadCKPropertiesFromFile(image, &stored))
        parameters = stored.keyParameters;
    return parameters;
}

// Keys the picture turned by the free angle: the turn leaves corners in the key colour, so the
// background shows there.
bool keyTurnedPicture(TImageObject& slot, GWorldPtr picture, GWorldPtr page, const Rect& source,
                      const Rect& destination, short method, short dpi) {
    const RGBColor key = keyColourOf(keyingParameters(slot.fImageFSSpec));
    tOwnedOffscreen work(myNewColoredGWorld(&destination, key));
    if (!work || !slot.DrawImageWithAngle(picture, work.get(), source, destination))
        return false;
    return keySlotOverPage(slot, work.get(), page, destination, destination, method, dpi, source, destination,
                           boundsAtOrigin(picture).width());
}

} // namespace

bool giveSlotTheKeyedImageLook(TImageObject& slot, long imageNumber) {
    MSlotPictureSource* source = gSlotPictureSource.get();
    tSlotImage image;
    if (!source || !source->GetImage(imageNumber, image))
        return false;
    tCKImageProperties stored;
    if (storedKeyRecord(image, stored)) {
        std::filesystem::path path;
        vorn::tImageInfo info;
        if (pathFromFSSpec(&image.file, &path) != noErr || !vorn::readImageInfo(path, info))
            return false;
        takeStoredLook(slot, stored);
        // A record without the width it was set on was set on the preview, which the source scales by.
        slot.fScalingFactor = source->GetScalingFactor();
        const Point natural = turnedSize(Point{SInt16(info.height), SInt16(info.width)}, int(slot.fRotation));
        takeStoredFraming(slot, stored, natural.h);
        slot.fScalingFactor = storedKeyingFactor(stored, natural.h, slot.fScalingFactor);
        // A keyed slot prints with the image's own key and masks, as the cell keys it.
        if (slot.fComposite) {
            auto key = std::make_unique<tChromaKeySettings>();
            key->parameters = stored.keyParameters;
            key->defocusValue = stored.masks.defocusValue;
            key->inwardFlag = stored.masks.inwardFlag;
            key->shrinkValue = stored.masks.shrinkValue;
            key->exclusionMask = slot.fExclusionMask;
            for (int index : {1, 2})
                key->selectionMasks[index] = slot.fMasks[index];
            giveSlotKeyingSettings(slot, *key);
        }
    } else {
        takeImageLook(slot, image);
    }
    // The cell always fills its slot.
    slot.fResizeMode = 1;
    slot.fCropPosition = getMyPreviewPrefs()->cropPosition;
    return true;
}

RGBColor keyColourOf(const fixcoef& parameters) {
    const auto channel = [](float value) {
        return std::isfinite(value) ? UInt16(std::clamp(value, 0.f, 65535.f)) : UInt16(0);
    };
    return {channel(parameters.center_r), channel(parameters.center_g), channel(parameters.center_b)};
}

short Draw4CKPreview(TImageObject& slot, GWorldPtr page, long imageNumber, short dpi) {
    MSlotPictureSource* source = gSlotPictureSource.get();
    if (!page || dpi <= 0)
        return kCKPreviewNotDrawn;
    CPortStateGuard saved;
    const Rect rect = truncatedPrintRect(slot, dpi);
    tSlotImage image;
    if (imageNumber == -1 || !source || !source->GetImage(imageNumber, image))
        return kCKPreviewNoImage;
    source->SetCurrentImage(imageNumber);
    // The whole file, not its name alone: the keying step reads the image's stored keying from it.
    slot.fImageFSSpec = image.file;
    slot.fScalingFactor = source->GetScalingFactor();

    tCKImageProperties stored;
    const bool useStored = storedKeyRecord(image, stored);
    if (useStored)
        takeStoredLook(slot, stored);
    else
        takeImageLook(slot, image);

    // A picture the source keeps in memory is drawn from as it is when nothing is to change in
    // it; otherwise the slot works on its own.
    float scaling = slot.fScalingFactor;
    const bool changes =
        hasAdjustment(slot.fColorAdjust) || !isEmptyMask(useStored ? stored.masks.firstMask : slot.fMasks[1]);
    GWorldPtr lent = source->LendPicture(slot.fImageSize, slot.fRotation, scaling);
    tOwnedOffscreen owned;
    if (!lent || changes)
        owned.reset(lent ? myDuplicateGWorldWithMask(lent)
                         : source->ReadPicture(slot.fImageSize, slot.fRotation, scaling));
    GWorldPtr picture = owned ? owned.get() : (changes ? nullptr : lent);
    if (!picture)
        return kCKPreviewNoPicture;
    slot.fScalingFactor = scaling;
    if (useStored)
        takeStoredFraming(slot, stored, boundsAtOrigin(picture).width());
    if (hasAdjustment(slot.fColorAdjust) && !ApplyColorSettingsToOffscreen(picture, slot.fColorAdjust, picture))
        return kCKPreviewNotDrawn;
    if (!isEmptyMask(slot.fMasks[1]))
        copySelectionToAlphaChannelOffscreen(picture, slot.fMasks);
    source->PostProcessFile(imageNumber);

    // The preview always fills the slot.
    const tPreviewPrefStruct* prefs = getMyPreviewPrefs();
    // Placed as the Adjust editor's node places it, so that the cell shows what was chosen there.
    const Rect pictureRect = boundsAtOrigin(picture);
    const short method = chooseResampling(CropAndResize(pictureRect, rect, prefs->cropPosition), rect);
    const tOwnFramingRects placed =
        placeByOwnFraming(pictureRect, rect, true, prefs->cropPosition, slot.fInsetSteps, slot.fOffset);
    const Rect from = placed.source;
    const Rect to = placed.destination;
    slot.fSourceRect = from;
    slot.fDestRect = to;

    if (slot.fComposite) {
        const bool keyed = slot.fFreeAngle ? keyTurnedPicture(slot, picture, page, from, to, method, dpi)
                                           : keySlotOverPage(slot, picture, page, from, to, method, dpi);
        if (!keyed)
            return kCKPreviewNotDrawn;
    } else if (slot.fFreeAngle) {
        if (!slot.DrawImageWithAngle(picture, page, from, to))
            return kCKPreviewNotDrawn;
    } else if (!placeResampled(picture, from, page, to, method)) {
        return kCKPreviewResampleFailed;
    }
    // The border's width is in points: scaled to the page like every other border.
    slot.DrawBorder(page, to, dpi);
    return kCKPreviewDrawn;
}

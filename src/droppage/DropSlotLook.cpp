#include "droppage/DropSlotLook.h"

#include "chromakey/ChromaKeySettings.h"
#include "chromakey/KeyerManager.h"
#include "droppage/DropNode.h"
#include "layout/drawing/ImageSlotDrawing.h"
#include "layout/drawing/SlotPictureRead.h"
#include "layout/objects/ImageObject.h"
#include "platform/codecs/ImageCodecs.h"
#include "platform/files/FileSpecs.h"

#include <cmath>
#include <filesystem>
#include <memory>

namespace vorn {

namespace {

// Key refinements are kept at the resolution of chroma-key templates.
constexpr double kKeyTemplateResolution = 300;
constexpr SInt16 kSlotFill = 1;
constexpr SInt16 kSlotFit = 2;

float normalisedDegrees(float degrees) {
    if (!std::isfinite(degrees))
        return 0;
    const float r = std::fmod(std::trunc(degrees), 360.f);
    return r < 0 ? r + 360.f : r;
}

// The node's key as a job's chroma-key block carries it, masks in the file's pixels.
void giveSlotTheNodeKey(TImageObject& slot, const TDropImageKeying& keying, TKeyerMgr2& manager, float factor,
                        short resolution) {
    auto settings = std::make_unique<tChromaKeySettings>();
    settings->parameters = *manager.GetParameters();
    short defocus = 0, inward = 0;
    float shrink = 0;
    keying.GetDefocusValues(&defocus, &inward, &shrink);
    // The defocus is a length, kept at the templates' resolution: in the page's pixels here. The
    // shrink is a level of the matte, the same at every scale.
    const double scale = resolution > 0 ? kKeyTemplateResolution / resolution : 1;
    settings->defocusValue = SInt16(std::trunc(defocus / scale));
    settings->inwardFlag = inward;
    settings->shrinkValue = shrink;
    settings->exclusionMask = scaledMask(keying.GetExclusionMask(), factor);
    for (int index : {kDropJunkMaskFirst, kDropJunkMaskSecond})
        settings->selectionMasks[index] = scaledMask(keying.JunkMask(index), factor);
    giveSlotKeyingSettings(slot, *settings);
}

// A shift on the picture as the screen shows it turned with its node object, on the picture as
// the node's own page holds it.
Point unturnedShift(Point shift, short nodeTurn) {
    switch (nodeTurn) {
    case 270:
        return Point{shift.h, SInt16(-shift.v)};
    case 90:
        return Point{SInt16(-shift.h), shift.v};
    case 180:
        return Point{SInt16(-shift.v), SInt16(-shift.h)};
    default:
        return shift;
    }
}

} // namespace

Point naturalSizeOf(const FSSpec& file) {
    std::filesystem::path path;
    tImageInfo info;
    if (pathFromFSSpec(&file, &path) != noErr || !readImageInfo(path, info))
        return Point{};
    return Point{SInt16(info.height), SInt16(info.width)};
}

bool giveSlotTheNodeLook(TImageObject& slot, const TDropNode& node, float imageRotation, Point natural,
                         short resolution) {
    const TDropImagePicture& picture = node.Image();
    GWorldPtr shown = picture.Preview();
    if (!node.HasImage() || !shown)
        return false;
    // A node object's turn is the turn of its whole layer; its slots turn only by what the
    // operator added.
    const float nodeTurn = picture.RotationStart();
    slot.fRotation = normalisedDegrees(imageRotation + picture.Turn() - nodeTurn);
    // The node's values are in the pixels of the picture it shows; the print's in the file's.
    Rect shownRect{};
    GetPortBounds(shown, &shownRect);
    const Point turnedNatural = turnedSize(natural, int(slot.fRotation));
    const float factor =
        shownRect.width() > 0 && turnedNatural.h > 0 ? float(turnedNatural.h) / float(shownRect.width()) : 1.f;
    slot.fScalingFactor = factor;
    Point shift{};
    picture.GetOffset(shift); // a mirrored node's picture is mirrored after it is placed
    shift = unturnedShift(shift, short(nodeTurn));
    slot.fOffset = Point{truncatedToShort(shift.v * factor), truncatedToShort(shift.h * factor)};
    slot.fInsetSteps = truncatedToShort(picture.GetZoomValue() * factor);
    // The node crops where its record says (a chroma-key node's own place), not where the job does.
    slot.fCropPosition = picture.CropPlacement();
    if (picture.ResizeMode() == kDropResizeFill)
        slot.fResizeMode = kSlotFill;
    else if (slot.fResizeMode == kSlotFill)
        slot.fResizeMode = kSlotFit;
    // The colour the node shows its picture in, a neutral one included: the screen shows no other.
    slot.fColorAdjust = picture.ColorAdjust();
    short direction = 0;
    slot.fAngle = picture.GetAngle(direction);
    slot.fAngleDirection = direction;
    slot.fFreeAngle = picture.UseAnyAngle() ? 1 : 0;
    // A keyed node whose manager holds a key prints with that key; one without keeps the slot's.
    if (picture.IsComposite())
        if (TKeyerMgr2* manager = picture.Keying().ExistingManager())
            giveSlotTheNodeKey(slot, picture.Keying(), *manager, factor, resolution);
    return true;
}

} // namespace vorn

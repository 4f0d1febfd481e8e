#include "layout/drawing/SlotPictureSource.h"

#include "imaging/ImageFileReading.h"
#include "imaging/ImageFileSettings.h"
#include "imaging/Masks.h"
#include "layout/drawing/PicturePlacement.h"
#include "layout/drawing/SlotPictureRead.h"
#include "platform/codecs/ImageCodecs.h"
#include "platform/files/FileSpecs.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"

#include <algorithm>
#include <cmath>

namespace {

// A rotation as whole degrees 0 to 359; -1 for one that is not a number.
int wholeDegrees(float rotation) {
    if (!std::isfinite(rotation))
        return -1;
    return (int(std::lround(rotation)) % 360 + 360) % 360;
}

// The longer side of the file's pixels; 0 when its header cannot be read.
int longerSide(const FSSpec& file) {
    std::filesystem::path path;
    vorn::tImageInfo info;
    if (pathFromFSSpec(&file, &path) != noErr || !vorn::readImageInfo(path, info))
        return 0;
    return std::max(info.width, info.height);
}

int longerSide(GWorldPtr world) {
    Rect bounds{};
    GetPortBounds(world, &bounds);
    return std::max(bounds.width(), bounds.height());
}

short previewReduction(const TImageFileObject& image) {
    return image.GetScalingFactor() > 1 ? image.GetScalingFactor() : kDefaultPreviewReduction;
}

// The file's size (height, width) turned by `degrees`; (0, 0) when its header cannot be read.
Point turnedFileSize(const FSSpec& file, int degrees) {
    std::filesystem::path path;
    vorn::tImageInfo info;
    if (pathFromFSSpec(&file, &path) != noErr || !vorn::readImageInfo(path, info))
        return {};
    return turnedSize(Point{SInt16(std::min(info.height, 32767)), SInt16(std::min(info.width, 32767))}, degrees);
}

} // namespace

constinit vorn::Installed<MSlotPictureSource*> gSlotPictureSource;
constinit vorn::Installed<MKeyTemplatePictures*> gKeyTemplatePictures{nullptr};

bool TImageListPictureSource::GetImage(long position, tSlotImage& image) {
    const TImageFileObject* object = fList ? fList->At(position) : nullptr;
    if (!object)
        return false;
    image.file = object->GetFileSpec();
    image.rotation = object->GetRotation();
    object->GetColorAdjustValue(&image.color);
    return true;
}

float TImageListPictureSource::GetScalingFactor() {
    const TImageFileObject* object = fList ? fList->At(fCurrent) : nullptr;
    return object ? float(previewReduction(*object)) : 1.f;
}

GWorldPtr TImageListPictureSource::ReadPicture(short sizeCode, float rotation, float& scaling) {
    const TImageFileObject* object = fList ? fList->At(fCurrent) : nullptr;
    if (!object)
        return nullptr;
    const FSSpec file = object->GetFileSpec();
    const short preview = previewReduction(*object);
    short reduction = 1;
    if (sizeCode == kSlotPreviewSize)
        reduction = preview;
    else if (sizeCode == kSlotThumbnailSize && !(reduction = thumbnailReduction(file)))
        return nullptr;
    scaling = float(preview) / float(reduction);
    return readTurnedPicture(file, rotation, reduction);
}

GWorldPtr MSlotPictureSource::ReadPictureAtLeast(short sizeCode, float rotation, float& scaling,
                                                 const tSlotPictureNeed&, Point& turnedNatural) {
    GWorldPtr picture = ReadPicture(sizeCode, rotation, scaling);
    const Rect bounds = boundsAtOrigin(picture);
    turnedNatural = Point{SInt16(bounds.height()), SInt16(bounds.width())};
    return picture;
}

GWorldPtr TImageListPictureSource::ReadPictureAtLeast(short sizeCode, float rotation, float& scaling,
                                                      const tSlotPictureNeed& need, Point& turnedNatural) {
    const TImageFileObject* object = fList ? fList->At(fCurrent) : nullptr;
    const int degrees = wholeDegrees(rotation);
    if (!object || sizeCode != kSlotFullSize || !need || degrees < 0)
        return MSlotPictureSource::ReadPictureAtLeast(sizeCode, rotation, scaling, need, turnedNatural);
    Point natural{};
    vorn::tOwnedOffscreen picture(readSlotPictureAtLeast(object->GetFileSpec(), need, degrees, natural));
    if (!picture || !turnSlotPicture(picture, degrees))
        return nullptr;
    turnedNatural = turnedSize(natural, degrees);
    const int width = boundsAtOrigin(picture.get()).width();
    const float reduction = width == turnedNatural.h || turnedNatural.h <= 0 ? 1.f : float(width) / turnedNatural.h;
    scaling = float(previewReduction(*object)) * reduction;
    return picture.release();
}

void TImageListPictureSource::ReadPictureAhead(short sizeCode, float rotation, const tSlotPictureNeed& need,
                                               vorn::CPrefetchedReads& reads) {
    const TImageFileObject* object = fList ? fList->At(fCurrent) : nullptr;
    const int degrees = wholeDegrees(rotation);
    // Only the reduced reads ReadPictureAtLeast makes from the file itself: none in a preview
    // whose kept picture is yet to be made (the making reads the file) or serves.
    if (!object || sizeCode != kSlotFullSize || !need || degrees < 0)
        return;
    if (DrawsPreview() && !object->PreviewFailed() &&
        (!object->GetOffscreen() || keptTurn(*object, object->GetOffscreen(), rotation, need) >= 0))
        return;
    readSlotPictureAhead(reads, object->GetFileSpec(), need, degrees);
}

int TImageListPictureSource::keptTurn(const TImageFileObject& image, GWorldPtr kept, float rotation,
                                      const tSlotPictureNeed& need, Point* turnedNatural) {
    const int degrees = wholeDegrees(rotation);
    if (!kept || !need || degrees < 0)
        return -1;
    // The kept picture shows the image as the thumbnails do: turned by its own rotation, a group
    // photo never.
    const int shown = wholeDegrees(image.IsStaticImage() ? 0.f : image.GetRotation());
    const int turn = shown < 0 ? -1 : (degrees - shown + 360) % 360;
    if (turn % 90 != 0)
        return -1;
    const Point whole = turnedFileSize(image.GetFileSpec(), degrees);
    const Rect bounds = boundsAtOrigin(kept);
    const Point size = turnedSize(Point{SInt16(bounds.height()), SInt16(bounds.width())}, turn);
    if (whole.h <= 0 || whole.v <= 0 || size.h <= 0 || size.v <= 0)
        return -1;
    // Only a reduction of the whole picture: a thumbnail of other proportions (an embedded one
    // with bars) would place the slot's crop wrongly.
    if (std::abs(size.v - double(whole.v) * size.h / whole.h) > 1.0 ||
        std::abs(size.h - double(whole.h) * size.v / whole.v) > 1.0)
        return -1;
    const Point least = need(whole);
    if (size.h < least.h || size.v < least.v)
        return -1;
    if (turnedNatural)
        *turnedNatural = whole;
    return turn;
}

GWorldPtr TImageListPictureSource::CopyKeptPicture(short sizeCode, float rotation, const tSlotPictureNeed& need,
                                                   float& scaling, Point& turnedNatural) {
    TImageFileObject* object = fList ? fList->At(fCurrent) : nullptr;
    if (!DrawsPreview() || !object || sizeCode != kSlotFullSize || !need)
        return nullptr;
    GWorldPtr kept = object->KeepPicture();
    Point whole{};
    const int turn = keptTurn(*object, kept, rotation, need, &whole);
    if (turn < 0)
        return nullptr;
    vorn::tOwnedOffscreen copy(myDuplicateGWorldWithMask(kept));
    if (!copy || !turnSlotPicture(copy, turn))
        return nullptr;
    turnedNatural = whole;
    scaling = float(previewReduction(*object)) * float(boundsAtOrigin(copy.get()).width()) / float(whole.h);
    return copy.release();
}

GWorldPtr TImageListPictureSource::LendPicture(short sizeCode, float rotation, float& scaling) {
    const TImageFileObject* object = fList ? fList->At(fCurrent) : nullptr;
    if (!object || sizeCode != kSlotThumbnailSize || getMyPreviewPrefs()->thumbnailSize != kLargestThumbnailSize)
        return nullptr;
    GWorldPtr kept = object->GetOffscreen();
    // The kept picture shows the image as the thumbnails do: turned by its own rotation, a
    // group photo never.
    const float shown = object->IsStaticImage() ? 0.f : object->GetRotation();
    if (!kept || wholeDegrees(rotation) != wholeDegrees(shown))
        return nullptr;
    const int full = longerSide(object->GetFileSpec());
    if (full > 0)
        scaling = float(longerSide(kept)) * float(previewReduction(*object)) / float(full);
    return kept;
}

short thumbnailReduction(const FSSpec& file) {
    std::filesystem::path path;
    vorn::tImageInfo info;
    if (pathFromFSSpec(&file, &path) != noErr || !vorn::readImageInfo(path, info))
        return 0;
    return short(std::min(32767, vorn::thumbnailFitFactor(info.width, info.height, getThumbnailSize())));
}

GWorldPtr readTurnedPicture(const FSSpec& file, float rotation, short reduction) {
    GWorldPtr picture = nullptr;
    if (reduction > 1) {
        // Not the reduced form of getGWorldFromFileSpec: with embedded profiles on it takes a
        // reduction of 8 for "fit the thumbnail size". Neither form applies a profile.
        Point natural;
        picture = getGWorldFromFileSpecWithoutColorsyncProfile(file, reduction, natural);
    } else {
        picture = getGWorldFromFileSpec(file);
    }
    vorn::tOwnedOffscreen owned(picture);
    // A turn that could not be made hands back no picture rather than an unturned one.
    if (!owned || !turnSlotPicture(owned, wholeDegrees(rotation)))
        return nullptr;
    return owned.release();
}

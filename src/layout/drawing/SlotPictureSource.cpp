#include "layout/drawing/SlotPictureSource.h"

#include "imaging/ImageFileReading.h"
#include "imaging/ImageFileSettings.h"
#include "imaging/PreviewPictureFiles.h"
#include "layout/drawing/PicturePlacement.h"
#include "layout/drawing/SlotPictureRead.h"
#include "platform/codecs/ImageCodecs.h"
#include "platform/files/FileSpecs.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "sittings/KeptImageAdjustments.h"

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

// The kept preview picture of an image as a slot of the preview reads it.
struct tKeptPreview {
    FSSpec file{};
    Point natural{};        // the image file's (height, width), unturned
    Point size{};           // the kept picture's
    vorn::tTargetSize least; // the least read of the kept picture that holds the slot's need
};

// The kept preview picture of `image` when it holds `need` of the picture turned by `degrees`.
// An image without one yet has it made in the background, for the next preview.
bool keptPreviewFor(const FSSpec& image, const tSlotPictureNeed& need, int degrees, tKeptPreview& kept) {
    std::filesystem::path path;
    if (!need || degrees < 0 || pathFromFSSpec(&image, &path) != noErr)
        return false;
    const std::filesystem::path file = vorn::previewPictureFile(vorn::previewPictureFolder(), path);
    std::error_code error;
    if (file.empty())
        return false;
    if (!std::filesystem::exists(file, error)) {
        vorn::queuePreviewPicture(path);
        return false;
    }
    // The file's header alone: the whole file is not read.
    int width = 0, height = 0;
    if (!vorn::readNaturalImageSize(path, width, height))
        return false;
    const Point natural{SInt16(std::min(height, 32767)), SInt16(std::min(width, 32767))};
    const Point size = vorn::previewPictureSize(width, height);
    const Point least = turnedSize(need(turnedSize(natural, degrees)), degrees);
    if (size.h <= 0 || size.h < least.h || size.v < least.v || myMakeFSSpecFromPath(file, &kept.file) != noErr)
        return false;
    kept.natural = natural;
    kept.size = size;
    kept.least = [least](int, int) { return least; };
    return true;
}
} // namespace

constinit vorn::Installed<MSlotPictureSource*> gSlotPictureSource;
constinit vorn::Installed<MKeyTemplatePictures*> gKeyTemplatePictures{nullptr};
constinit vorn::Installed<MComposedPagePicture*> gComposedPagePicture{nullptr};

bool TImageListPictureSource::GetImage(long position, tSlotImage& image) {
    const TImageFileObject* object = fList ? fList->At(position) : nullptr;
    if (!object)
        return false;
    image.file = object->GetFileSpec();
    image.rotation = object->GetRotation();
    object->GetColorAdjustValue(&image.color);
    image.framing = object->GetFraming();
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
    // Only the reduced reads ReadPictureAtLeast makes from the file itself; in a preview, the
    // kept picture's read where that holds the slot.
    if (!object || sizeCode != kSlotFullSize || !need || degrees < 0)
        return;
    tKeptPreview kept;
    if (DrawsPreview() && keptPreviewFor(object->GetFileSpec(), need, degrees, kept)) {
        reads.add(kept.file, kept.least);
        return;
    }
    readSlotPictureAhead(reads, object->GetFileSpec(), need, degrees);
}

GWorldPtr TImageListPictureSource::ReadKeptPreview(short sizeCode, float rotation, const tSlotPictureNeed& need,
                                                   float& scaling, Point& turnedNatural) {
    const TImageFileObject* object = fList ? fList->At(fCurrent) : nullptr;
    const int degrees = wholeDegrees(rotation);
    tKeptPreview kept;
    if (!DrawsPreview() || !object || sizeCode != kSlotFullSize ||
        !keptPreviewFor(object->GetFileSpec(), need, degrees, kept))
        return nullptr;
    short resolution = 0;
    Point keptSize{};
    vorn::tOwnedOffscreen picture(getGWorldFromFileSpecAtLeast(kept.file, kept.least, resolution, keptSize));
    // A picture of another size than the image's would place the slot's crop wrongly.
    if (!picture || keptSize != kept.size || !turnSlotPicture(picture, degrees))
        return nullptr;
    // The kept preview shows the image: adjusted as the image, not the preview file, keeps.
    (void)adjustAsImageKeeps(picture.get(), object->GetFileSpec());
    turnedNatural = turnedSize(kept.natural, degrees);
    scaling = float(previewReduction(*object)) * float(boundsAtOrigin(picture.get()).width()) / float(turnedNatural.h);
    return picture.release();
}

GWorldPtr TImageListPictureSource::LendPicture(short sizeCode, float rotation, float& scaling) {
    const TImageFileObject* object = fList ? fList->At(fCurrent) : nullptr;
    if (!object || sizeCode != kSlotThumbnailSize || getMyPreviewPrefs()->thumbnailSize != kLargestThumbnailSize)
        return nullptr;
    GWorldPtr kept = object->GetOffscreen();
    // The kept picture shows the image as the thumbnails do: turned by its own rotation, a
    // group photo never.
    const float shown = object->IsStaticImage() ? 0.f : object->GetRotation();
    // The kept picture is unadjusted: an image that keeps an adjustment is read instead.
    if (!kept || wholeDegrees(rotation) != wholeDegrees(shown) || !keptImageAdjustments(object->GetFileSpec()).isIdentity())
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
    (void)adjustAsImageKeeps(owned.get(), file);
    // A turn that could not be made hands back no picture rather than an unturned one.
    if (!owned || !turnSlotPicture(owned, wholeDegrees(rotation)))
        return nullptr;
    return owned.release();
}

#include "spooler/drawing/SpoolerImagePicture.h"

#include "chromakey/PrintPathKeying.h"
#include "imaging/ColorAdjust.h"
#include "imaging/ImageCache.h"
#include "imaging/ImageFileReading.h"
#include "imaging/OwnedOffscreen.h"
#include "imaging/Rotation.h"
#include "layout/objects/ImageObject.h"
#include "platform/files/FileSpecs.h"
#include "spooler/drawing/SpoolerObjectDrawing.h"
#include "spooler/jobs/JobImageNames.h"
#include "spooler/view/BGPrintView.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace {

bool hasAdjustment(const myImageColorAdjustInfo& c) {
    return c.red || c.green || c.blue || c.dark || c.light || c.gamma;
}

GWorldPtr pictureFailed(const char* what, const std::filesystem::path& file) {
    spoolerDrawFailed(fourCC("imag"), std::string(what) + ": " + file.string());
    return nullptr;
}

int slotAngle(float rotation) { return std::isfinite(rotation) ? int(rotation) : 0; }

bool quarterTurned(float rotation) {
    const int angle = slotAngle(rotation);
    return angle == 90 || angle == 270;
}

Point turnedSize(Point size, bool quarterTurn) { return quarterTurn ? Point{size.h, size.v} : size; }

// The picture turned by the slot's rotation: quarter turns into a new offscreen, a half turn
// in place, other angles as read. False (the picture disposed) when a turn fails.
bool turnForSlot(vorn::tOwnedOffscreen& picture, float rotation) {
    const int angle = slotAngle(rotation);
    if (angle == 90 || angle == 270) {
        GWorldPtr turned = rotateGWorld90DegreesDoNotDispose(angle == 90 ? 2 : 1, picture.get());
        picture.reset(turned);
        return turned != nullptr;
    }
    if (angle == 180)
        return rotateImage180Degrees(picture.get());
    return true;
}

// What tells one file from a later one of the same name: the spool folder reuses names (a
// camera's numbering again in the next job), and the cache's key is the name.
struct tFileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    bool operator==(const tFileIdentity& o) const {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec;
    }
};

std::optional<tFileIdentity> identityOf(const std::filesystem::path& file) {
    struct stat s {};
    if (::stat(file.c_str(), &s) != 0)
        return std::nullopt;
    return tFileIdentity{s.st_dev, s.st_ino, s.st_size, s.st_mtim};
}

// The file the cached picture was read from, when this code stored it, and that file's natural
// size turned as the picture is: a smaller picture was read reduced.
struct tCachedRead {
    tFileIdentity identity;
    Point turnedNatural;
};
std::optional<tCachedRead>& cachedRead() {
    static std::optional<tCachedRead> read;
    return read;
}

Point sizeOf(GWorldPtr picture) {
    Rect bounds;
    GetPortBounds(picture, &bounds);
    return Point{SInt16(bounds.bottom - bounds.top), SInt16(bounds.right - bounds.left)};
}

bool covers(Point size, Point least) { return size.h >= least.h && size.v >= least.v; }

// A cached picture serves when it has the natural size, or when it was read reduced and still
// holds what this slot needs.
bool holdsEnough(GWorldPtr picture, Point turnedNatural, const tSlotPictureNeed& need) {
    const Point size = sizeOf(picture);
    return size == turnedNatural || (need && covers(size, need(turnedNatural)));
}

// The least size to decode, in the file's own orientation, from the need in the slot's.
vorn::tTargetSize leastToRead(const tSlotPictureNeed& need, bool quarterTurn) {
    if (!need)
        return nullptr;
    return [need, quarterTurn](int width, int height) {
        const Point natural{SInt16(std::min(height, 32767)), SInt16(std::min(width, 32767))};
        return turnedSize(need(turnedSize(natural, quarterTurn)), quarterTurn);
    };
}

} // namespace

ESpoolerSlotImage spoolerSlotImageFile(const TImageObject& slot, const TBGPrintView& view,
                                       std::filesystem::path* file) {
    const std::string_view name = slot.fImageFSSpec.name.text();
    if (name.empty() || name == kNoFileImageName)
        return ESpoolerSlotImage::none;
    switch (resolveJobImageName(name, view.ImagesFolder(), file)) {
    case tImageNameCheck::noImage:
        return ESpoolerSlotImage::none;
    case tImageNameCheck::inImagesFolder:
        return ESpoolerSlotImage::file;
    case tImageNameCheck::refused:
        break;
    }
    spoolerDrawFailed(fourCC("imag"),
                      "its image name is not a plain name in the images folder: " + slot.fImageFSSpec.name.toUtf8());
    return ESpoolerSlotImage::refused;
}

GWorldPtr spoolerSlotPicture(const TImageObject& slot, const std::filesystem::path& file,
                             const myImageColorAdjustInfo& color, const tJunkMaskStructure* selectionMasks,
                             const tSlotPictureNeed& need, Point* turnedNatural) {
    FSSpec spec{};
    if (myMakeFSSpecFromPath(file, &spec) != noErr)
        return pictureFailed("its image file is missing", file);
    // The cache's key has no masks: a picture that takes the selection as its alpha is read
    // afresh, and the keying that uses it empties the cache again.
    const bool masked = selectionMasks && !Rect{selectionMasks[1].top, selectionMasks[1].left, selectionMasks[1].bottom,
                                                selectionMasks[1].right}
                                               .isEmpty();
    const std::optional<tFileIdentity> identity = identityOf(file);
    const std::optional<tCachedRead>& cached = cachedRead();
    if (masked || !identity || !cached || !(cached->identity == *identity))
        DisposeCurrentImageGWorldPtr();
    else if (GWorldPtr picture = GetCurrentImageGWorldPtr(spec, slot.fRotation, color, slot.fImageSize)) {
        if (holdsEnough(picture, cached->turnedNatural, need)) {
            if (turnedNatural)
                *turnedNatural = cached->turnedNatural;
            return picture;
        }
        DisposeCurrentImageGWorldPtr();
    }

    // The selection's masks are in the natural size's pixels: a masked picture is read whole.
    const bool quarterTurn = quarterTurned(slot.fRotation);
    short resolution = 0;
    Point natural{};
    vorn::tOwnedOffscreen picture(
        getGWorldFromFileSpecAtLeast(spec, masked ? nullptr : leastToRead(need, quarterTurn), resolution, natural));
    if (!picture)
        return pictureFailed("its image file could not be read", file);
    if (!turnForSlot(picture, slot.fRotation))
        return pictureFailed("its picture could not be turned", file);
    if (hasAdjustment(color) && !ApplyColorSettingsToOffscreen(picture.get(), color, picture.get()))
        return pictureFailed("its colour adjustment failed", file);
    if (masked)
        copySelectionToAlphaChannelOffscreen(picture.get(), selectionMasks);
    GWorldPtr stored = picture.release();
    SetCurrentImageGWorldPtr(stored, spec, slot.fRotation, color, slot.fImageSize);
    cachedRead() = identity ? std::optional(tCachedRead{*identity, turnedSize(natural, quarterTurn)}) : std::nullopt;
    if (turnedNatural)
        *turnedNatural = turnedSize(natural, quarterTurn);
    return stored;
}

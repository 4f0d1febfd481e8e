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

// The picture turned by the slot's rotation: quarter turns into a new offscreen, a half turn
// in place, other angles as read. False (the picture disposed) when a turn fails.
bool turnForSlot(vorn::tOwnedOffscreen& picture, float rotation) {
    const int angle = std::isfinite(rotation) ? int(rotation) : 0;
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

// The identity of the file the cached picture was read from, when this code stored it.
std::optional<tFileIdentity>& cachedFileIdentity() {
    static std::optional<tFileIdentity> identity;
    return identity;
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
                             const myImageColorAdjustInfo& color, const tJunkMaskStructure* selectionMasks) {
    FSSpec spec{};
    if (myMakeFSSpecFromPath(file, &spec) != noErr)
        return pictureFailed("its image file is missing", file);
    // The cache's key has no masks: a picture that takes the selection as its alpha is read
    // afresh, and the keying that uses it empties the cache again.
    const bool masked = selectionMasks && !Rect{selectionMasks[1].top, selectionMasks[1].left, selectionMasks[1].bottom,
                                                selectionMasks[1].right}
                                               .isEmpty();
    const std::optional<tFileIdentity> identity = identityOf(file);
    if (masked || !identity || cachedFileIdentity() != identity)
        DisposeCurrentImageGWorldPtr();
    else if (GWorldPtr cached = GetCurrentImageGWorldPtr(spec, slot.fRotation, color, slot.fImageSize))
        return cached;

    short resolution = 0;
    vorn::tOwnedOffscreen picture(getGWorldFromFileSpec(spec, resolution));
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
    cachedFileIdentity() = identity;
    return stored;
}

#include "spooler/drawing/SpoolerImagePicture.h"

#include "chromakey/PrintPathKeying.h"
#include "imaging/ColorAdjust.h"
#include "imaging/ImageCache.h"
#include "imaging/OwnedOffscreen.h"
#include "layout/drawing/SlotPictureRead.h"
#include "layout/objects/ImageObject.h"
#include "platform/codecs/ImageCodecs.h"
#include "platform/codecs/ImageLimits.h"
#include "platform/files/FileSpecs.h"
#include "platform/toolbox/ResultReasons.h"
#include "spooler/drawing/BGPrintView.h"
#include "spooler/drawing/SpoolerObjectDrawing.h"
#include "spooler/jobs/JobImageNames.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <optional>
#include <string>

namespace {

bool hasAdjustment(const myImageColorAdjustInfo& c) {
    return c.red || c.green || c.blue || c.dark || c.light || c.gamma;
}

// Why a picture file gave no picture, as far as the file itself tells.
std::string unreadableReason(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error)
        return errnoReason(error.value());
    if (size == 0)
        return "the file is empty";
    if (::access(file.c_str(), R_OK) != 0)
        return errnoReason(errno);
    // A whole picture whose size is past what any offscreen holds is no damaged file.
    vorn::tImageInfo info;
    if (vorn::readImageInfo(file, info) && !vorn::imageSizeAllowed(info.width, info.height))
        return "it claims to be " + std::to_string(info.width) + " x " + std::to_string(info.height) +
               " pixels, more than the spooler can read";
    return "the file is damaged or is not a picture the spooler can read";
}

// The picture refused, named by its file, with the reason; the full path for support.
GWorldPtr pictureFailed(const std::string& why, const std::filesystem::path& file) {
    spoolerDrawFailed(fourCC("imag"), "the picture \"" + file.filename().string() + "\" was refused: " + why + " (" +
                                          file.string() + ")");
    return nullptr;
}

int slotAngle(float rotation) { return std::isfinite(rotation) ? int(rotation) : 0; }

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

// The file the cached picture was read from, when this code stored it.
std::optional<tFileIdentity>& cachedIdentity() {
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
                             const myImageColorAdjustInfo& color, const tJunkMaskStructure* selectionMasks,
                             const tSlotPictureNeed& need, Point* turnedNatural) {
    FSSpec spec{};
    if (myMakeFSSpecFromPath(file, &spec) != noErr)
        return pictureFailed("the file could not be found", file);
    // The cache's key has no masks: a picture that takes the selection as its alpha is read
    // afresh, and the keying that uses it empties the cache again.
    const bool masked = selectionMasks && !Rect{selectionMasks[1].top, selectionMasks[1].left, selectionMasks[1].bottom,
                                                selectionMasks[1].right}
                                               .isEmpty();
    const std::optional<tFileIdentity> identity = identityOf(file);
    const std::optional<tFileIdentity>& cached = cachedIdentity();
    if (masked || !identity || !cached || !(*cached == *identity))
        DisposeCurrentImageGWorldPtr();
    else if (GWorldPtr picture = GetCurrentImageGWorldPtr(spec, slot.fRotation, color, slot.fImageSize)) {
        if (slotPictureServes(picture, GetCurrentImageNaturalSize(), need)) {
            if (turnedNatural)
                *turnedNatural = GetCurrentImageNaturalSize();
            return picture;
        }
        DisposeCurrentImageGWorldPtr();
    }

    // The selection's masks are in the natural size's pixels: a masked picture is read whole.
    const int angle = slotAngle(slot.fRotation);
    Point natural{};
    vorn::tOwnedOffscreen picture(readSlotPictureAtLeast(spec, masked ? tSlotPictureNeed{} : need, angle, natural));
    if (!picture)
        return pictureFailed(unreadableReason(file), file);
    if (!turnSlotPicture(picture, angle))
        return pictureFailed("it could not be turned", file);
    if (hasAdjustment(color) && !ApplyColorSettingsToOffscreen(picture.get(), color, picture.get()))
        return pictureFailed("its colour adjustment failed", file);
    if (masked)
        copySelectionToAlphaChannelOffscreen(picture.get(), selectionMasks);
    GWorldPtr stored = picture.release();
    SetCurrentImageGWorldPtr(stored, spec, slot.fRotation, color, slot.fImageSize);
    SetCurrentImageNaturalSize(turnedSize(natural, angle));
    cachedIdentity() = identity;
    if (turnedNatural)
        *turnedNatural = GetCurrentImageNaturalSize();
    return stored;
}

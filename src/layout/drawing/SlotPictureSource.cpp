#include "layout/drawing/SlotPictureSource.h"

#include "imaging/ImageFileReading.h"
#include "imaging/Rotation.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"

#include <cmath>

namespace {

MSlotPictureSource* gSource = nullptr;

} // namespace

MSlotPictureSource* getSlotPictureSource() { return gSource; }

MSlotPictureSource* setSlotPictureSource(MSlotPictureSource* source) {
    MSlotPictureSource* before = gSource;
    gSource = source;
    return before;
}

bool TImageListPictureSource::GetImage(long position, tSlotImage& image) {
    const TImageFileObject* object = fList ? fList->At(position) : nullptr;
    if (!object)
        return false;
    image.file = object->GetFileSpec();
    image.rotation = object->GetRotation();
    object->GetColorAdjustValue(&image.color);
    return true;
}

GWorldPtr TImageListPictureSource::ReadPicture(short, float rotation, float& scaling) {
    tSlotImage image;
    if (!GetImage(fCurrent, image))
        return nullptr;
    scaling = 1;
    return readTurnedPicture(image.file, rotation);
}

GWorldPtr readTurnedPicture(const FSSpec& file, float rotation) {
    GWorldPtr picture = getGWorldFromFileSpec(file);
    if (!picture || !std::isfinite(rotation))
        return picture;
    const int quarter = int(std::lround(rotation)) % 360;
    const int degrees = (quarter + 360) % 360;
    if (degrees == 180) {
        if (rotateImage180Degrees(picture))
            return picture;
        return myDisposeGWorld(picture);
    }
    if (degrees != 90 && degrees != 270)
        return picture;
    // A quarter turn that could not be made hands the source back: no picture rather than an
    // unturned one.
    GWorldPtr turned = rotateGWorld90Degrees(degrees == 90 ? 2 : 1, picture);
    return turned == picture ? myDisposeGWorld(picture) : turned;
}

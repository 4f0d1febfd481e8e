/*
 * Turns the handler's current file into an image for its three getters, which all go through
 * cameraImage. That method opens the file, reads it with or without colour correction, and returns
 * a new offscreen that belongs to the caller. With correction on, the values travel through
 * fColorSettings and the global vorn::gImageAdjustments, so they have to be set before the image
 * is read. Preview and full size also report the file's size to the current input handler.
 */
#include "capture/NewAllFilesHandler.h"

#include "capture/CameraHandler.h"
#include "imaging/CameraImageFiles.h"
#include "imaging/Resampling.h"
#include "platform/files/FileSpecs.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "sittings/ImageAdjustmentDefaults.h"
#include "sittings/PerImageRecordFiles.h"
#include "utilities/text/PascalStrings.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

constexpr short kBoxResample = 2;

bool useColorCorrection() { return getMyNewOneUpPrefs()->useCoreImageColorAdjust != 0; }

GWorldPtr halfSizeCopy(GWorldPtr image) {
    const Rect source = portBounds(image);
    // Integer division drops an odd pixel and the floor of 1 keeps a thin image from vanishing:
    // 3001 by 1 pixels become 1500 by 1.
    const Rect half{0, 0, short(std::max(1, (source.bottom - source.top) / 2)),
                    short(std::max(1, (source.right - source.left) / 2))};
    GWorldPtr world = myNewGWorld(&half);
    if (world && !betterResizeGworldToGworld(image, source, world, half, kBoxResample, false))
        world = myDisposeGWorld(world);
    return world;
}

} // namespace

bool hasCameraFileExtension(ConstStr255Param name) {
    static constexpr std::array<std::string_view, 4> kExtensions{".JPG", ".CRW", ".CR2", ".NEF"};
    Str255 copy = Str255::fromPascal(name);
    // A shorter name has no last four characters, and the start position computed below would fall
    // before the name.
    if (copy.length() < 4)
        return false;
    convertStringToUpper(copy);
    const std::string_view last4 = copy.text().substr(copy.length() - 4);
    for (std::string_view extension : kExtensions)
        if (last4 == extension)
            return true;
    return false;
}

bool TNewAllFilesHandler::IsValidFile() { return hasCameraFileExtension(GetFullFileName(&fCurrentFileSpec)); }

bool TNewAllFilesHandler::IsValidFile(CFileObject* file) {
    if (!file)
        return false;
    // Without a current camera handler the extension alone decides.
    if (TCameraHandler* camera = getCurrentCameraHandler(); camera && !camera->IsValidFile(file))
        return false;
    return hasCameraFileExtension(GetFullFileName(&file->GetFileSpec()));
}

void TNewAllFilesHandler::LoadColorSettings() {
    myCocoaImageColorAdjustInfo record;
    if (!loadColorAdjustFromFile(fCurrentFileSpec, &record))
        SetDefaultForMyCocoaImageColorAdjustFromPrefs(&record);
    fColorSettings = record;
}

GWorldPtr TNewAllFilesHandler::cameraImage(tCameraImageSize size) {
    FSRef ref;
    if (FSpMakeFSRef(&fCurrentFileSpec, &ref) != noErr)
        return nullptr;
    CImageFile file = size == tCameraImageSize::thumbnail ? CImageFile(short(0), &ref) : CImageFile(&ref);
    const bool corrected = useColorCorrection();
    if (corrected) {
        LoadColorSettings();
        // The corrected read below takes no adjustment arguments, so this assignment has to come
        // first.
        vorn::gImageAdjustments = adjustmentsOf(fColorSettings);
    }
    const tSharedImage image = corrected ? file.GetCurrentCGImageWithColorCorrection() : file.GetCurrentCGImage();
    if (!image)
        return nullptr; // a failure is logged where the file was read
    const Rect bounds = portBounds(image.get());
    // Height comes first in a Point. The size is that of the image before halving: a file 3000
    // wide and 2000 high reports 2000, 3000 with scaling factor 2, while the preview measures 1500
    // by 1000.
    const Point fileSize{short(bounds.bottom - bounds.top), short(bounds.right - bounds.left)};
    TVORNFileHandler* input = getCurrentInputHandler();
    switch (size) {
    case tCameraImageSize::preview:
        if (input) {
            input->SetFileSize(fileSize);
            input->SetScalingFactor(2);
        }
        return halfSizeCopy(image.get());
    case tCameraImageSize::fullSize:
        if (input)
            input->SetFileSize(fileSize);
        // The image read is held by a shared owner that ends with this method, so the caller gets
        // a duplicate of its own.
        return myDuplicateGWorld(image.get());
    case tCameraImageSize::thumbnail:
        return myDuplicateGWorld(image.get());
    }
    return nullptr;
}

GWorldPtr TNewAllFilesHandler::GetPreviewImage() { return cameraImage(tCameraImageSize::preview); }
GWorldPtr TNewAllFilesHandler::GetFullSizeImage() { return cameraImage(tCameraImageSize::fullSize); }
GWorldPtr TNewAllFilesHandler::GetThumbNailImage() { return cameraImage(tCameraImageSize::thumbnail); }

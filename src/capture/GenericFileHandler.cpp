/*
 * Reads the current file into offscreens at full, half or eighth size and passes each through
 * RotateImage. A thumbnail comes from the first source that yields one: the picture stored in the
 * file, its file preview, then the file itself read reduced. Everything depends on fHasQuickTime,
 * asked once at construction; without it the image calls give null and the validity checks false.
 */
#include "capture/GenericFileHandler.h"

#include "capture/FilePreviews.h"
#include "imaging/ImageFileCopies.h"
#include "imaging/ImageFileReading.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "sittings/ImageFileObject.h"
#include "utilities/files/FileObject.h"

namespace {

constexpr short kPreviewReduction = 2;
constexpr short kThumbnailReduction = 8;
constexpr SInt16 kLargestThumbnailSize = 3;

// Embedded thumbnails are too small for the largest thumbnail size.
bool takesStoredThumbnail() {
    return getMyInputPrefs()->useEmbeddedThumbnails != 0 && getMyPreviewPrefs()->thumbnailSize != kLargestThumbnailSize;
}

} // namespace

TGenericFileHandler::TGenericFileHandler() : fHasQuickTime(IsQuickTimeAvail()) {}

bool TGenericFileHandler::IsValidFile(CFileObject* file) {
    return fHasQuickTime && isValidFile(file);
}

bool TGenericFileHandler::IsValidFile() { return fHasQuickTime && isValidQTFile(fCurrentFileSpec); }

// The size goes to this handler and also to the image object of the current input handler, which
// may be another handler. Positions start at 1; one outside the list is passed over.
void TGenericFileHandler::noteFileSize(Point size) {
    SetFileSize(size);
    const TVORNFileHandler* input = getCurrentInputHandler();
    if (!input)
        return;
    const short position = input->GetCurrentFile();
    if (position >= 1 && position <= input->GetNumberOfFiles())
        if (TImageFileObject* image = input->GetImage(position))
            image->SetFileSize(size);
}

GWorldPtr TGenericFileHandler::GetPreviewImage() {
    if (!fHasQuickTime)
        return nullptr;
    Point size;
    GWorldPtr image = getGWorldFromFileSpec(fCurrentFileSpec, kPreviewReduction, size);
    SetScalingFactor(kPreviewReduction);
    noteFileSize(size);
    return RotateImage(image);
}

GWorldPtr TGenericFileHandler::GetThumbnailImage() {
    if (!fHasQuickTime)
        return nullptr;
    GWorldPtr image = nullptr;
    if (takesStoredThumbnail()) {
        PicHandle picture = GetThumbnailFromFile(fCurrentFileSpec);
        // Reading a thumbnail never adds a preview to the operator's file.
        if (!picture)
            picture = GetThumbnailResourceFromFile(fCurrentFileSpec, false);
        if (picture) {
            image = PicHandleToOffscreen(picture);
            // The picture belongs to this method, and the offscreen no longer needs it.
            KillPicture(picture);
        }
    }
    // Also reached when a stored picture was found but gave no offscreen. Only here is the file
    // itself read, so only here is there a size to note.
    if (!image) {
        Point size;
        image = getGWorldFromFileSpec(fCurrentFileSpec, kThumbnailReduction, size);
        if (image)
            noteFileSize(size);
    }
    return RotateImage(image);
}

GWorldPtr TGenericFileHandler::GetFullSizeImage() {
    return fHasQuickTime ? RotateImage(getGWorldFromFileSpec(fCurrentFileSpec)) : nullptr;
}

bool TGenericFileHandler::SaveAs(short position) {
    // A position without an image gives null, and the answer is then false.
    const TImageFileObject* image = GetImage(position);
    return fHasQuickTime && image && saveFileWithQT(image->GetFileSpec());
}

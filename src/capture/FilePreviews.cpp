#include "capture/FilePreviews.h"

#include "imaging/ImageFileReading.h"
#include "layout/files/TemplatePictures.h"
#include "platform/files/FileSpecs.h"

#include <filesystem>

namespace {

struct tPreviewAnswer {
    PicHandle picture = nullptr;
    bool added = false; // a preview was added where there was none
};

bool isSmallPreview(PicHandle picture) {
    Rect frame;
    GetPictureFrame(picture, &frame);
    return frame.right - frame.left < kFilePreviewSide && frame.bottom - frame.top < kFilePreviewSide;
}

// The preview, renewing a small one and adding a missing one only when `create` is set. A
// preview that cannot be stored leaves the caller without one, as the file is left without one.
tPreviewAnswer filePreview(const FSSpec& file, bool create) {
    std::filesystem::path path;
    if (pathFromFSSpec(&file, &path) != noErr)
        return {};
    if (PicHandle stored = readFilePreview(path)) {
        if (!isSmallPreview(stored))
            return {stored, false};
        KillPicture(stored);
        PicHandle larger = getScaledPicHandleFromFileSpec(file);
        if (larger && create)
            addFilePreview(path, larger);
        return {larger, false};
    }
    if (!create)
        return {};
    PicHandle made = getScaledPicHandleFromFileSpec(file);
    if (made && addFilePreview(path, made) != noErr) {
        KillPicture(made);
        return {};
    }
    return {made, made != nullptr};
}

} // namespace

bool hasThumbNail(CFileObject* file) {
    if (!file)
        return false;
    std::filesystem::path path;
    if (pathFromFSSpec(&file->GetFileSpec(), &path) != noErr)
        return false;
    PicHandle preview = readFilePreview(path);
    if (!preview)
        return false;
    KillPicture(preview);
    return true;
}

PicHandle GetThumbnailResourceFromFile(const FSSpec& file, bool create) { return filePreview(file, create).picture; }

bool createThumbnailResourceForFile(const FSSpec& file) {
    const tPreviewAnswer answer = filePreview(file, true);
    if (answer.picture)
        KillPicture(answer.picture);
    return answer.added;
}

PicHandle GetThumbnailFromFile(const FSSpec& file) { return getTNGWorldFromFileSpec(file); }

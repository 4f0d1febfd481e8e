// The file information palette of the review window (command 1211): the window keeps it, and
// every picture shown refreshes it while it is open.

#include "review/views/PreviewImageWindow.h"

#include "platform/codecs/ImageCodecs.h"
#include "platform/files/FileSpecs.h"
#include "platform/framework/windows/ViewResources.h"
#include "review/ReviewModes.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"
#include "sittings/views/FileInfoWindow.h"

namespace {

// The object's size when it knows it, else the file's own, read from its header.
Point pixelSizeOf(TImageFileObject& image) {
    Point size{};
    image.GetFileSize(size);
    if (size.h > 0 && size.v > 0)
        return size;
    std::filesystem::path path;
    const FSSpec file = image.GetFileSpec();
    vorn::tImageInfo info;
    if (pathFromFSSpec(&file, &path) == noErr && vorn::readImageInfo(path, info))
        return Point{SInt16(std::min(info.height, 32767)), SInt16(std::min(info.width, 32767))};
    return Point{};
}

} // namespace

void TPreviewImageWindow::ShowFileInformation(bool open) {
    auto* window = dynamic_cast<TFileInfoWindow*>(fFileInformation.get());
    if (!window && open) {
        std::unique_ptr<TWindow> made = NewTemplateWindowOrNull(kFileInfoViewID);
        window = dynamic_cast<TFileInfoWindow*>(made.get());
        if (!window)
            return;
        fFileInformation = std::move(made);
    }
    if (!window || (!open && !window->IsShown()))
        return;
    // The pair mode shows its first picture's image; the others the shown one.
    TVORNFileHandler* handler = getCurrentInputHandler();
    TImageFileObject* image = nullptr;
    if (fMode == kTwoImagesReviewMode) {
        const short first = handler ? handler->GetMarkedImageNumber(1) : -1;
        image = handler && first > 0 ? handler->GetImage(first) : nullptr;
    } else if (isSingleImageReviewMode(fMode) && fWatchedList) {
        image = fWatchedList->At(GetShownPosition());
    }
    if (image)
        window->SetFileInfo(image->GetFileName().toUtf8(), pixelSizeOf(*image),
                            image->IsStaticImage() ? 0 : image->GetRotation());
    else
        window->SetFileInfo("No Image", Point{}, 0);
    if (open) {
        window->Show(true);
        window->Select();
    }
}

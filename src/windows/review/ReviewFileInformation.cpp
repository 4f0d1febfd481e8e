// The file information palette of the review window (command 1211): the window keeps it, and
// every picture shown refreshes it while it is open.

#include "windows/review/PreviewImageWindow.h"

#include "windows/framework/ViewResources.h"
#include "review/ImageSizeLabel.h"
#include "review/ReviewModes.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"
#include "windows/sittings/FileInfoWindow.h"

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
        window->SetFileInfo(image->GetFileName().toUtf8(), imagePixelSize(*image),
                            image->IsStaticImage() ? 0 : image->GetRotation());
    else
        window->SetFileInfo("No Image", Point{}, 0);
    if (open) {
        window->Show(true);
        window->Select();
    }
}

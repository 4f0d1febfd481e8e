/*
 * Answers the print view's questions about the sitting by asking the current input handler afresh
 * on each call, so no position or count is cached here. Without a handler, counts come back as 0,
 * searches as -1 and tests as false, which lets callers go without a check of their own. Choosing
 * the current image is the one operation that changes state.
 */
#include "printing/view/SittingImages.h"

#include "layout/drawing/SlotPictureSource.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"

namespace vorn {

short sittingImageCount() {
    const TVORNFileHandler* handler = getCurrentInputHandler();
    // A handler that has no file list yet counts as empty too.
    return handler && handler->GetFileList() ? short(handler->GetFileList()->GetSize()) : 0;
}

bool isStaticSittingImage(short position) {
    const TVORNFileHandler* handler = getCurrentInputHandler();
    const TImageFileObject* image = handler ? handler->GetImage(position) : nullptr;
    // A position without an image is reported as not static.
    return image && image->IsStaticImage();
}

short sittingNonStaticImageCount() {
    short count = 0;
    for (short position = 1, last = sittingImageCount(); position <= last; ++position)
        count += isStaticSittingImage(position) ? 0 : 1;
    return count;
}

short sittingMarkedImageCount() {
    const TVORNFileHandler* handler = getCurrentInputHandler();
    return handler ? handler->GetNumberOfMarkedImages() : 0;
}

short nextMarkedSittingImage(short from) {
    const TVORNFileHandler* handler = getCurrentInputHandler();
    return handler ? handler->FindNextMarkedFile(from) : -1;
}

short markedSittingImage(short k) {
    const TVORNFileHandler* handler = getCurrentInputHandler();
    return handler ? handler->GetMarkedImageNumber(k) : -1;
}

void setCurrentSittingImage(short position) {
    if (TVORNFileHandler* handler = getCurrentInputHandler())
        handler->SetCurrentFile(position);
    // The handler and the picture source are told separately, since either can be absent; slots
    // drawn next rely on both naming the same image.
    if (MSlotPictureSource* source = gSlotPictureSource.get())
        source->SetCurrentImage(position);
}

bool isSittingInPreview() {
    const TVORNFileHandler* handler = getCurrentInputHandler();
    return handler && handler->IsPrintPreview();
}

} // namespace vorn

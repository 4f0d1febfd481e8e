/*
 * Answers the drop page's questions about images from whichever sitting is current at the moment
 * of the call. Counts and marks come from the sitting functions, the details of one image from the
 * current input handler. Nothing is kept between calls, so the answers follow a change of handler.
 */
#include "droppage/DropSitting.h"

#include "imaging/Offscreen.h"
#include "printing/view/SittingImages.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"

namespace vorn {

short CCurrentDropSitting::ImageCount() const { return sittingImageCount(); }
bool CCurrentDropSitting::IsStatic(short position) const { return isStaticSittingImage(position); }
short CCurrentDropSitting::MarkedCount() const { return sittingMarkedImageCount(); }
short CCurrentDropSitting::NextMarked(short from) const { return nextMarkedSittingImage(from); }
short CCurrentDropSitting::MarkedImage(short k) const { return markedSittingImage(k); }

void CCurrentDropSitting::AnnounceChange(long change) {
    const TVORNFileHandler* handler = getCurrentInputHandler();
    // Without a handler or a file list there is nobody to tell, and the change is dropped.
    if (TImageFileList* list = handler ? handler->GetFileList() : nullptr)
        list->Changed(change, nullptr);
}

Str255 CCurrentDropSitting::FileName(short position) const {
    const TVORNFileHandler* handler = getCurrentInputHandler();
    const TImageFileObject* image = handler ? handler->GetImage(position) : nullptr;
    return image ? image->GetFileName() : Str255();
}

short CCurrentDropSitting::Orientation(short position) const {
    const TVORNFileHandler* handler = getCurrentInputHandler();
    TImageFileObject* image = handler ? handler->GetImage(position) : nullptr;
    return image ? image->GetOrientation() : short(0);
}

float CCurrentDropSitting::Rotation(short position) const {
    const TVORNFileHandler* handler = getCurrentInputHandler();
    const TImageFileObject* image = handler ? handler->GetImage(position) : nullptr;
    // A static image reports no turn even if its object holds one.
    return image && !image->IsStaticImage() ? image->GetRotation() : 0.f;
}

std::optional<FSSpec> CCurrentDropSitting::ImageFile(long position) const {
    const TVORNFileHandler* handler = getCurrentInputHandler();
    const TImageFileObject* image = handler ? handler->GetImage(position) : nullptr;
    // No file is told apart from an empty one: the optional is filled only when the handler has an
    // image at this position.
    return image ? std::optional<FSSpec>(image->GetFileSpec()) : std::nullopt;
}

tDropPicture adoptDropPicture(GWorldPtr world) {
    if (!world)
        return nullptr;
    // The deleter is needed because an offscreen must go back through myDisposeGWorld, not delete.
    // It runs when the last node sharing the picture lets go, so the caller must not dispose the
    // world itself.
    return tDropPicture(world, [](GWorldPtr owned) { myDisposeGWorld(owned); });
}

} // namespace vorn

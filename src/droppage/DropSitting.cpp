#include "droppage/DropSitting.h"

#include "imaging/Offscreen.h"
#include "printing/view/SittingImages.h"
#include "sittings/ImageFileList.h"
#include "sittings/VORNFileHandler.h"

namespace vorn {

short CCurrentDropSitting::ImageCount() const { return sittingImageCount(); }
bool CCurrentDropSitting::IsStatic(short position) const { return isStaticSittingImage(position); }
short CCurrentDropSitting::MarkedCount() const { return sittingMarkedImageCount(); }
short CCurrentDropSitting::NextMarked(short from) const { return nextMarkedSittingImage(from); }
short CCurrentDropSitting::MarkedImage(short k) const { return markedSittingImage(k); }

void CCurrentDropSitting::AnnounceChange(long change) {
    const TVORNFileHandler* handler = getCurrentInputHandler();
    if (TImageFileList* list = handler ? handler->GetFileList() : nullptr)
        list->Changed(change, nullptr);
}

tDropPicture adoptDropPicture(GWorldPtr world) {
    if (!world)
        return nullptr;
    return tDropPicture(world, [](GWorldPtr owned) { myDisposeGWorld(owned); });
}

} // namespace vorn

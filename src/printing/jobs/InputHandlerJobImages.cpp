/*
 * Serves a job's images from a file handler, addressed by position. Without a handler, copying
 * fails with paramErr and the other calls do nothing or return empty or default values. Fetching a
 * thumbnail briefly changes the handler's current image, so nothing else should rely on that image
 * meanwhile.
 */
#include "printing/jobs/JobFileWriter.h"

#include "imaging/ImageFileReading.h"
#include "imaging/Offscreen.h"
#include "imaging/OwnedOffscreen.h"
#include "platform/toolbox/ResultCodes.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"

#include <algorithm>

OSErr TInputHandlerJobImages::CopyImage(long position, SInt16 volume, SInt32 folder, FSSpec* copy,
                                        const tCopyNaming& naming) {
    if (!fHandler)
        return paramErr;
    return fHandler->SaveAndReturnSavedFSSpec(volume, folder, position, copy, naming);
}

// The position is narrowed to a short, so it has to fit in 16 bits.
void TInputHandlerJobImages::SetCurrentImage(long position) {
    if (fHandler)
        fHandler->SetCurrentFile(short(position));
}

Str255 TInputHandlerJobImages::CurrentImageFileName() { return fHandler ? fHandler->GetFileName() : Str255(); }

myImageColorAdjustInfo TInputHandlerJobImages::ColorOf(long position) {
    myImageColorAdjustInfo values;
    if (fHandler)
        if (const TImageFileObject* image = fHandler->GetImage(position))
            image->GetColorAdjustValue(&values);
    return values;
}

void TInputHandlerJobImages::PostProcessFile(long position) {
    if (fHandler)
        fHandler->PostProcessFile(short(position));
}

PicHandle TInputHandlerJobImages::ThumbnailPicture(long position) {
    if (!fHandler || !fHandler->GetImage(position))
        return nullptr;
    // The thumbnail is fetched for the current file, so the position is switched and then put
    // back. The restore comes before the later early returns, so none of them leaves the wrong
    // image current.
    const short current = fHandler->GetCurrentFile();
    fHandler->SetCurrentFile(short(position));
    // The picture holds a copy; the thumbnail is ours to dispose of.
    const vorn::tOwnedOffscreen thumbnail(fHandler->GetThumbnailImage());
    fHandler->SetCurrentFile(current);
    if (!thumbnail)
        return nullptr;
    const Rect bounds = portBounds(thumbnail.get());
    const int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
    // An empty image stops here, which also keeps the division below from meeting a zero side.
    if (width < 1 || height < 1)
        return nullptr;
    if (std::max(width, height) <= kJobPreviewSide)
        return Offscreen2PicHandle(thumbnail.get(), 72);
    // A handler that answers the whole image gets it reduced, proportions kept.
    const double scale = double(kJobPreviewSide) / std::max(width, height);
    // Sides are rounded to the nearest pixel and kept at 1 or more, so a very thin strip does not
    // vanish. With a limit of 256, for example, 4000 by 3000 would become 256 by 192.
    const Rect reduced{0, 0, short(std::max(1, int(height * scale + 0.5))), short(std::max(1, int(width * scale + 0.5)))};
    const vorn::tOwnedOffscreen small(myNewGWorld(&reduced));
    if (!small || !copyGWorldToGWorld(thumbnail.get(), small.get(), &bounds, &reduced))
        return nullptr;
    return Offscreen2PicHandle(small.get(), 72);
}

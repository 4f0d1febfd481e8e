#include "printing/jobs/JobFileWriter.h"

#include "imaging/OwnedOffscreen.h"
#include "platform/toolbox/ResultCodes.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"

OSErr TInputHandlerJobImages::CopyImage(long position, SInt16 volume, SInt32 folder, FSSpec* copy) {
    if (!fHandler)
        return paramErr;
    return fHandler->SaveAndReturnSavedFSSpec(volume, folder, position, copy);
}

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

PicHandle TInputHandlerJobImages::ThumbnailPicture() {
    if (!fHandler)
        return nullptr;
    // The picture holds a copy; the thumbnail is ours to dispose of.
    const vorn::tOwnedOffscreen thumbnail(fHandler->GetThumbnailImage());
    return thumbnail ? NewPictureFromGWorld(thumbnail.get(), nullptr) : nullptr;
}

#include "capture/CameraTempFile.h"

#include "platform/files/FileOperations.h"

GWorldPtr temporaryFileImage(TCameraHandler& camera, TVORNFileHandler& files, bool deleteAfter, bool fullSize) {
    FSSpec temp;
    if (!camera.GetTempFileSpec(&temp))
        return nullptr;
    files.SetCurrentFile(temp);
    GWorldPtr image = fullSize ? files.GetFullSizeImage() : files.GetPreviewImage();
    if (deleteAfter) {
        (void)FSpRstFLock(&temp);
        (void)FSpDelete(&temp);
    }
    return image;
}

void deleteTemporaryFile(TCameraHandler& camera) {
    FSSpec temp;
    if (!camera.GetTempFileSpec(&temp))
        return;
    // A temporary file that stays is passed over by the scans and tried again next time.
    (void)FSpRstFLock(&temp);
    (void)FSpDelete(&temp);
}

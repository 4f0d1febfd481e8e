#include "capture/CaptureMessages.h"

#include "sittings/ChangeCodes.h"
#include "sittings/ImageFileList.h"
#include "utilities/operator/UserMessages.h"

#include <string>

void reportUnreadableImageFile(ConstStr255Param fileName) {
    const Str255 message("Unable to read image file: " + std::string(pascalText(fileName)));
    DisplayNormalMessage(static_cast<const unsigned char*>(message));
}

void reportCaptureFailed(TImageFileList& list, const std::string& reason) {
    // Announced first: the window the message opens is modal, and the status behind it should
    // already say what happened.
    list.Changed(cCaptureFailed, const_cast<std::string*>(&reason));
    DisplayFailureMessage(reason);
}

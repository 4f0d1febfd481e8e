#include "capture/CaptureMessages.h"

#include "utilities/operator/UserMessages.h"

#include <string>

void reportUnreadableImageFile(ConstStr255Param fileName) {
    const Str255 message("Unable to read image file: " + std::string(pascalText(fileName)));
    DisplayNormalMessage(static_cast<const unsigned char*>(message));
}

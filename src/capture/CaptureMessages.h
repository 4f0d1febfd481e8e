#pragma once
// The operator's messages of the input handlers that name a file.

#include "platform/toolbox/PascalString.h"

// "Unable to read image file: " and the file's name (Mac OS Roman), through the message path.
void reportUnreadableImageFile(ConstStr255Param fileName);

#pragma once
// The operator's messages of the input handlers that name a file, and of a capture that failed.

#include "platform/toolbox/PascalString.h"

#include <string>

// "Unable to read image file: " and the file's name (Mac OS Roman), through the message path.
void reportUnreadableImageFile(ConstStr255Param fileName);

class TImageFileList;

// A capture that did not end in a picture of the sitting: `reason` (UTF-8, a sentence) is shown
// in a window whatever the message setting and announced as cCaptureFailed on the list, so the
// status window and the preview say it instead of the input's "Ready…".
void reportCaptureFailed(TImageFileList& list, const std::string& reason);

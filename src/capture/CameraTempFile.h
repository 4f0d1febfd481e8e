#pragma once
// The camera window's temporary file, shared by the handlers that fill it (hot folder, Nikon,
// Canon): its picture through the handler's file side, and its removal.

#include "capture/CameraHandler.h"
#include "sittings/VORNFileHandler.h"

// When the camera side's temporary file exists: it becomes the file side's current file and its
// full-size image or preview is answered (the caller owns it); with `deleteAfter` the file is
// unlocked and deleted afterwards. Null when there is no temporary file.
GWorldPtr temporaryFileImage(TCameraHandler& camera, TVORNFileHandler& files, bool deleteAfter, bool fullSize);
// Unlocks and deletes the temporary file when it exists.
void deleteTemporaryFile(TCameraHandler& camera);

#pragma once
// The placeholder pictures of the group photo folder, which a new installation starts with.

#include "platform/files/FileTypes.h"

// The placeholder picture "Group Photo <number>" in the group photo folder (folder form): the
// name in 24-point text on a 200 by 200 pixel picture, written as a JPEG file at 72 dots per
// inch when no file of that name is there. A file already there is left as it is, whatever it
// holds. noErr when the file is there afterwards.
OSErr createGroupPhotoFile(const FSSpec& groupPhotoFolder, short number);

#pragma once
// Finding the picture of a group photo slot in the sitting folder.

#include "platform/files/FileTypes.h"

// The visible file of the folder (folder form) named as the slot, compared without regard to
// case: the file of the slot's whole name, else the first whose name without its extension is the
// slot's without its own ("Group Photo 1" and "Group Photo 1.jpg" find "Group Photo 1.jpg" or
// "Group Photo 1.png", never "Group Photo 12.jpg"). A slot name longer than 13 characters whose
// 14th is a blank is cut to 13 first. On success `file` names the picture.
bool IsExistingGroupPhotoFile(FSSpec* file, const FSSpec& folder);

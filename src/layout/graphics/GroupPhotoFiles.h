#pragma once
// Finding the picture of a group photo slot in the sitting folder.

#include "platform/files/FileTypes.h"

// The first visible file of the folder (folder form) whose name without its extension is the
// slot's name, compared without regard to case ("Group Photo 1" finds "Group Photo 1.jpg", never
// "Group Photo 12.jpg"). A slot name longer than 13 characters whose 14th is a blank is cut to
// 13 first. On success `file` names the picture.
bool IsExistingGroupPhotoFile(FSSpec* file, const FSSpec& folder);

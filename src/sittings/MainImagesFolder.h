#pragma once
// Folder specifications in the folder form the sitting code passes around: the folder's own id in
// the directory field and an empty name.

#include "platform/files/FileTypes.h"
#include "platform/toolbox/MacTypes.h"

#include <filesystem>

FSSpec folderForm(SInt16 vRefNum, SInt32 dirID);
// The main images folder that the sitting folder settings name, where sitting folders are made.
FSSpec mainImagesFolder();
// The path of a folder in the folder form; empty when it cannot be found.
std::filesystem::path folderFormPath(const FSSpec& folder);

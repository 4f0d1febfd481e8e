#pragma once
// Small file helpers of the demo folder.

#include "platform/files/FileTypes.h"
#include "platform/toolbox/MacTypes.h"

#include <filesystem>
#include <string_view>

// The file specification of an item of that name (UTF-8) in an existing folder, whether or not
// the item exists: noErr or fnfErr with the file specification filled, else the failing stage's code.
OSErr specInFolder(const std::filesystem::path& folder, std::string_view name, FSSpec* spec);

// Makes the folder (and its parents) unless it is there: noErr, or the code of the failure;
// a file in its place is dupFNErr.
OSErr makeFolderIfMissing(const std::filesystem::path& folder);

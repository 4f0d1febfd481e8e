#pragma once
// Showing a folder of the spool tree in the desktop's file manager (the spooler window's path
// menu). How it is opened is installed by the spooler's wiring (the desktop's own opener);
// tests record what was asked; with nothing installed nothing opens.

#include "platform/toolbox/Installed.h"

#include <filesystem>
#include <vector>

using SpoolerFolderOpener = bool (*)(const std::filesystem::path& folder);
extern vorn::Installed<SpoolerFolderOpener> gSpoolerFolderOpener;

// Asks the installed opener to show the folder; false for a path that is no folder, or when
// nothing is installed or the desktop refused.
bool openSpoolFolder(const std::filesystem::path& folder);

// The desktop's file manager shows the folder (the opener the wiring installs).
bool openFolderWithDesktop(const std::filesystem::path& folder);

// The folder that item `item` (from 1) of the path menu of `folder` names: item 1 the folder
// itself, each next one the folder above; empty past the top.
std::filesystem::path pathMenuFolder(const std::filesystem::path& folder, short item);

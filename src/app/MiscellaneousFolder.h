#pragma once
// The quit clean-up of "VORN MISCELLANEOUS FOLDER ƒ". The folder holds scratch files (camera
// transfers, print output on its way out) and, in sub-folders, things that must stay (the
// cache files, the CD and removable-disk output, the companion applications' alias files).
// Only its visible top-level files are deleted at quit, and a subsystem that keeps a settings
// file at the top (the drag-and-drop tools' colour settings) names it here so it is kept.

#include <filesystem>
#include <string>

// Keeps the file of that name (UTF-8, as on disk) at every quit.
void keepMiscellaneousFile(const std::string& name);
void forgetKeptMiscellaneousFile(const std::string& name);

// Deletes the visible files directly inside the folder, kept names excepted; hidden files and
// sub-folders with their contents stay. A file that cannot be deleted is reported in the log.
// The number deleted; nothing for a folder that cannot be read.
long deleteMiscellaneousScratchFiles(const std::filesystem::path& folder);

#pragma once
// The spooler's deleting of files. The spooler holds the only copy of a customer's order, so it
// deletes nothing outside its own trees: every folder or file is checked, with links resolved,
// against the trees it may delete in (the spool folder and the processed-jobs folder) before
// anything goes.

#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/ResultCodes.h"

#include <filesystem>
#include <span>
#include <vector>

// Deletes every visible file of the folder and of all its subfolders, keeping the folders and
// hidden files (side files go with their files). Links are deleted as links, never followed.
// paramErr, with nothing deleted, when the folder does not lie inside one of `allowedTrees`;
// a locked or write-protected volume stops the walk at once (vLckdErr, wPrErr). Otherwise the
// code of the last failed deletion, or noErr.
OSErr specialDeleteAllFilesInFolder2(const std::filesystem::path& folder,
                                     std::span<const std::filesystem::path> allowedTrees);

// Deletes the image files of one finished job. Only a file whose resolved path lies inside the
// images folder is deleted; any other is left and counted, as is one that cannot be deleted.
// Returns how many were left.
size_t deleteJobImageFiles(std::span<const std::filesystem::path> files, const std::filesystem::path& imagesFolder);

// The free bytes on the volume that holds the path; 0 when it cannot be read.
UInt64 getAvailableHardDiskSpace(const std::filesystem::path& onVolume);

#pragma once
// The image files of a folder tree for the compiles. One walk of the tree: symbolic links are
// never followed (a link to a folder above would loop, a link to a file may lead out of the
// sittings), hidden names, student order files and the compiles' own "Log…" folders are left
// out. The walk is in name order, so a compile lists the same tree the same way each time.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// What the scan keeps of the files it meets: the station's image files by their extension.
bool isSittingImageName(std::string_view name);

struct tFolderScan {
    // Only names containing this text (anywhere), when not empty.
    std::string baseName;
    // Asked after each item; true ends the walk.
    std::function<bool()> stopRequested;
};

enum class ScanEnd { complete, stopped };

// Adds the image files of the folder and its subfolders to `images`, in name order, files of a
// folder before its subfolders.
ScanEnd scanImagesInFolder(const std::filesystem::path& folder, std::vector<std::filesystem::path>* images,
                           const tFolderScan& scan = {});

// The sitting folders directly inside a folder: visible real folders whose names do not begin
// with "Log", in name order.
std::vector<std::filesystem::path> sittingFoldersIn(const std::filesystem::path& root);

#pragma once
// A folder choice of a settings record (tFolderFSSpec: the folder's parent id and name) as a
// panel shows it, and how the folder the operator chose becomes one. Event-thread calls.

#include "settings/FolderRecords.h"
#include "utilities/files/FolderLookup.h"

#include <filesystem>
#include <optional>

inline constexpr const char* kNoFolderSelectedText = "No directory selected";

// The labels of folderChoiceLabels (FolderLookup.h) for the record's folder; a volume that was
// never read shows "Unknown Volume Name!", a folder never chosen no volume at all. A folder found
// gives the record its volume's name.
tFolderChoiceLabels folderRecordLabels(tFolderFSSpec& folder);

// The folder at `path` into the record's location and volume name; its alias id and flags stay.
// False, the record untouched, when `path` is no folder that a location can name.
bool takeChosenFolder(const std::filesystem::path& path, tFolderFSSpec& folder);

// The record's folder on disk; nothing when it is unset or does not exist.
std::optional<std::filesystem::path> folderChoicePath(const tFolderFSSpec& folder);

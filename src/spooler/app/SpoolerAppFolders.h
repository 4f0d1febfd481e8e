#pragma once
// The folders the spooler's start-up makes beside the application when a configured folder cannot
// be found and its record asks for its default: the print-to-file folder, the print-centre tree
// with its six subfolders (the processed-jobs folder is its last), the folder shared by the
// print-to-file sets, the print-to-CD set's folder, and the preferences folder. Each is found
// when it exists and made when it is missing; nothing is renamed, moved or emptied.
//
// "Beside the application" is the run-data folder (utilities/program/ApplicationFolder.h), where the
// spooler's default spool folder and its logs already are: the folder of the installed program
// is not one the operator's programs may write into.

#include "settings/FolderRecords.h"

#include <array>
#include <filesystem>
#include <functional>
#include <string_view>

inline constexpr std::string_view kPrintToFileFolderName = "PRINT TO FILE FOLDER ƒ";
inline constexpr std::string_view kPrintCenterFolderName = "Vorn-PrintCenter Folder";
// In the order they are made; the processed-jobs folder is the last.
inline constexpr std::array<std::string_view, 6> kPrintCenterSubfolderNames = {
    "Jobs In Spool", "Jobs Not Printed", "Jobs Printed", "Jobs Canceled", "Jobs Not Valid", "Jobs To Be Printed"};
inline constexpr std::string_view kPrintToFileSetFolderName = "PRINT TO FILE FOLDER SET Aƒ";
inline constexpr std::string_view kPrintToCDSetFolderName = "PRINT TO CD FOLDER SET Aƒ";

// Makes what is missing of the folder and those above it: 0 when it is a folder afterwards, else
// the errno of the step that failed (ENOTDIR for a file in its place, which is left alone). A
// refusal of the machine is noted as file trouble (FileTrouble.h) for the caller to take.
int makeFolderPath(const std::filesystem::path& folder);
// The same, a failure reported with the folder and the reason; true when it is a folder afterwards.
bool findOrCreateFolder(const std::filesystem::path& folder);

// The print-to-file folder of the settings; when it is not found and its record asks for the
// default, the default beside the application is made (and named in the record) now, so that
// a folder that could not be made at the start serves as soon as it can be. Empty otherwise,
// with the machine's refusal noted as file trouble.
std::filesystem::path printToFileFolderMadeIfMissing(const std::filesystem::path& appFolder);

// The record's folder: kept when its alias resolves (the record then names the folder found).
// Otherwise, when its create-default word is set and `makeDefault` gives a folder, the record
// names that folder and its alias is saved. True when the record names a folder afterwards.
bool resolveOrMakeDefaultFolder(tFolderFSSpec& record, const std::function<std::filesystem::path()>& makeDefault);

// Start-up steps of the folders, in order: print to file, the print-centre tree, the four sets,
// the print-to-CD set; then every setting saved; then the preferences folder. `appFolder` is the
// folder that plays the part of the application's.
void setUpSpoolerFolders(const std::filesystem::path& appFolder);

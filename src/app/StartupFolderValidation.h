#pragma once
// The work folders outside the tree, checked at every start: the spool folder (with its tree),
// the backup folders, the main and special images folders, the internet upload folder, the
// print-to-file folder and the log folder. Each is found through its alias first; what may be
// made is made when missing, what may not is reported; nothing is ever moved or emptied.

// Runs every check in order; the settings are saved by the caller afterwards.
void validateFoldersAtStartup();

// The upload folder: when its alias does not resolve and the setting's default-folder flag is
// set, "INTERNET UPLOAD FOLDER" in the application folder (found or made) becomes the folder
// and its alias is saved. Nothing is said either way.
void validateUploadFolder();
// The print-to-file folder: as the upload folder with "PRINT TO FILE FOLDER ƒ"; with the flag
// off, a folder that cannot be found is reported.
void validatePrintToFileFolder();
// The log folder: when its alias does not resolve, the application folder (where the log files
// are written) becomes the log folder and its alias is saved.
void validateLogFolder();

inline constexpr const char* kUploadFolderDefaultName = "INTERNET UPLOAD FOLDER";
inline constexpr const char* kPrintToFileFolderDefaultName = "PRINT TO FILE FOLDER \xC4";
inline constexpr const char* kPrintToFileFolderMissingMessage =
    "PRINT-TO-FILE OR CUSTOM-ORDER Folder Does NOT Exist!!!";

#pragma once
// The spool folder tree that the job writers fill and Vorn-Processor works in, and finding the
// spool folder again at start-up, before printing and when the operator chooses one. Nothing
// here renames or empties a folder: what is missing is created, what cannot be created is
// reported and logged. Event-thread calls on the global spool folder settings.

#include "platform/files/FileTypes.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"

#include <filesystem>
#include <optional>
#include <string_view>

// The subfolders, in the order they are created (UTF-8; the last character is Mac OS Roman 0xC4).
inline constexpr std::string_view kSpoolImagesFolderName = "IMAGES FOLDER ƒ";
inline constexpr std::string_view kSpoolJobsFolderName = "PRINT JOBS FOLDER ƒ";
inline constexpr std::string_view kSpoolFinishedJobsFolderName = "FINISHED JOBS FOLDER ƒ";
inline constexpr std::string_view kSpoolUnknownJobsFolderName = "UNKNOWN JOBS FOLDER ƒ";
inline constexpr std::string_view kSpoolDatabaseFolderName = "DATABASE FOLDER ƒ";
inline constexpr std::string_view kSpoolGraphicsFolderName = "VORN GRAPHICS FOLDER ƒ";
// Made in the application folder when no spool folder can be found at start-up.
inline constexpr std::string_view kDefaultSpoolFolderName = "Vorn-Processor Folder ƒ";

// The own id of the folder of that exact name directly inside the folder; 0 when there is none
// (a file of that name included) or the folder cannot be read.
SInt32 FindFolderByName(SInt16 vRefNum, SInt32 folderID, ConstStr255Param name);

// Makes sure the tree exists inside the spool folder of the settings and fills the settings'
// subfolder references (their volumes become the spool folder's). A subfolder that cannot be
// created keeps its previous id; a spool folder that does not exist gets nothing created and
// every subfolder id 0. The code of the last step (dirNFErr for a missing spool folder).
OSErr createImageAndJobFolders();

// Before printing: true when the spool folder exists, or could be found again through its alias
// (the tree is then made again); false otherwise.
bool validateSpoolerFolder();

// The start-up check of the spool folder: through its alias; failing that, when the settings
// allow it, where it was or on a volume of its stored name, failing that the default folder in
// the application folder. Its alias is saved again and the tree made. False (with a message)
// when there is no spool folder afterwards.
bool validateSpoolFolderAtStartup();

// The operator chose (vRefNum, dirID) as the spool folder: the settings take it, its location
// and volume name; the tree is made and its alias saved (SaveChosenFolderAlias: inside the
// preferences window only when it is confirmed). The code of the tree creation, or
// dirNFErr when the folder does not exist (the settings then keep their folder).
OSErr chooseSpoolFolder(SInt16 vRefNum, SInt32 dirID);

// The spool folder of the settings on disk; nothing when it does not exist.
std::optional<std::filesystem::path> spoolFolderPath();

// The two labels of the spool folder panel: the folder ("<Root>" for a volume's root folder,
// "No directory selected" when the folder id is -9999, "[Can not find directory]" when the
// folder cannot be found) and its volume. Like the panel, it refreshes the settings' location
// from the folder when the folder exists.
struct tSpoolFolderLabels {
    Str255 folder;
    Str255 volume;
};
tSpoolFolderLabels spoolFolderLabels();

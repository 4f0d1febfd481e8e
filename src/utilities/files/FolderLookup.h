#pragma once
// Finding folders: a folder's own id from its specification and back, folder names, items of a
// folder by name ignoring case, the operator's choice of a folder inside another, and popup
// menus of subfolders.
//
// "Ordinary form": a folder's parent id and name, as for a file. "Folder form": the directory
// field holds the folder's own id and the name is the folder's or empty.

#include "platform/files/Catalogue.h"
#include "platform/files/FileTypes.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"

#include <optional>
#include <vector>

// The value GetFolderDirID answers when the file specification names no folder.
inline constexpr SInt32 kNoFolderDirID = -9999;

// The own id of the folder that an ordinary specification names; kNoFolderDirID on error or
// when the item is a file.
SInt32 GetFolderDirID(const FSSpec* spec);
// The folder form {volume, own id, no name} of the folder an ordinary FSSpec names, to
// look inside it: the volume is the folder's own, not the FSSpec's, when a disk is
// mounted on the folder (its own id is then that disk's root). Nothing on error or for a file.
std::optional<FSSpec> FolderInside(const FSSpec& ordinary);
// The same, or {the FSSpec's volume, kNoFolderDirID} when it names no folder.
FSSpec folderInsideOrNone(const FSSpec& ordinary);
// For a specification whose parent id names a folder: the name becomes that folder's name and
// the answer is that folder's parent id (-1 on error, the file specification then unchanged).
SInt32 GetParIDFromDirID(FSSpec* spec);
// The ordinary form of a folder given by volume and own id. -1 when the folder cannot be read
// or spec is null, else the platform code.
OSErr GetFolderFSSpec(SInt16 vRefNum, SInt32 dirID, FSSpec* spec);

// The (full) name of the folder whose id the file specification's directory field holds; empty when
// it cannot be read.
Str255 getFolderName(const FSSpec& folder);
void getFolderName(const FSSpec& folder, StringPtr name);
// The name of the folder {volume, own id} and the name of its volume, as a folder choice is
// shown: the folder name empty when the folder cannot be read, the volume name
// kUnreadableVolumeName when the volume cannot be. noErr when both were read.
inline constexpr const char* kUnreadableVolumeName = "Unknown Volume Name!";
OSErr getFolderName(SInt16 vRefNum, SInt32 dirID, Str255& folderName, Str63& volumeName);

// How a chosen folder {volume, own id} is shown: "No directory selected" for an unset id
// (kNoFolderDirID), "[Can not find directory]" with the stored volume name for a folder gone;
// else its name ("<Root>" for a volume's root) and its volume's name.
struct tFolderChoiceLabels {
    Str255 folder;
    Str63 volume;
    bool found = false;
};
tFolderChoiceLabels folderChoiceLabels(SInt16 vRefNum, SInt32 dirID, ConstStr255Param storedVolumeName);

// The entry of the subfolder or file (by `kind`) of the folder (folder form) whose name equals
// `name` ignoring case (Mac OS Roman upper case); an item of exactly that name is preferred over
// one that differs in case only. Records and menus carry names upper-cased while the disk keeps
// each name as it was given, so a stored name is resolved to the item on disk this way.
enum class tItemKind { file, folder };
std::optional<tCatalogEntry> findItemIgnoringCase(const FSSpec& folder, ConstStr255Param name, tItemKind kind);

// The own id of the subfolder (folder form) whose name equals `name` ignoring case (Mac OS Roman
// upper case), -1 when there is none. An item of exactly that name is preferred over one that
// differs in case only (names are case-sensitive on disk); files are passed over.
SInt32 FindFolderParID(const FSSpec& folder, ConstStr255Param name);
SInt32 findFolder(const FSSpec& folder, ConstStr255Param name);

// True when the folder (ordinary form) holds a subfolder whose name equals `name` ignoring
// case. The name is only ever looked up among the folder's items: an empty name, "." and "..",
// and a name holding "/" or ":" are refused. Otherwise, with `warn`, shows "Please Select a
// Folder Inside the MAIN IMAGES FOLDER!" and answers false.
bool selectedAValidFolder(const FSSpec& folder, ConstStr255Param name, bool warn);

// Appends to the menu with that id, in index order, the upper-cased name of every subfolder
// (visible or not) of the folder (folder form). The last catalogue code.
OSErr addFoldersToPopup(const FSSpec& folder, SInt16 menuID);
// The names addFoldersToPopup appends, in that order; the last catalogue code in `err`.
std::vector<Str255> upperCasedSubfolderNames(const FSSpec& folder, OSErr* err = nullptr);
// The same subfolders by their own names, as a choice of one is stored.
std::vector<Str255> subfolderNames(const FSSpec& folder, OSErr* err = nullptr);

#pragma once
// Deleting files and emptying folders. Folders come in the folder form (the file specification's
// directory field holds the folder's own id). These walks delete files only: a symbolic link is
// deleted as the link it is (its target, and the target's lock, are never touched), and a link
// to a folder is neither followed nor deleted. Locked or write-protected volumes stop every
// deleting walk at once. Each routine returns the last platform code unless said otherwise.
//
// A folder id can outlive its folder and come to name another folder that took over its inode
// number; a folder specification whose name is not the named folder's own (ignoring case) is
// therefore refused with dirNFErr, and an empty name is taken on trust.

#include "platform/files/Catalogue.h"
#include "platform/files/FileTypes.h"
#include "platform/toolbox/Installed.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"

#include <functional>

// The alert that asks before a folder on the volume of the templates or main images folder is
// emptied; item 1 keeps the files.
inline constexpr short kConfirmEmptyingAlert = 1061;

// Deletes one file (or empty folder), showing the code's message; for dupFNErr also entry 12
// of list 4100; every failure also as "Problem with FSpDelete! Error Code = <code>".
OSErr myFSpDelete(const FSSpec* spec);

// Empties the folder and its subfolders, recursively, of visible files; folders and invisible
// files stay. A folder whose name (as given, or as stored on disk) is one of the program's work
// folders, in any letter case, is refused with a message (-1). A folder on the volume of the
// templates folder or of the main images folder is emptied only when alert 1061 is not
// answered with its first item (-1 otherwise); every subfolder is asked for on its own.
OSErr specialDeleteAllFilesInFolder(const FSSpec& folder);
// specialDeleteAllFilesInFolder for every visible subfolder, in index order.
OSErr deleteAllFilesInSubFolders(const FSSpec& folder);
// Deletes the visible files and any ".DS_Store" file of the folder (not its subfolders),
// reporting each failure.
OSErr deleteAllFilesInFolder(const FSSpec& folder);
// Deletes every file of the folder, visible or not, reporting each failure.
void deleteAllVisAndInvisFilesInFolder(const FSSpec& folder);

// In the folder named by the file specification's directory field: deletes every visible file whose
// name begins with the file specification's name, ignoring case. An empty name matches nothing
// (paramErr).
OSErr deleteFileInFolder(const FSSpec& spec);
// The same search for the first such file (lowest index); the file specification becomes that
// file's and the answer is true.
bool findFileInFolder(FSSpec* spec);

// Deletes the folder when it holds no items at all.
OSErr DeleteFolderIfEmpty(const FSSpec& folder);
// Deletes the folder's visible files and ".DS_Store" files without messages, then the folder
// itself (fBsyErr while subfolders or other invisible files remain); the folder's code.
OSErr DeleteFolderAndContents(const FSSpec& folder);
// Deletes every visible subfolder that is empty once its own empty subfolders are deleted,
// recursively; the folder itself stays.
OSErr DeleteEmptyFoldersInFolder(const FSSpec& folder);

// True for a name of the program's own work folders ("TEMPLATES FOLDER ƒ", ...), in any
// letter case (Mac OS Roman upper case).
bool isProtectedWorkFolderName(ConstStr255Param name);

// The volume of the main images folder, from the sitting-folder settings once a program installs
// the source. Until then, and when it answers kUnsetVolumeRefNum, no main images folder is known.
// The templates folder is gTemplateFSSpec (FolderGlobals.h).
using MainImagesVolumeSource = std::function<SInt16()>;
extern vorn::Installed<MainImagesVolumeSource> gMainImagesVolumeSource;

namespace vorn {

// The catalogue entry of a folder given in the folder form, refused with dirNFErr when the
// specification carries a name that is not the folder's own (ignoring case).
OSErr readFolderItself(const FSSpec& folder, tCatalogEntry* self);

} // namespace vorn

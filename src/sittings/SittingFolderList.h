#pragma once
// The sitting folder list: the folders of the sitting directory (one per sitting) or of the
// internet upload folder, newest first, with the bulk operations on the rows the operator
// selects: CD backup, conversion for upload, deleting the image files, deleting the folders.
// The list view of the folder-list window and of the backup settings' folder window shows this
// model. Beside it, the free folder operations: choosing and deleting any folder, and the
// removal of old sitting folders at the start of a sitting.
//
// Only folders that are sitting folders are ever deleted: a folder carrying the sitting-folder
// comment, or named as the sitting start names date-time folders; any other is deleted only
// when the operator confirms it by name. Symbolic links are never followed.

#include "platform/files/FileTypes.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"

#include <set>
#include <string_view>
#include <vector>

inline constexpr OSType kMainFolderList = fourCC("main");
inline constexpr OSType kUploadFolderList = fourCC("intr");
inline constexpr std::string_view kUploadLogFolderName = "Upload Log Folder";

enum : short {
    kDeleteFoldersAlert = 1021,        // ^0 the number of folders, ^1 their names; item 2 deletes
    kNotASittingFolderAlert = 1023,    // ^0 the folder's name; item 2 takes it as a sitting folder
    kDeleteChosenFolderAlert = 1145,   // ^0 the folder's name; item 3 deletes
    kDeleteOldFolderAlert = 1070,      // ^0 the folder's name; item 2 keeps it, item 3 stops
    kDeleteFilesInFoldersAlert = 1541, // ^0 the number of folders, ^1 their names; item 2 deletes their files
};

// What a run over the selected folders did: each folder is done or left as it was.
struct tFolderRunResult {
    long done = 0;
    long failed = 0;
    bool stopped = false; // the operator stopped the run; the folders not reached stay
};

// One listed folder.
struct tListedFolder {
    Str255 name;        // the full name
    SInt32 dirID = 0;   // its own id
    UInt32 created = 0; // classic seconds
};

class TSittingFolderList {
public:
    // Loads the sitting directory, as the view does when it is made.
    void DoPostCreate();

    // Lists the sitting directory ('main') or the upload folder (any other kind); nothing when
    // that kind is shown already. Clears the selection.
    void SwitchFolder(OSType kind);
    OSType GetKind() const { return fKind; }
    // The listed folder: volume and its own id, empty name.
    const FSSpec& GetListedFolder() const { return fListedFolder; }

    // Reads the visible folders of the listed folder, newest first; their number (0 when the
    // folder cannot be read).
    long InitializeFileList();
    void ClearFolderList();
    long GetSize() const { return long(fFolders.size()); }
    // Row n (1-based) is folder n; empty out of range.
    Str255 GetItemText(long row) const;

    void SelectRow(long row, bool extend);
    void SelectAll();
    void DeselectRow(long row);
    const std::set<long>& GetSelectedRows() const { return fSelected; }

    // The own id of the listed folder's entry of that name (exactly), -1 when none.
    SInt32 FindFolder(const Str255& name) const;
    // Whether the listed folder's entry of that name may be deleted as a sitting folder (asks
    // the operator for a name that does not tell).
    bool ValidName(const Str255& name) const;
    // Deletes the visible files (and ".DS_Store") of the listed folder's subfolder of that name;
    // its subfolders stay.
    void DeleteFilesInFolder(const FSSpec& folder, const Str255& name) const;

    // The selected folders' names, one a line, first row first, shortened to fit an alert's
    // parameter.
    Str255 SelectedNamesText() const;

    // Each works on the selected rows, last first; nothing without a selection.
    void BackupSelectedFolders();
    void ConvertSelectedFolders();
    void DeleteSelectedFilesInFolders();
    // Asks first, naming the folders (alert 1021). A folder goes whole or not at all: one that
    // holds anything the deletion would leave (an invisible file, a subfolder other than its
    // upload log) is told and left untouched. Under the progress window; Stop ends the run
    // between folders. Deleted rows leave the list; the others stay selected.
    tFolderRunResult DeleteSelectedFolders();

private:
    std::vector<tListedFolder> fFolders;
    std::set<long> fSelected;
    FSSpec fListedFolder;
    OSType fKind = fourCC("????");
};

// The own id of the item of that name (ignoring case) in the folder given by volume and id
// (the file specification's parent field); -1 when absent.
SInt32 FindFolder(const FSSpec& folder, const Str255& name);
// Whether a name from a listing names an entry inside its folder: not empty, not "." or "..",
// no ':' (the separator of the names' own form).
bool isPlainChildName(std::string_view name);
// When the folder (volume, id in the parent field) exists and `name` is a plain child name,
// `spec` names the entry `name` in it and the answer is true; otherwise false, `spec` unchanged.
bool formDesiredFolderName(FSSpec& spec, const Str255& name);
// Deletes the visible files of the folder the file specification names (ordinary form).
void DeleteFilesInFolder(const FSSpec& folder);
// Deletes the sitting folder's "Upload Log Folder" with its visible files.
void DeleteInternetSubFolder(const FSSpec& sittingFolder);

// Whether an entry of a folder is a sitting folder by itself: a real folder (not a link), its
// comment the sitting-folder comment or its name a date-time sitting-folder name of the folder
// mode of the start-sitting settings.
bool isSittingFolderEntry(SInt16 vRefNum, SInt32 dirID, const Str255& name);

// Folder dialog (prompt 31) from the sitting directory ('main') or the upload folder, then
// alert 1145; item 3 deletes the chosen folder's visible files and the folder.
void chooseAndDeleteFolder(OSType kind);

// Deletes the sitting folders of the sitting directory created before the cut-off of `days`
// (a creation date of 0 never counts). Without `ask` they go without a question, under a
// progress window; with it alert 1070 asks for each. Folders that are not sitting folders by
// themselves stay. The number deleted.
long deleteOldSittingFolders(short days, bool ask);
long deleteOldSittingFolders(short days, bool ask, UInt32 now);

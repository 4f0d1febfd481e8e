#pragma once
// Clearing the hot folder. A file of the seen-file list is deleted only when it was copied into
// the sitting and its copy is there, byte for byte the same: a file that was listed where it
// lies, whose copy failed or went missing, stays, and the operator is told how many stayed.
// Files left in the hot folder from before a sitting (never copied into it) go to the trash,
// where the operator can get them back.

#include "capture/FileList.h"
#include "platform/files/FileTypes.h"

#include <vector>

struct tHotFolderCleanUpResult {
    long deleted = 0;
    long kept = 0;   // left where it lies: no verified copy stands for it
    long failed = 0; // verified, but could not be deleted or trashed
};

// Whether `copy` exists apart from `source` and holds the same bytes.
bool isVerifiedCopy(const FSSpec& source, const FSSpec& copy);

// Walks the entries from `last` back to `first`: an entry with a verified copy has its file
// deleted and leaves the list; any other stays, marked so that it is not looked at again, and
// counts as kept only while its file is still there (a file gone with its folder is kept by none).
tHotFolderCleanUpResult deleteCopiedHotFolderFiles(TFileList& list, long first, long last);

// Whether a file the sitting copied still lies in the hot folder under the name it was taken by:
// what the end of the sitting asks about. Entries of files gone (a capture written under a hidden
// name and then renamed leaves its first name behind) do not count.
bool holdsCopiedFiles(const TFileList& list);

// A file of the hot folder and the copy the sitting made of it.
struct tTakenCopy {
    FSSpec original;
    FSSpec copy;
};
// The list's entries that were copied into the sitting.
std::vector<tTakenCopy> takenCopies(TFileList& list);
// Takes back the copies of a sitting that did not go through: a copy whose original is still
// there, byte for byte the same, is deleted; any other stays (`kept`), as it may be the only one.
tHotFolderCleanUpResult deleteCopiesOfKeptOriginals(const std::vector<tTakenCopy>& copies);

// Moves every file of the folder (folder form), visible or not, to the trash.
tHotFolderCleanUpResult trashHotFolderFiles(const FSSpec& folder);

// Tells the operator what stayed; nothing when everything went.
void reportHotFolderCleanUp(const tHotFolderCleanUpResult& result);

#pragma once
// Moving files: a copy into the destination folder (copyTheFile, FileCopy.h: the data fork and
// the side file with type, creator, Finder flags and resource fork), checked against the source,
// and only then the deletion of the source. A move into the folder the file already lies in
// changes nothing; a source is never deleted when its copy failed, was cut short, or turns out
// to be the source itself. Failures are shown through the message path and returned.

#include "platform/files/FileTypes.h"
#include "platform/toolbox/MacTypes.h"

class CFileObject;

// Moves the file into another folder of its volume under the same name (a copy name when it is
// taken there). The result is the copy's code, else the deletion's.
OSErr myTFileMoveFile(const FSSpec* file, SInt32 folderID);
// The same into a folder of any volume.
OSErr myTFileMoveFile(const FSSpec* file, SInt16 vRefNum, SInt32 folderID);
// The same for the file of a file object (in place of the framework's file class), whose data
// fork is closed first; the object keeps its old location.
OSErr myTFileMoveFile(CFileObject* file, SInt32 folderID);
OSErr myTFileMoveFile(CFileObject* file, SInt16 vRefNum, SInt32 folderID);

// Moves the file, with its side file, to the trash of its volume (freedesktop.org trash), where
// the desktop can put it back. noErr, or the code that stopped it (shown).
OSErr moveFileToTrash(const FSSpec& spec);

// Moves every visible file (not folders, not links) of the source folder into the destination
// folder, both in the folder form, each under its own name; a file that cannot be moved stays
// and the others go on. Nothing moves when both are the same folder, or when either
// specification carries a name that is not its folder's own. Returns 0.
OSErr moveAllFilesInFoldertoDestFolder(const FSSpec& source, const FSSpec& destination);

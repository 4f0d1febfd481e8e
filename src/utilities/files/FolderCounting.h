#pragma once
// Counting and listing the items of a folder, given by volume and own id or in the folder form
// (the directory field holds the folder's own id). A folder that cannot be read counts 0.

#include "platform/files/FileTypes.h"
#include "platform/toolbox/MacTypes.h"
#include "utilities/files/FileObject.h"

// Every item: files and folders, visible or not.
SInt32 GetNumberOfFilesInDirectory(SInt16 vRefNum, SInt32 dirID);
SInt32 GetNumberOfFilesInDirectory(const FSSpec& folder);
// Visible files; visible folders. Items whose entry cannot be read are not counted.
SInt32 GetNumberOfFilesOnly(SInt16 vRefNum, SInt32 dirID);
SInt32 GetNumberOfFolders(SInt16 vRefNum, SInt32 dirID);
// Walks the items from the first until the end of the folder or an entry that cannot be read,
// counting files and folders without the invisible flag; sets gUsedSpecialGetNumOfFiles. An
// item whose name has no Mac OS Roman form is passed over without ending the walk.
SInt32 GetSpecialNumberOfFiles(SInt16 vRefNum, SInt32 dirID);

// One file object, made by the file factory (FileObject.h), for every visible file of the
// folder (folder form), in index order; empty when the folder holds none or cannot be read.
tFileObjectList getAllImageFilesInDirectory2(const FSSpec& folder);

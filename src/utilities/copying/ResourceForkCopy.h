#pragma once
// Copying a file's resource fork, or both its forks, into another existing file, which keeps
// its own type, creator and Finder flags. The resource fork lives in the side file and is
// copied whole through the file layer, so the destination's fork becomes exactly the source's;
// an empty source fork leaves the destination's fork as it was. The data fork is copied into a
// temporary file beside the destination and renamed over it once complete, so the destination
// ends exactly as long as the source and a failed copy leaves it untouched.
// Files are given as file objects (CFileObject, in place of the framework's file class) or as
// file specifications.

#include "platform/files/FileTypes.h"
#include "platform/toolbox/MacTypes.h"

class CFileObject;

// Copies the resource fork; both objects end with their files closed. The platform code of the
// reading or writing, which callers may leave unread.
OSErr myNewCopyResourceFork(CFileObject* source, CFileObject* destination);
OSErr myNewCopyResourceFork(const FSSpec& source, const FSSpec& destination);

// Copies the data fork and then the resource fork. The first error of opening the source or
// the destination (nothing is copied then), else the copy's error, else the result of opening
// the destination again: it stays open (on the new content).
OSErr myNewCopyDataAndResourceFork(CFileObject* source, CFileObject* destination);

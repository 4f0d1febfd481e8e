#pragma once
// The name filters of the hot folder and the catalogue routines its polling stands on.

#include "platform/files/FileTypes.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"

#include <string_view>

// In camera hot-folder mode (camera source, input type 15) only names that begin with "IMG"
// are taken; any other is refused with a message. Every other source takes every name.
bool isValidFenlarkFile(const Str255& name);

// Whether a name (Mac OS Roman) is a temporary file of the camera software: a ".tmp" or ".temp"
// extension, a leading "~", or a leading "TMP" or "TEMP" followed by a digit or a separator,
// ignoring case. A name that merely contains the letters ("TEMPLE_01.JPG") is an image.
bool isCanonCameraTempFile(std::string_view name);

// The folder id of a folder path on the card volume gPCCardVRefNum; -1 when any part of it is
// missing or an absolute path lies elsewhere. The path is absolute ("/media/card/DCIM"), below
// the volume's top ("DCIM/100CANON") or the older full path split by ':' whose first part is the
// volume's name; "." or ".." never climb out of the card.
SInt32 pathName2DirID(const Str255& path);

// The modification date (classic seconds) of the folder whose volume and own id stand in the
// specification; the date is left as it was on failure.
OSErr GetFolderModificationDate(UInt32& date, const FSSpec* folder);

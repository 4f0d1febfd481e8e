#pragma once
// Creating folders and files, and finding files by their long (Unicode) names.

#include "platform/files/FileTypes.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"
#include "utilities/files/FileObject.h"
#include "utilities/files/UnicodeNames.h"

#include <memory>

// Creates the named folder in the parent folder (vRefNum, parID) unless an item of that name is
// there; `spec` gets the folder's ordinary specification. An empty name shows "createNewFolder
// => theName is nil" and answers 0. A failure shows the code's message, then entry 7 of list
// 4104 (the name is taken) or entry 8 (any other failure), and answers the code; 0 when the
// folder was created or already there.
OSErr createNewFolder2(ConstStr255Param name, SInt16 vRefNum, SInt32 parID, FSSpec* spec);
// The same; on success `spec` comes back in the folder form: its directory field is the
// folder's own id (-1 when the item of that name is a file).
OSErr createNewFolder(ConstStr255Param name, SInt16 vRefNum, SInt32 parID, FSSpec* spec);

// Creates an empty file (no type or creator) of the file specification's name in its parent folder
// when no item of that name exists, then refreshes the file specification from the file's path.
// A look-up that fails with anything but "not found" shows "WHAT THE HECK!!!". The code of the
// refresh, or of the step that failed before it.
OSErr createNewFile(FSSpec* spec);

// Looks a long name up in the file specification's parent folder (a specification of a volume's
// root, parent id fsRtParID, stands for the root itself); with `create` a missing file is
// created empty; with `refresh` the file specification is rewritten from the item's path. noErr
// when the item exists or was created, else the platform code (bdNamErr for a name that no
// file can have). The file specification is only changed by a refresh.
OSErr GetValidFileFSSpec(ConstStr255Param longName, FSSpec* spec, bool create, bool refresh);

// Creates the file like createNewFile and answers a new file object for it (type 'TEXT',
// creator 'KUVz', read-write permission), the file specification refreshed; null when the file
// cannot be made or found. The caller owns the object.
std::unique_ptr<CFileObject> createFileObject(FSSpec& spec);

// The Unicode name calls of the file layer: the item of a name in a folder (fnfErr, with the
// path it would have, when missing), and creating an empty file of that name (dupFNErr when an
// item has it). A name with a character that has no Mac OS Roman form gives bdNamErr.
OSErr FSMakeFSRefUnicode(const FSRef* parentRef, const HFSUniStr255& name, FSRef* newRef);
OSErr FSCreateFileUnicode(const FSRef* parentRef, const HFSUniStr255& name, FSRef* newRef);

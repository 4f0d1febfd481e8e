#pragma once
// Whether files and folders exist, by specification (with the item's long name) or by folder id.

#include "platform/files/FileTypes.h"
#include "platform/toolbox/Installed.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"

#include <functional>

// False for a null specification or an empty name; else IsExistingFSSpecLow.
bool IsExistingFile(const FSSpec* spec);
// Whether an item (file or folder) of the file specification's full name exists in its parent folder.
bool IsExistingFSSpecLow(const FSSpec* spec);
bool IsExistingFileNew(const FSSpec* spec);

// A specification with a name is tested like a file; one with an empty name is the folder form
// and tests the folder whose id it holds.
bool IsExistingDirectory(const FSSpec* spec);
// Whether a folder with that id exists on that volume.
bool IsExistingDirectory(SInt16 vRefNum, SInt32 dirID);
bool IsExistingDirectoryLow(SInt16 vRefNum, SInt32 dirID);

// False for an empty name; otherwise the file specification is moved into the templates folder
// (node-definition folder) and the answer is whether the file exists there.
bool IsExistingTemplateFile(FSSpec* spec);
bool IsExistingNodeFile(FSSpec* spec);
// False for an empty name; true when the file exists where the file specification points; else,
// when the chroma-key templates folder holds the subfolder that the chroma-key settings name,
// the file specification is moved into it and the answer is whether the file exists there. Without
// that subfolder the file specification stays as it was.
bool IsExistingTemplateFile2(FSSpec* spec);

// Where the name of the chroma-key template subfolder comes from (the one-up settings record
// owns it). Until a source is installed the name is empty.
using ChromaKeyTemplateFolderNameSource = std::function<Str255()>;
extern vorn::Installed<ChromaKeyTemplateFolderNameSource> gChromaKeyTemplateFolderNameSource;

#pragma once
// Alias files that point companion applications and databases at their targets.
//
// An alias file is one item with two faces. Its side file carries what the system reads: type
// 'adpr', the target's creator, the Finder flag kIsAlias and our alias record as resource 'alis'
// 0 named with the target's name, which still resolves after the target was moved or its volume
// renamed. The item itself is a symbolic link to the target's path, so that programs and file
// managers on Linux, which know nothing of side files, open the target through it. A folder
// target, or a volume that refuses links (FAT cards), gets an empty plain file instead: a link
// to a folder would be taken for the folder itself by everything that walks folders.

#include "platform/files/FileTypes.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/MacTypes.h"

#include <filesystem>

inline constexpr OSType kAliasFileType = fourCC("adpr");
inline constexpr OSType kAliasResourceType = fourCC("alis");
inline constexpr SInt16 kAliasResourceID = 0;
inline constexpr OSType kUnknownCreator = fourCC("????");

// The companion folders that alias files are written into, in the folder form (the directory
// field holds the folder's own id); unset until the folder tree is made at start-up.
extern FSSpec gImageEditorFolder;
extern FSSpec gBackupAppFolder;
extern FSSpec gCameraAppFSSpec;

// Kinds of writeAliasFile: the companion folder they write into.
enum : short {
    kImageEditorAliasKind = 1, // gImageEditorFolder; an unknown creator becomes '8BIM'
    kBackupAppAliasKind = 2,   // gBackupAppFolder; an unknown creator becomes 'CDr3'
    kCameraAppAliasKind = 3,   // gCameraAppFSSpec
};

// The companion folder of the kind; null for an unknown kind.
const FSSpec* companionFolder(short kind);

// The creator of a file; '????' when it cannot be read, for a folder, and for a file that has
// none (creator 0: no side file, as most files on Linux).
OSType getCreatorTypeFromFSSpec(FSSpec spec);

// Writes "<target's name> alias" into the companion folder of the kind: true when written.
// False, and an existing item of that name left alone, when the name is taken; false as well
// for an unknown kind, an unset or missing folder, or a target that does not exist.
bool writeAliasFile(FSSpec target, short kind);
// Writes "Database File Alias" into the folder (folder form), replacing an existing item of
// that name; true when written.
bool writeAliasFileForDatabase(FSSpec target, FSSpec folder);

// Where the 'alis' 0 resource of an alias file points: noErr and the target's specification;
// resNotFound when the file has no such resource, mapReadErr for a damaged resource fork,
// paramErr for a damaged record, fnfErr when the target is not found.
OSErr resolveAliasFile(const std::filesystem::path& aliasFile, FSSpec* target);

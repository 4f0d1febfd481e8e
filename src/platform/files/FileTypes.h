#pragma once
// The records and constants of the old platform's file layer as the system names them: file
// specifications, file-system references, Finder information, and the numbers that go with them.

#include "platform/streams/RecordLayout.h"
#include "platform/toolbox/Geometry.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"

#include <filesystem>

using ScriptCode = SInt16;

// A file or folder: its volume, the id of the folder that holds it and its name (Mac OS Roman,
// at most 63 characters; a longer name is carried in its shortened form, see MacNames.h). In the
// folder form the parent field holds a folder's own id and the name is the folder's or empty.
struct FSSpec {
    SInt16 vRefNum = 0;
    SInt32 parID = 0;
    Str63 name;
};

// The same item: same volume, same folder and the same name to the byte.
inline bool sameFileSpec(const FSSpec& a, const FSSpec& b) {
    return a.vRefNum == b.vRefNum && a.parID == b.parID && a.name == b.name;
}

template <> struct RecordDefinition<FSSpec> {
    using R = FSSpec;
    using Layout = RecordLayout<R, 70, Field<0, &R::vRefNum>, Field<2, &R::parID>, Field<6, &R::name>>;
};

// A reference to an existing item: its absolute path (UTF-8 on disk).
struct FSRef {
    std::filesystem::path path;
};

struct FInfo {
    OSType fdType = 0;
    OSType fdCreator = 0;
    UInt16 fdFlags = 0;
    Point fdLocation;
    SInt16 fdFldr = 0;
};

enum : SInt32 {
    fsRtParID = 1, // the parent of a volume's root folder
    fsRtDirID = 2, // a volume's root folder (its mount point)
};

// Finder flags.
enum : UInt16 {
    kIsOnDesk = 0x0001,
    kColor = 0x000E,
    kIsShared = 0x0040,
    kHasNoINITs = 0x0080,
    kHasBeenInited = 0x0100,
    kHasCustomIcon = 0x0400,
    kIsStationery = 0x0800,
    kNameLocked = 0x1000,
    kHasBundle = 0x2000,
    kIsInvisible = 0x4000,
    kIsAlias = 0x8000,
};

// Catalogue attribute bits.
enum : UInt8 {
    kioFlAttribLockedMask = 0x01,
    kioFlAttribDirMask = 0x10,
};

// Open permissions.
enum : SInt8 {
    fsCurPerm = 0,
    fsRdPerm = 1,
    fsWrPerm = 2,
    fsRdWrPerm = 3,
    fsRdWrShPerm = 4,
};

// Position modes of SetFPos.
enum : UInt16 {
    fsAtMark = 0,
    fsFromStart = 1,
    fsFromLEOF = 2,
    fsFromMark = 3,
};

enum : ScriptCode {
    smSystemScript = -1,
    smRoman = 0,
};

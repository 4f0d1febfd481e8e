#pragma once
// The folder choice kept by settings records: the folder's location, its volume's name, the id
// of its alias record and a few words about what to do when the folder cannot be found.

#include "platform/toolbox/PascalString.h"
#include "settings/ByteOrder.h"

// A volume of this value means the folder is not set.
inline constexpr SInt16 kUnsetFolderVolume = -9999;

struct tFolderFSSpec {
    SInt16 volume = 0;
    SInt32 parent = 0;
    Str63 name;
    Str31 volumeName;
    // Number under which the folder's alias record is stored.
    SInt16 aliasID = 0;
    // 1: create the record's default folder when the alias cannot be resolved at start-up.
    SInt16 createDefault = 0;
    SInt16 reservedWord = 0;
    // The prompt of the folder dialog where a panel asks for one.
    Str31 title;
    unsigned char reserved[222] = {};
};

template <> struct RecordDefinition<tFolderFSSpec> {
    using R = tFolderFSSpec;
    using Layout = RecordLayout<R, 362, Field<0, &R::volume>, Field<2, &R::parent>, Field<6, &R::name>,
                                Field<70, &R::volumeName>, Field<102, &R::aliasID>, Field<104, &R::createDefault>,
                                Field<106, &R::reservedWord>, Field<108, &R::title>, Field<140, &R::reserved>>;
};

// The factory state of a folder choice: all bytes zero, the folder unset (volume and folder id
// kUnsetFolderVolume), the alias id, and the flag that makes the record's default folder when
// the folder cannot be found.
void setUnsetFolderChoice(tFolderFSSpec& folder, SInt16 aliasID);

void swapFromHost_FolderFSSpec(tFolderFSSpec& record, bool flag);
void swapMyFolderFSSpec(tFolderFSSpec& record, bool flag);

#pragma once
// A start-up record of the older spooler that nothing reads any more. Only its layout is kept,
// so that the size and order of older files holding it stay known.

#include "platform/streams/RecordLayout.h"
#include "settings/FolderRecords.h"

struct tDorvaStarupPrefs {
    SInt16 word0 = 0;
    SInt16 word2 = 0;
    SInt16 word4 = 0;
    tFolderFSSpec firstFolder;
    tFolderFSSpec secondFolder;
};

template <> struct RecordDefinition<tDorvaStarupPrefs> {
    using R = tDorvaStarupPrefs;
    using Layout = RecordLayout<R, 730, Field<0, &R::word0>, Field<2, &R::word2>, Field<4, &R::word4>,
                                Field<6, &R::firstFolder>, Field<368, &R::secondFolder>>;
};

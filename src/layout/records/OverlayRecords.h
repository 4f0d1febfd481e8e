/*
 * Defines the stored layouts of two objects that each combine a file with a category name. Both
 * start with the common head, the file spec at 160 and the category at 230, but they part at 262,
 * so one record can't be read through the other's table.
 */
#pragma once
// The records of the two overlay kinds: file overlay ('fovl') and group photo ('grou').

#include "layout/records/LayoutInfo.h"
#include "platform/files/FileTypes.h"

struct COverlayDesc {
    tLayoutInfo head;
    FSSpec graphicFile;
    Str31 category;
    UInt16 useCurrentCategory = 0;
    UInt8 isStatic = 0;
    // Fills byte 265 so that the 16-bit kind falls on the even offset 266.
    UInt8 pad = 0;
    // 1 own category, 2 current category, 3 static; 0 in records older than the kind.
    UInt16 kind = 0;
    UInt8 reserved[256] = {};
};

template <> struct RecordDefinition<COverlayDesc> {
    using R = COverlayDesc;
    using Layout = RecordLayout<R, 524, Field<0, &R::head>, Field<160, &R::graphicFile>, Field<230, &R::category>,
                                Field<262, &R::useCurrentCategory>, Field<264, &R::isStatic>, Field<265, &R::pad>,
                                Field<266, &R::kind>, Field<268, &R::reserved>>;
};

struct CGroupPhotoDesc {
    tLayoutInfo head;
    FSSpec pictureFile;
    Str31 category;
    // Sits at 262, directly behind the 32-byte category, where the file overlay keeps
    // useCurrentCategory.
    UInt16 kind = 0;
    UInt8 reserved[256] = {};
};

template <> struct RecordDefinition<CGroupPhotoDesc> {
    using R = CGroupPhotoDesc;
    using Layout = RecordLayout<R, 520, Field<0, &R::head>, Field<160, &R::pictureFile>, Field<230, &R::category>,
                                Field<262, &R::kind>, Field<264, &R::reserved>>;
};

void swapFileOverlayDesc(COverlayDesc* record, bool flag);
void swapFromHost_COverlayDesc(COverlayDesc* record, bool flag);
void swapGroupPhotoDesc(CGroupPhotoDesc* record, bool flag);
void swapFromHost_CGroupPhotoDesc(CGroupPhotoDesc* record, bool flag);

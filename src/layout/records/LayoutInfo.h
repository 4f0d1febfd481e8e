#pragma once
// The common head of every object record of template and print job files: the object's bounds
// in 16.16 fixed-point points, its place and size in inches, and 128 reserved bytes that are
// zero when written and ignored when read.

#include "settings/ByteOrder.h"

struct tLayoutInfo {
    SInt32 top = 0;
    SInt32 left = 0;
    SInt32 bottom = 0;
    SInt32 right = 0;
    float inchLeft = 0;
    float inchTop = 0;
    float inchWidth = 0;
    float inchHeight = 0;
    UInt8 reserved[128] = {};
};

template <> struct RecordDefinition<tLayoutInfo> {
    using R = tLayoutInfo;
    using Layout = RecordLayout<R, 160, Field<0, &R::top>, Field<4, &R::left>, Field<8, &R::bottom>,
                                Field<12, &R::right>, Field<16, &R::inchLeft>, Field<20, &R::inchTop>,
                                Field<24, &R::inchWidth>, Field<28, &R::inchHeight>, Field<32, &R::reserved>>;
};

void swapLayoutInfo(tLayoutInfo* record, bool flag);
void swapFromHost_LayoutInfo(tLayoutInfo* record, bool flag);

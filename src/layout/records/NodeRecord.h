/*
 * Describes the stored form of a placed node file, pairing a struct for use in memory with a table
 * that fixes each member's offset in the 496-byte record. The two swap functions take their
 * conversions from that table.
 */
#pragma once
// The record of the node object ('node'): a node definition file placed into a rectangle.

#include "layout/records/LayoutInfo.h"
#include "platform/files/FileTypes.h"

struct CNodeDesc {
    tLayoutInfo head;
    FSSpec nodeFile;
    SInt16 rotationCode = 0;
    SInt16 imagePosition = 0;
    SInt16 mirror = 0;
    SInt16 inColor = 0;
    SInt16 sepia = 0;
    // Always written as 1.
    SInt16 transparent = 0;
    SInt16 oldTime = 0;
    UInt8 reserved[252] = {};
};

// Offsets run without gaps: 160 plus the 70-byte file spec gives 230, seven words reach 244, and
// 252 reserved bytes end at 496.
template <> struct RecordDefinition<CNodeDesc> {
    using R = CNodeDesc;
    using Layout = RecordLayout<R, 496, Field<0, &R::head>, Field<160, &R::nodeFile>, Field<230, &R::rotationCode>,
                                Field<232, &R::imagePosition>, Field<234, &R::mirror>, Field<236, &R::inColor>,
                                Field<238, &R::sepia>, Field<240, &R::transparent>, Field<242, &R::oldTime>,
                                Field<244, &R::reserved>>;
};

void swapNodeDesc(CNodeDesc* record, bool flag);
void swapFromHost_CNodeDesc(CNodeDesc* record, bool flag);

/*
 * Lays out two records that hold a setting for the page behind the common 160-byte head. Each
 * struct gives the zero defaults, and its definition gives the stored offsets that the swap
 * functions follow.
 */
#pragma once
// The records of the two page-wide object kinds: page attributes ('attr') and background colour
// ('bkco').

#include "layout/records/LayoutInfo.h"

struct CAttributeDesc {
    tLayoutInfo head;
    // 1 fill, any other value fit.
    SInt16 fitMode = 0;
    SInt16 asIsFlag = 0;
    UInt8 reserved[512] = {};
};

template <> struct RecordDefinition<CAttributeDesc> {
    using R = CAttributeDesc;
    using Layout = RecordLayout<R, 676, Field<0, &R::head>, Field<160, &R::fitMode>, Field<162, &R::asIsFlag>,
                                Field<164, &R::reserved>>;
};

struct CBackColorDesc {
    tLayoutInfo head;
    UInt16 red = 0;
    UInt16 green = 0;
    UInt16 blue = 0;
    // The three colour words end at 166, and 258 bytes fill the record to 424. A new 16-bit field
    // at 166 would have to shorten this to 256 to keep that size.
    UInt8 reserved[258] = {};
};

template <> struct RecordDefinition<CBackColorDesc> {
    using R = CBackColorDesc;
    using Layout = RecordLayout<R, 424, Field<0, &R::head>, Field<160, &R::red>, Field<162, &R::green>,
                                Field<164, &R::blue>, Field<166, &R::reserved>>;
};

void swapAttributeDesc(CAttributeDesc* record, bool flag);
void swapFromHost_CAttributeDesc(CAttributeDesc* record, bool flag);
void swapBackColorDesc(CBackColorDesc* record, bool flag);
void swapFromHost_CBackColorDesc(CBackColorDesc* record, bool flag);

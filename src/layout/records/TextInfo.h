#pragma once
// The text style of text objects and caption stamps.

#include "settings/ByteOrder.h"

struct tTextInfo {
    UInt16 red = 0;
    UInt16 green = 0;
    UInt16 blue = 0;
    SInt16 size = 0;
    SInt16 font = 0;
    // Style bits: 1 bold, 2 italic, 4 underline, 8 outline, 16 shadow, 32 condensed, 64 extended.
    SInt16 face = 0;
    // 0 left, 1 centre, -1 right.
    SInt16 justification = 0;
};

template <> struct RecordDefinition<tTextInfo> {
    using R = tTextInfo;
    using Layout = RecordLayout<R, 14, Field<0, &R::red>, Field<2, &R::green>, Field<4, &R::blue>, Field<6, &R::size>,
                                Field<8, &R::font>, Field<10, &R::face>, Field<12, &R::justification>>;
};

void swapFromHost_tTextInfo(tTextInfo& record, bool flag);
void swapTextInfo(tTextInfo& record, bool flag);
// The layout readers and writers pass the record by address; null does nothing.
void swapFromHost_tTextInfo(tTextInfo* record, bool flag);
void swapTextInfo(tTextInfo* record, bool flag);

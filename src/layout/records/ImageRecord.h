#pragma once
// The record of the image slot ('imag'). Every number is big-endian except the border colour,
// which older writers stored in the order of their little-endian host and readers take as it is.

#include "layout/records/LayoutInfo.h"
#include "platform/files/FileTypes.h"
#include "settings/ColorAdjustRecords.h"

struct CImageDesc {
    tLayoutInfo head;
    SInt16 resizeMode = 0;
    FSSpec imageFile;
    float rotation = 0;
    SInt16 offsetV = 0;
    SInt16 offsetH = 0;
    SInt16 insetSteps = 0;
    myImageColorAdjustInfo colorAdjust;
    Str31 category;
    Str31 graphicName;
    UInt8 composite = 0;
    UInt8 pad1 = 0;
    SInt16 border = 0;
    SInt16 borderWidth = 0;
    UInt16 borderColor[3] = {};
    SInt16 imageSize = 0;
    UInt8 orientationFlag = 0;
    UInt8 pad2 = 0;
    SInt16 orientation = 0;
    SInt16 freeAngle = 0;
    SInt16 angle = 0;
    SInt16 angleDirection = 0;
    // Where a fill crops the picture when the slot has its own place (1 centred, 2 top or left,
    // 3 bottom or right); 0, as every older record reads, the print's own.
    SInt16 cropPosition = 0;
    UInt8 reserved[248] = {};
};

template <> struct RecordDefinition<CImageDesc> {
    using R = CImageDesc;
    using Layout =
        RecordLayout<R, 592, Field<0, &R::head>, Field<160, &R::resizeMode>, Field<162, &R::imageFile>,
                     Field<232, &R::rotation>, Field<236, &R::offsetV>, Field<238, &R::offsetH>,
                     Field<240, &R::insetSteps>, Field<242, &R::colorAdjust>, Field<254, &R::category>,
                     Field<286, &R::graphicName>, Field<318, &R::composite>, Field<319, &R::pad1>,
                     Field<320, &R::border>, Field<322, &R::borderWidth>, Field<324, &R::borderColor, Unswapped>,
                     Field<330, &R::imageSize>, Field<332, &R::orientationFlag>, Field<333, &R::pad2>,
                     Field<334, &R::orientation>, Field<336, &R::freeAngle>, Field<338, &R::angle>,
                     Field<340, &R::angleDirection>, Field<342, &R::cropPosition>, Field<344, &R::reserved>>;
};

void swapImageDesc(CImageDesc* record, bool flag);
void swapFromHost_CImageDesc(CImageDesc* record, bool flag);

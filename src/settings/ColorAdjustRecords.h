#pragma once
// Colour-adjust records: the image colour values and the printer records of adjustable values
// that the Sony, Kodak, Fuji, Mitsubishi, Shinko, Noritsu and Olmec settings are built from.

#include "settings/ByteOrder.h"

// Six values from -32 to 32, all zero for no change.
struct myImageColorAdjustInfo {
    SInt16 red = 0;
    SInt16 green = 0;
    SInt16 blue = 0;
    SInt16 dark = 0;
    SInt16 light = 0;
    SInt16 gamma = 0;
};

// One adjustable value with the limits that travel with it.
struct myValueRec {
    SInt32 value = 0;
    SInt32 minimum = 0;
    SInt32 maximum = 0;
};

// Slots of the ten-value block.
enum UpdColorSlot : short {
    kUpdRedSlot = 0,
    kUpdGreenSlot = 1,
    kUpdBlueSlot = 2,
    kUpdDarkSlot = 3,
    kUpdLightSlot = 4,
    kUpdSharpnessSlot = 5,
    kUpdGammaSlot = 6,
    kUpdLaminationSlot = 7,
    kUpdExtraValueSlot = 8,
    kUpdQuantitySlot = 9,
};

struct myUpdColorAdjustInfo {
    myValueRec values[10] = {};
    // Sony: 1 = none; above 1 asks for lamination of that type.
    SInt16 laminationType = 0;
};

// The record of one Sony or Kodak model.
struct myUpdColorAdjustInfo2 {
    SInt16 unused = 0;
    SInt16 useFlag = 0;
    myUpdColorAdjustInfo colorAdjust;
    unsigned char reserved[50] = {};
};

// The record of one Fuji model.
struct myFujiColorAdjustInfo {
    SInt16 version = 0;
    SInt16 useFlag = 0;
    SInt16 printerType = 0;
    myValueRec values[12] = {};
    SInt16 noiseFlag = 0;
    SInt16 imapFlag = 0;
    unsigned char reserved[128] = {};
};

template <> struct RecordDefinition<myImageColorAdjustInfo> {
    using R = myImageColorAdjustInfo;
    using Layout = RecordLayout<R, 12, Field<0, &R::red>, Field<2, &R::green>, Field<4, &R::blue>, Field<6, &R::dark>,
                                Field<8, &R::light>, Field<10, &R::gamma>>;
};

template <> struct RecordDefinition<myValueRec> {
    using R = myValueRec;
    using Layout = RecordLayout<R, 12, Field<0, &R::value>, Field<4, &R::minimum>, Field<8, &R::maximum>>;
};

template <> struct RecordDefinition<myUpdColorAdjustInfo> {
    using R = myUpdColorAdjustInfo;
    using Layout = RecordLayout<R, 122, Field<0, &R::values>, Field<120, &R::laminationType>>;
};

template <> struct RecordDefinition<myUpdColorAdjustInfo2> {
    using R = myUpdColorAdjustInfo2;
    using Layout = RecordLayout<R, 176, Field<0, &R::unused>, Field<2, &R::useFlag>, Field<4, &R::colorAdjust>,
                                Field<126, &R::reserved>>;
};

template <> struct RecordDefinition<myFujiColorAdjustInfo> {
    using R = myFujiColorAdjustInfo;
    using Layout = RecordLayout<R, 282, Field<0, &R::version>, Field<2, &R::useFlag>, Field<4, &R::printerType>,
                                Field<6, &R::values>, Field<150, &R::noiseFlag>, Field<152, &R::imapFlag>,
                                Field<154, &R::reserved>>;
};

void swapFromHost_ImageColorAdjustInfo(myImageColorAdjustInfo& record, bool flag);
void swapMyImageColorAdjustInfo(myImageColorAdjustInfo& record, bool flag);
void swapFromHost_ValueRec(myValueRec& record, bool flag);
void swapMyValueRec(myValueRec& record, bool flag);
void swapFromHost_MyUpdColorAdjustInfo(myUpdColorAdjustInfo& record, bool flag);
void swapMyUpdColorAdjustInfo(myUpdColorAdjustInfo& record, bool flag);
void swapFromHost_MyUpdColorAdjustInfo2(myUpdColorAdjustInfo2& record, bool flag);
void swapMyUpdColorAdjustInfo2(myUpdColorAdjustInfo2& record, bool flag);
void swapFromHost_myFujiColorAdjustInfo(myFujiColorAdjustInfo& record, bool flag);
void swapMyFujiColorAdjustInfo(myFujiColorAdjustInfo& record, bool flag);

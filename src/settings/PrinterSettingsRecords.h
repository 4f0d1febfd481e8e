/*
 * Pairs each settings struct with a RecordDefinition that gives the byte offset of every member
 * and the total size of the record. The swap functions declared at the end convert a record in
 * place between host order and stored order. A member therefore exists twice, in the struct and in
 * the layout, and both must change together.
 */
#pragma once
// Settings records of the Kodak 86xx, Noritsu, Olmec OP800, Shinko and Mitsubishi printers. Each
// goes whole into the print jobs of its printer type.

#include "settings/ByteOrder.h"
#include "settings/ColorAdjustRecords.h"

// Fields named spare… are not used by the settings panel; bytes 18-19 and 24-27 are never
// converted.
struct KodakSettings {
    SInt16 spare0 = 0;
    SInt16 rotateFlag = 0;
    SInt16 laminateFlag = 0;
    SInt16 printQuantity = 0;
    SInt16 spare8 = 0;
    SInt16 sharpeningChoice = 0;
    SInt16 spare12 = 0;
    SInt16 spare14 = 0;
    SInt16 spare16 = 0;
    // Held as bytes and not as a word, so the pair keeps its place at offset 18 without having a
    // byte order.
    unsigned char rawBytes18[2] = {};
    SInt16 spare20 = 0;
    SInt16 spare22 = 0;
    unsigned char rawBytes24[4] = {};
    SInt16 spare28 = 0;
    SInt16 spare30 = 0;
};

// The colour adjustment fills bytes 0 to 121 and the reserve the other 512, 634 in all. A new
// field has to be taken out of the reserve, or the stored size changes.
struct tNoritsuPrinterSettings {
    myUpdColorAdjustInfo colorAdjust;
    unsigned char reserved[512] = {};
};

struct tOlmecOP800PrinterSettings {
    myUpdColorAdjustInfo colorAdjust;
    unsigned char reserved[512] = {};
};

// The matte value is not converted: the stored form keeps it in the writing host's order.
struct tShinkoPrinterSettings {
    myUpdColorAdjustInfo colorAdjust;
    SInt16 printModeChoice = 0;
    SInt16 matteValue = 0;
    unsigned char reserved[254] = {};
};

// Seven words end at byte 14, two padding bytes lead to the longs at 16, and nine longs of 4 bytes
// end at 52. Three more words put the colour adjustment at 58, and its 122 bytes end at 180.
struct tMitsubishiSettings {
    SInt16 quantity = 0;
    SInt16 densityChoice = 0;
    SInt16 sharpnessChoice = 0;
    SInt16 coefficientChoice = 0;
    SInt16 offsetChoice = 0;
    SInt16 printModeChoice = 0;
    SInt16 spareWord = 0;
    // Spelled out so that the 4-byte longs start at 16, a multiple of four, with no hidden gap in
    // the struct.
    unsigned char padding14[2] = {};
    SInt32 spareLongs[9] = {};
    SInt16 spareWord2 = 0;
    SInt16 laminateChoice = 0;
    SInt16 gammaChoice = 0;
    myUpdColorAdjustInfo colorAdjust;
    SInt16 printMode2Choice = 0;
    SInt16 mirror = 0;
    SInt16 colorModeChoice = 0;
    unsigned char reserved[10108] = {};
    // Rounds the record up from 10294 to 10296 bytes, a multiple of the longs' four-byte size.
    unsigned char padding10294[2] = {};
};

template <> struct RecordDefinition<KodakSettings> {
    using R = KodakSettings;
    using Layout = RecordLayout<R, 32, Field<0, &R::spare0>, Field<2, &R::rotateFlag>, Field<4, &R::laminateFlag>,
                                Field<6, &R::printQuantity>, Field<8, &R::spare8>, Field<10, &R::sharpeningChoice>,
                                Field<12, &R::spare12>, Field<14, &R::spare14>, Field<16, &R::spare16>,
                                Field<18, &R::rawBytes18>, Field<20, &R::spare20>, Field<22, &R::spare22>,
                                Field<24, &R::rawBytes24>, Field<28, &R::spare28>, Field<30, &R::spare30>>;
};

template <> struct RecordDefinition<tNoritsuPrinterSettings> {
    using R = tNoritsuPrinterSettings;
    using Layout = RecordLayout<R, 634, Field<0, &R::colorAdjust>, Field<122, &R::reserved>>;
};

template <> struct RecordDefinition<tOlmecOP800PrinterSettings> {
    using R = tOlmecOP800PrinterSettings;
    using Layout = RecordLayout<R, 634, Field<0, &R::colorAdjust>, Field<122, &R::reserved>>;
};

// The matte value needs the explicit Unswapped mark because it is an SInt16 like the print mode
// before it, which is converted. The reserve runs from 126 to the end at 380.
template <> struct RecordDefinition<tShinkoPrinterSettings> {
    using R = tShinkoPrinterSettings;
    using Layout = RecordLayout<R, 380, Field<0, &R::colorAdjust>, Field<122, &R::printModeChoice>,
                                Field<124, &R::matteValue, Unswapped>, Field<126, &R::reserved>>;
};

// Both paddings are listed as fields, so the offsets cover all 10296 bytes without a gap.
template <> struct RecordDefinition<tMitsubishiSettings> {
    using R = tMitsubishiSettings;
    using Layout =
        RecordLayout<R, 10296, Field<0, &R::quantity>, Field<2, &R::densityChoice>, Field<4, &R::sharpnessChoice>,
                     Field<6, &R::coefficientChoice>, Field<8, &R::offsetChoice>, Field<10, &R::printModeChoice>,
                     Field<12, &R::spareWord>, Field<14, &R::padding14>, Field<16, &R::spareLongs>,
                     Field<52, &R::spareWord2>, Field<54, &R::laminateChoice>, Field<56, &R::gammaChoice>,
                     Field<58, &R::colorAdjust>, Field<180, &R::printMode2Choice>, Field<182, &R::mirror>,
                     Field<184, &R::colorModeChoice>, Field<186, &R::reserved>, Field<10294, &R::padding10294>>;
};

void swapFromHost_KodakSettings(KodakSettings& record, bool flag);
void swapMyKodakSettings(KodakSettings& record, bool flag);
void swapFromHost_tNoritsuPrinterSettings(tNoritsuPrinterSettings& record, bool flag);
void swapMyNoritsuPrinterSettings(tNoritsuPrinterSettings& record, bool flag);
void swapFromHost_tOlmecOP800PrinterSettings(tOlmecOP800PrinterSettings& record, bool flag);
void swapMyOlmecOP800PrinterSettings(tOlmecOP800PrinterSettings& record, bool flag);
void swapFromHost_tShinkoPrinterSettings(tShinkoPrinterSettings& record, bool flag);
void swapMyShinkoPrinterSettings(tShinkoPrinterSettings& record, bool flag);
void swapFromHost_tMitsubishiSettings(tMitsubishiSettings& record, bool flag);
void swapMyMitsubishiSettings(tMitsubishiSettings& record, bool flag);

#pragma once
// The general printing settings: the switches around every print of the photo station (asking
// the quantity, what becomes of printed images, checks before printing). One global record.

#include "platform/streams/RecordLayout.h"
#include "platform/toolbox/MacTypes.h"

class CStream_AC;

// All words are switches, 0 off and 1 on.
struct tPrintingPrefs {
    SInt16 unmarkPrintedImages = 0;       // 'shst'
    SInt16 saveListDuringSitting = 0;     // 'ausa'
    SInt16 askQuantity = 0;               // 'shqd'
    SInt16 overwriteSavedFiles = 0;       // 'ovef'
    SInt16 deletePrintedFiles = 0;        // 'depr': only with removePrintedImages
    SInt16 printSettingsByte = 0;         // 'mtmm': the fourth word of every job file header
    SInt16 showGroupPhotosFirst = 0;      // 'grou'
    SInt16 askPackageNumber = 0;          // 'prpa'
    SInt16 unusedWord16 = 0;
    SInt16 removePrintedImages = 0;       // 'aurm'
    SInt16 checkEditableTexts = 0;        // 'prtx'
    SInt16 checkOverlayGraphics = 0;      // 'prov'
    unsigned char reserved[128] = {};
};

template <> struct RecordDefinition<tPrintingPrefs> {
    using R = tPrintingPrefs;
    using Layout =
        RecordLayout<R, 152, Field<0, &R::unmarkPrintedImages>, Field<2, &R::saveListDuringSitting>,
                     Field<4, &R::askQuantity>, Field<6, &R::overwriteSavedFiles>, Field<8, &R::deletePrintedFiles>,
                     Field<10, &R::printSettingsByte>, Field<12, &R::showGroupPhotosFirst>,
                     Field<14, &R::askPackageNumber>, Field<16, &R::unusedWord16>, Field<18, &R::removePrintedImages>,
                     Field<20, &R::checkEditableTexts>, Field<22, &R::checkOverlayGraphics>, Field<24, &R::reserved>>;
};

tPrintingPrefs* getMyPrintingPrefs();
// False for a null record; the reserved bytes are left as they are.
bool setMyPrintingPrefToFactoryDefaults(tPrintingPrefs* record);
// The two check words hold 1 only when they were exactly 1; deleting printed files needs
// removing them. False for a null record.
bool validateMyPrintingPref(tPrintingPrefs* record);
void swap_MyPrintingPrefs(tPrintingPrefs& record, bool flag);
void swapFromHost_MyPrintingPrefs(tPrintingPrefs& record, bool flag);

// The stored order of "generalPrintingPrefs": the twelve words in offset order.
void writePrintingPrefs(CStream_AC& stream, const tPrintingPrefs& record);
void readPrintingPrefs(CStream_AC& stream, tPrintingPrefs& record);

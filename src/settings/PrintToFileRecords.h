#pragma once
// Print-to-file records: the sets of printer types 25 to 28 (one entry per canvas slot) and the
// print-to-file settings that every print job carries.

#include "platform/toolbox/PascalString.h"
#include "settings/ByteOrder.h"
#include "settings/FolderRecords.h"

// All five words are big-endian in the stored form. The older program left words 6 and 8 in
// its own (little-endian) order; readers of its files repair them (they only hold 0 or 1).
struct tPrint2FileItem {
    // Which of the spooler's four print-to-file folders receives the files.
    SInt16 outputFolderSet = 0;
    SInt16 keepAlpha = 0;
    SInt16 saveIntoSubfolder = 0;
    SInt16 subfolderNamingA = 0;
    SInt16 subfolderNamingB = 0;
    unsigned char reserved[120] = {};
};

struct tPrint2FileSetPref {
    tPrint2FileItem entries[41];
    unsigned char reserved[256] = {};
};

struct tSpecialPrintToFilePref {
    tFolderFSSpec folder;
    // Asks for the predefined strings in the job.
    SInt16 predefinedStringsFlag = 0;
    Str31 yearbookFolderName;
    SInt16 yearbookWord = 0;
    SInt16 orientation = 0;
    SInt16 turnDirection = 0;
    SInt16 fileType = 0;
    Str63 baseName;
    Str31 extension;
    SInt16 forceOrientation = 0;
    // 1 normal, 2 or 3 the yearbook compiler's special method.
    SInt16 method = 0;
    SInt16 nameFromFields = 0;
    SInt16 nameField1 = 0;
    SInt16 nameField2 = 0;
    SInt16 nameField3 = 0;
    SInt16 nameField4 = 0;
    PascalString<8> nameText1;
    unsigned char nameText1Spare[1] = {};
    PascalString<8> nameText2;
    unsigned char nameText2Spare[1] = {};
    PascalString<8> nameText3;
    unsigned char nameText3Spare[1] = {};
    PascalString<8> nameText4;
    unsigned char nameText4Spare[1] = {};
    SInt16 propertiesSwitch = 0;
    Str63 imageFolderPath;
    Str63 imageFolderName;
    unsigned char reserved[42] = {};
};

template <> struct RecordDefinition<tPrint2FileItem> {
    using R = tPrint2FileItem;
    using Layout = RecordLayout<R, 130, Field<0, &R::outputFolderSet>, Field<2, &R::keepAlpha>,
                                Field<4, &R::saveIntoSubfolder>, Field<6, &R::subfolderNamingA>,
                                Field<8, &R::subfolderNamingB>, Field<10, &R::reserved>>;
};

template <> struct RecordDefinition<tPrint2FileSetPref> {
    using R = tPrint2FileSetPref;
    using Layout = RecordLayout<R, 5586, Field<0, &R::entries>, Field<5330, &R::reserved>>;
};

template <> struct RecordDefinition<tSpecialPrintToFilePref> {
    using R = tSpecialPrintToFilePref;
    using Layout =
        RecordLayout<R, 726, Field<0, &R::folder>, Field<362, &R::predefinedStringsFlag>,
                     Field<364, &R::yearbookFolderName>, Field<396, &R::yearbookWord>, Field<398, &R::orientation>,
                     Field<400, &R::turnDirection>, Field<402, &R::fileType>, Field<404, &R::baseName>,
                     Field<468, &R::extension>, Field<500, &R::forceOrientation>, Field<502, &R::method>,
                     Field<504, &R::nameFromFields>, Field<506, &R::nameField1>, Field<508, &R::nameField2>,
                     Field<510, &R::nameField3>, Field<512, &R::nameField4>, Field<514, &R::nameText1>,
                     Field<523, &R::nameText1Spare>, Field<524, &R::nameText2>, Field<533, &R::nameText2Spare>,
                     Field<534, &R::nameText3>, Field<543, &R::nameText3Spare>, Field<544, &R::nameText4>,
                     Field<553, &R::nameText4Spare>, Field<554, &R::propertiesSwitch>, Field<556, &R::imageFolderPath>,
                     Field<620, &R::imageFolderName>, Field<684, &R::reserved>>;
};

void swapFromHost_Print2FileMediaData(tPrint2FileItem& record, bool flag);
void swapMyPrint2FileMediaData(tPrint2FileItem& record, bool flag);
void swapFromHost_AllPrint2FileMediaData(tPrint2FileSetPref& record, bool flag);
void swapAllPrint2FileMediaData(tPrint2FileSetPref& record, bool flag);
void swapFromHost_SpecialPrintToFilePref(tSpecialPrintToFilePref& record, bool flag);
void swapMySpecialPrintToFilePref(tSpecialPrintToFilePref& record, bool flag);

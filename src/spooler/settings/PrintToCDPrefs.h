#pragma once
// The spooler's print-to-CD set: where and how the pages for a CD are saved, and the folder
// handed on for the disc. One global record.

#include "platform/streams/RecordLayout.h"
#include "platform/toolbox/PascalString.h"
#include "settings/FolderRecords.h"

class CStream_AC;

inline constexpr SInt16 kPrintToCDFolderAliasID = 4529;
inline constexpr SInt16 kPrintToCDSecondFolderAliasID = 4530;

struct tPrintToCDPref {
    tFolderFSSpec folder;
    // Orientation, rotation and output format, as the words 398 to 402 of a print-to-file set.
    SInt16 orientation = 0;
    SInt16 turnDirection = 0;
    SInt16 fileType = 0;
    Str63 baseName;
    Str31 extension;
    SInt16 optionWord464 = 0;
    SInt16 optionWord466 = 0;
    tFolderFSSpec secondFolder;
    unsigned char reserved[256] = {};
};

template <> struct RecordDefinition<tPrintToCDPref> {
    using R = tPrintToCDPref;
    using Layout = RecordLayout<R, 1086, Field<0, &R::folder>, Field<362, &R::orientation>,
                                Field<364, &R::turnDirection>, Field<366, &R::fileType>, Field<368, &R::baseName>,
                                Field<432, &R::extension>, Field<464, &R::optionWord464>, Field<466, &R::optionWord466>,
                                Field<468, &R::secondFolder>, Field<830, &R::reserved>>;
};

tPrintToCDPref* getMyPrintToCDSetPrefs();
// All bytes zero, then the factory values. False for null.
bool setMyPrintToCDSetPrefsToFactoryDefaults(tPrintToCDPref* record);
// The two folders' alias ids back to their own, so that the record never saves an alias over
// another folder's.
void validatePrintToCDSetPrefs(tPrintToCDPref* record);

// The stored order of "PrintToCDSetPref": the fields in record order, each folder choice in the
// order every settings record stores one.
void writePrintToCDSetPrefs(CStream_AC& stream, const tPrintToCDPref& record);
void readPrintToCDSetPrefs(CStream_AC& stream, tPrintToCDPref& record);

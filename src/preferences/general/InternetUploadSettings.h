#pragma once
// The folder images for upload are saved into, the size they are cut to, and the station's
// location number that is part of file and folder names.

#include "platform/streams/RecordLayout.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"
#include "settings/FolderRecords.h"

class CStream_AC;

inline constexpr SInt16 kInternetUploadPrefsResID = 5029;
inline constexpr SInt16 kUploadFolderAliasID = 4500;
inline constexpr SInt16 kUnsetLocationNumber = 9999;

struct tInternetUploadPrefs {
    tFolderFSSpec uploadFolder;
    // 1: the kiosk finds a customer's image in the custom sitting-folder name instead of asking
    // for a folder (factory off; no panel sets it).
    UInt8 customFolderName = 0;
    UInt8 padding363 = 0;
    Str31 reservedText1;
    Str31 reservedText2;
    // Kept equal to the number.
    Str31 locationText;
    // Shown as four digits in names; below 1 counts as unset.
    SInt16 locationNumber = 0;
    // 1: images saved for upload are cut to the upload size.
    UInt8 resizeForUpload = 0;
    UInt8 padding463 = 0;
    SInt16 uploadHeight = 0;
    SInt16 uploadWidth = 0;
    UInt8 emailFlag = 0;
    UInt8 padding469 = 0;
    SInt16 reservedWord = 0;
    unsigned char reserved[752] = {};
};

template <> struct RecordDefinition<tInternetUploadPrefs> {
    using R = tInternetUploadPrefs;
    using Layout =
        RecordLayout<R, 1224, Field<0, &R::uploadFolder>, Field<362, &R::customFolderName>, Field<363, &R::padding363>,
                     Field<364, &R::reservedText1>, Field<396, &R::reservedText2>, Field<428, &R::locationText>,
                     Field<460, &R::locationNumber>, Field<462, &R::resizeForUpload>, Field<463, &R::padding463>,
                     Field<464, &R::uploadHeight>, Field<466, &R::uploadWidth>, Field<468, &R::emailFlag>,
                     Field<469, &R::padding469>, Field<470, &R::reservedWord>, Field<472, &R::reserved>>;
};

tInternetUploadPrefs* getMyInternetUploadPrefs();
// Clears the whole record, then writes the factory values.
bool setMyInternetUploadPrefToFactoryDefaults(tInternetUploadPrefs* record);
// A location number of 0 becomes 9999 with its text.
void validateInternetUploadPrefs(tInternetUploadPrefs* record);

// Sets the station's location number (1 to 32767) and its text together; false, with nothing
// changed, for any other number.
bool setMyLocationNumber(SInt16 number);

// The location number read as an unsigned 16-bit value, zero-padded to at least four digits,
// after "L" when `withLetter` is true: "L0007", "9999", "65535".
Str31 getLocationIDString(bool withLetter);

// Stored order in the user defaults: the folder choice, then every field in offset order (the
// strings as strings, the reserved and padding bytes raw).
void writeInternetUploadPrefs(CStream_AC& stream, const tInternetUploadPrefs& record);
void readInternetUploadPrefs(CStream_AC& stream, tInternetUploadPrefs& record);

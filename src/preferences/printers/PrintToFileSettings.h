#pragma once
// The print-to-file settings (printer type 17): the output folder, the file type and extension,
// the page orientation and the naming method of the saved pages. One global record.

#include "platform/streams/RecordLayout.h"
#include "platform/toolbox/Installed.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"
#include "settings/FolderRecords.h"

#include <functional>
#include <optional>

class CStream_AC;

inline constexpr SInt16 kPrintToFileFolderAliasID = 4501;

// Naming methods of the output files.
enum : SInt16 {
    kPrintToFileNameBase = 1,
    kPrintToFileNameCanvas = 2,
    kPrintToFileNameImage = 3,
    kPrintToFileNameCanvasCounterImage = 4, // sends the image file itself
    kPrintToFileNameDateTime = 5,
};

struct tPrintToFilePrefs {
    tFolderFSSpec folder;
    SInt16 wantedOrientation = 0; // 1 landscape, 2 portrait
    SInt16 turnDirection = 0;     // rotation code of the page turn: 2 = 90, 1 = 270 degrees
    SInt16 fileType = 0;          // the save-as type of the pages
    Str31 baseName;
    Str31 extension;
    SInt16 forceOrientation = 0;
    SInt16 reservedWord434 = 0;
    SInt16 namingMethod = 0;
    SInt16 askBaseName = 0; // with naming method 1, every print asks for the base name
    SInt16 reservedWord440 = 0;
    unsigned char reserved[128] = {};
};

template <> struct RecordDefinition<tPrintToFilePrefs> {
    using R = tPrintToFilePrefs;
    using Layout =
        RecordLayout<R, 570, Field<0, &R::folder>, Field<362, &R::wantedOrientation>, Field<364, &R::turnDirection>,
                     Field<366, &R::fileType>, Field<368, &R::baseName>, Field<400, &R::extension>,
                     Field<432, &R::forceOrientation>, Field<434, &R::reservedWord434>, Field<436, &R::namingMethod>,
                     Field<438, &R::askBaseName>, Field<440, &R::reservedWord440>, Field<442, &R::reserved>>;
};

tPrintToFilePrefs* getMyPrintToFilePrefs();
// All bytes zero, then the factory values. False for a null record.
bool setMyPrintToFilePrefToFactoryDefaults(tPrintToFilePrefs* record);
// File type 1 becomes 3.
void validatePrintToFilePrefs(tPrintToFilePrefs* record);

// The kind's extension (utilities/naming/FileTypeExtension.h) by save-as type; ".???" for any other.
Str255 getExtensionFromFileType(short fileType);

// The stored order of "OldPrintToFilePrefs".
void writePrintToFilePrefs(CStream_AC& stream, const tPrintToFilePrefs& record);
void readPrintToFilePrefs(CStream_AC& stream, tPrintToFilePrefs& record);

// Asks the operator for the base name before a print to file, when naming method 1 and the
// ask switch are set: the answer becomes the base name. False only when the operator cancelled
// (the base name stays). Without an installed question nobody is asked and the base name stands.
bool promptForBaseName();

// The question itself: true with `baseName` the answer, false when cancelled. Installed by the
// station's wiring (window 1291).
using tBaseNameQuestion = bool (*)(Str31& baseName);
extern vorn::Installed<tBaseNameQuestion> gBaseNameQuestion;

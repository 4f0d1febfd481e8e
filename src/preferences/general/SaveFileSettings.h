#pragma once
// How the CD-write printer type (22) and the floppy type (4) turn a printed page into a file:
// one save-file record per canvas slot plus one for the printer default, the CD-write record
// with the CD's name, and the stem of the written files' names.

#include "platform/streams/RecordLayout.h"
#include "platform/toolbox/Installed.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"
#include "settings/PrinterTypes.h"

#include <string>

class CStream_AC;
struct tNewCanvasSizesVersion14;

inline constexpr int kSaveFileEntryCount = 41; // entry 0 the printer default, 1 to 40 the slots
inline constexpr SInt16 kCDWritePrefsResID = 5049;
inline constexpr SInt16 kFloppyWritePrefsResID = 5066;

// Name sources of a save-file record.
enum : SInt16 {
    kSaveNameFromBaseName = 1,
    kSaveNameFromCanvas = 2,
    kSaveNameFromCurrentImage = 3,
};

struct tSaveFilePref {
    // Save-as type of the written file; 1 writes no file.
    SInt16 fileType = 0;
    SInt16 nameSource = 0;
    Str31 baseName;
    Str31 extension;
    // 1: turn the page to the wanted orientation.
    SInt16 forceOrientation = 0;
    // 1 landscape, 2 portrait.
    SInt16 wantedOrientation = 0;
    // Rotation code used when turning.
    SInt16 rotation = 0;
    unsigned char reserved[256] = {};
};

template <> struct RecordDefinition<tSaveFilePref> {
    using R = tSaveFilePref;
    using Layout = RecordLayout<R, 330, Field<0, &R::fileType>, Field<2, &R::nameSource>, Field<4, &R::baseName>,
                                Field<36, &R::extension>, Field<68, &R::forceOrientation>,
                                Field<70, &R::wantedOrientation>, Field<72, &R::rotation>, Field<74, &R::reserved>>;
};

struct tCDWritePrefs {
    // The CD's name, and the name of the folder the pages are collected in.
    Str31 cdName;
    tSaveFilePref entries[kSaveFileEntryCount];
    unsigned char reserved[256] = {};
};

template <> struct RecordDefinition<tCDWritePrefs> {
    using R = tCDWritePrefs;
    using Layout = RecordLayout<R, 13818, Field<0, &R::cdName>, Field<32, &R::entries>, Field<13562, &R::reserved>>;
};

struct tFloppyWritePrefs {
    tSaveFilePref entries[kSaveFileEntryCount];
    unsigned char reserved[256] = {};
};

template <> struct RecordDefinition<tFloppyWritePrefs> {
    using R = tFloppyWritePrefs;
    using Layout = RecordLayout<R, 13786, Field<0, &R::entries>, Field<13530, &R::reserved>>;
};

void swap_MySaveFilePref(tSaveFilePref& record, bool flag);
void swapFromHost_MySaveFilePref(tSaveFilePref& record, bool flag);
void swap_MyCDWritePrefs(tCDWritePrefs& record, bool flag);
void swapFromHost_MyCDWritePrefs(tCDWritePrefs& record, bool flag);
void swap_MyFloppyWritePrefs(tFloppyWritePrefs& record, bool flag);
void swapFromHost_MyFloppyWritePrefs(tFloppyWritePrefs& record, bool flag);

// Factory values of one entry (name source 3, resp. 1); the reserved bytes stay.
bool setMySaveFilePrefToFactoryDefaults(tSaveFilePref* record);
bool setMyFloppyPrefToFactoryDefaults(tSaveFilePref* record);

tCDWritePrefs* getMyCDWritePrefs();
bool setMyCDWritePrefToFactoryDefaults(tCDWritePrefs* record);
// An entry without file type (0) gets type 1.
void validateCDWritePrefs(tCDWritePrefs* record);

tFloppyWritePrefs* getMyFloppyWritePrefs();
bool setMyFloppyWritePrefToFactoryDefaults(tFloppyWritePrefs* record);

// Stored orders in the user defaults. A string stored longer than 31 characters is cut to 31.
void writeSaveFilePref(CStream_AC& stream, const tSaveFilePref& record);
void readSaveFilePref(CStream_AC& stream, tSaveFilePref& record);
void writeCDWritePrefs(CStream_AC& stream, const tCDWritePrefs& record);
void readCDWritePrefs(CStream_AC& stream, tCDWritePrefs& record);
void writeFloppyWritePrefs(CStream_AC& stream, const tFloppyWritePrefs& record);
void readFloppyWritePrefs(CStream_AC& stream, tFloppyWritePrefs& record);

// The file name of the current image of the current input handler; the input side installs it.
using tCurrentImageFileNameQuery = Str255 (*)();
extern vorn::Installed<tCurrentImageFileNameQuery> gCurrentImageFileNameQuery;

// The stem of a written page's file name (the print handler adds a number and the extension):
// the entry's base name, the canvas's name or the current image's base name by the name source,
// cut to 23 characters when it has 24 or more, and made safe as part of a file name. An empty
// stem stays empty.
Str255 getCDWriteName(const tNewCanvasSizesVersion14* canvas, const tSaveFilePref* entry);

// The CD's name as the name of the folder the pages are collected in (Mac OS Roman).
std::string getCDWriteFolderName(const tCDWritePrefs& record);

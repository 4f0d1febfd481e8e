#pragma once
// The output-file settings: how saved copies of images are written (JPEG quality, file type of
// each kind of saving, cutting to a pixel size, asking first), the current save-as type that
// the save dialogs share, and the file-name extension of each save-as type.

#include "platform/streams/MStreamable_AC.h"
#include "platform/streams/ToolboxRecords.h"
#include "platform/toolbox/Installed.h"

#include <string>

// Save-as types: the item numbers of every file-type popup.
enum : SInt16 {
    kSaveAsCopyOfFile = 1, // the image file itself under the new name
    kSaveAsTIFF = 2,
    kSaveAsJPEG = 3,
    kSaveAsPICT = 4,
    kSaveAsRawRGB = 5,
    kSaveAsUncompressedTIFF = 6,
    kSaveAsTarga = 7,
    kSaveAsPhotoshop = 8,
    kSaveAsPNG = 9,
    kSaveAsJPEG2 = 10, // the image writer's second JPEG code
};

struct tOutputPrefStruct {
    SInt16 spare0 = 0;
    SInt16 siqdOption = 0;
    SInt16 jpegQuality = 0; // percent, 1 to 100
    SInt16 fileTypeChoice = 0;
    Point outputSize; // pixel size of saved copies
    SInt16 cropToSize = 0;
    SInt16 askBeforeSaving = 0;
    SInt16 saveMarkedType = 0;
    SInt16 saveAsType = 0;
    SInt16 printToFileType = 0;
    unsigned char reserved[128] = {};
};

template <> struct RecordDefinition<tOutputPrefStruct> {
    using R = tOutputPrefStruct;
    using Layout = RecordLayout<R, 150, Field<0, &R::spare0>, Field<2, &R::siqdOption>, Field<4, &R::jpegQuality>,
                                Field<6, &R::fileTypeChoice>, Field<8, &R::outputSize>, Field<12, &R::cropToSize>,
                                Field<14, &R::askBeforeSaving>, Field<16, &R::saveMarkedType>,
                                Field<18, &R::saveAsType>, Field<20, &R::printToFileType>, Field<22, &R::reserved>>;
};

inline constexpr short kOutputPrefResID = 5004;

tOutputPrefStruct* getMyOutputPrefs();
bool setMyOutputPrefToFactoryDefaults(tOutputPrefStruct* prefs);
void validateOutputPrefs(tOutputPrefStruct* prefs);
void swap_MyOutputPrefStruct(tOutputPrefStruct& prefs, bool flag);
void swapFromHost_MyOutputPrefStruct(tOutputPrefStruct& prefs, bool flag);

// The stored order of "outputFilesPref" on the global record.
class TOutputPrefObject : public MStreamable_AC {
public:
    void ReadFrom(CStream_AC* stream) override;
    void WriteTo(CStream_AC* stream) const override;
};

// The save-as type of the save dialog in use: 1 at start, never stored.
void setCurrentSaveAsType(short type);
short getCurrentSaveAsType();

// The backups' extension: the kind's (utilities/naming/FileTypeExtension.h) in upper case, ".TIF",
// ".JPG", ... for types 2 to 9; empty for 1, 10 and every other number.
std::string getExtensionStringForSaveAsType(short type);

// The save-options window: type, size and crop asked before a save, preset with what the save
// is about to use; true when the operator lets the save go on (the answers then in the arguments).
class MSaveOptionsQuestion {
public:
    virtual ~MSaveOptionsQuestion() = default;
    virtual bool AskSaveOptions(short& type, Point& size, bool& crop) = 0;
};

// The installed window; headless nobody can answer, so the question is declined.
extern vorn::Installed<MSaveOptionsQuestion*> gSaveOptionsQuestion;

// Asks only when the settings say to ask before saving; otherwise true with the arguments as
// they are. The record itself never changes here.
bool getFileTypeAndCropSettings(short& type, Point& size, bool& crop);

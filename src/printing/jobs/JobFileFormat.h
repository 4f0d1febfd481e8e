#pragma once
// The print job file: one printed page (or one page of a run) handed from the photo station to
// Vorn-Processor. This is the one definition both programs build on; the writer
// (JobFileWriter.h) and the reader (JobFileReader.h) use nothing else for the layout.
//
// Data fork, every number big-endian unless said otherwise:
//   header (tJobFileHeader, fields in the order of the struct below)
//   sub-job flag (1 byte) and, when 1, the sub-job block and its object list
//   object count (32-bit) and the object entries of the page
// Nothing follows the page's entries. There is no version field: the magic 0x8834 at offset 0
// is the only identification.
//
// Conditional parts, all decided by values written earlier in the same file:
// - the colour block and the media record by printer type (jobPrinterBlocks);
// - the two predefined-string records only when the print-to-file record's predefined-strings
//   flag is not 0.
//
// Every printer type with a media table carries exactly one entry: that of the canvas slot whose
// name is the job's canvas name, entry 0 when no slot has it.
//
// Numbers left in little-endian order, as the older writer left them and the older reader takes
// them (the record definitions mark them Unswapped, except where said):
// - the border colour at byte 324 of an image record;
// - the matte value at byte 124 of the Shinko settings;
// - the two subfolder naming words at bytes 6 and 8 of the print-to-file item (the item's own
//   definition turns all five words big-endian, so the job form patches those two);
// - bytes 14 to 141 of the old-time photo record are carried as they are.
//
// Object entries are the envelopes of the layout records (layout/records/ObjectEnvelope.h):
// - a node record is followed by a 32-bit count and that many entries of the node's own objects
//   (nested nodes in turn with theirs, at most kMaxJobNodeDepth deep; deeper nodes carry 0);
// - an image record whose chroma-key flag is set is always followed by the 10,740-byte
//   chroma-key block (TChromaKeySettings stream form: its 32-bit values whole, 30 bytes more
//   than the older writer's, see docs/FORMATS.md); a slot without keying settings goes out with
//   the flag cleared;
// - an entry longer than its kind's record is read up to the record and skipped to its end, an
//   entry of an unknown kind is skipped whole, and a length reaching past the file is refused.
// Object counts are at least 1 and at most 32,767 in both lists; the writer refuses more.

#include "chromakey/ChromaKeySettings.h"
#include "platform/streams/CStream_AC.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/PascalString.h"
#include "preferences/general/ColorSyncSettings.h"
#include "preferences/general/SepiaToneSettings.h"
#include "printing/records/JobInfo.h"
#include "settings/ColorAdjustRecords.h"
#include "settings/MediaRecords.h"
#include "settings/PrintToFileRecords.h"
#include "settings/PrinterSettingsRecords.h"
#include "sittings/ImageFileList.h"

#include <cstddef>

inline constexpr UInt16 kJobFileMagic = 0x8834;
inline constexpr OSType kJobFileType = fourCC("kuvj");
inline constexpr OSType kJobFileCreator = fourCC("KUVb");
// Jobs are written under this name (or it followed by a number) and ignored by the spooler
// while they carry it.
inline constexpr const char* kTempJobFileName = "TempFile";

inline constexpr UInt32 kMaxJobObjects = 32767;
inline constexpr int kMaxJobNodeDepth = 16;
inline constexpr size_t kRecordStructBytes = 41 * 256;
inline constexpr size_t kJobPrintToFileItemBytes = 130;

// Results of the job reader.
inline constexpr short kJobReadOK = 0;
inline constexpr short kNotAJobFile = 100;
inline constexpr short kJobReadError = 101;
inline constexpr short kJobSetFolderMissing = 109;

// The colour block (header field 6) of a printer type.
enum class EJobColorBlock {
    none,       // 8, 17, 25 to 28, 34
    sony,       // myUpdColorAdjustInfo2 of the Sony model
    kodak86xx,  // KodakSettings, then the 86xx myUpdColorAdjustInfo2
    kodakColor, // myUpdColorAdjustInfo2 of the 6800, 8500 or 9810
    mitsubishi, // tMitsubishiSettings of the type's model
    fuji,       // myFujiColorAdjustInfo of the type
    shinko,     // tShinkoPrinterSettings of the model
    noritsu,    // tNoritsuPrinterSettings
    olmec,      // tOlmecOP800PrinterSettings
    unknown,    // 0, 4, 14, 22, 35 and types outside 0 to 44: nothing, and the reader says so
};

// The media record (header field 7) of a printer type.
enum class EJobMediaRecord {
    none,
    mediaEntry,      // tMediaTypePref, 134 bytes
    mitsubishiMedia, // tMitsubishiMediaPref, 148 bytes (type 23)
    printToFileItem, // tPrint2FileItem, 130 bytes (types 25 to 28)
};

struct tJobPrinterBlocks {
    EJobColorBlock color = EJobColorBlock::unknown;
    EJobMediaRecord media = EJobMediaRecord::none;
};

tJobPrinterBlocks jobPrinterBlocks(SInt16 printerType);
// The stored size of each.
size_t jobColorBlockBytes(EJobColorBlock block);
size_t jobMediaRecordBytes(EJobMediaRecord record);

// Field 6: only the members the printer type's block names are written or read.
struct tJobColorBlock {
    myUpdColorAdjustInfo2 sony;
    KodakSettings kodak;
    myUpdColorAdjustInfo2 kodakColor;
    tMitsubishiSettings mitsubishi;
    myFujiColorAdjustInfo fuji;
    tShinkoPrinterSettings shinko;
    tNoritsuPrinterSettings noritsu;
    tOlmecOP800PrinterSettings olmec;
};

// Field 7: the member the printer type's record names.
struct tJobMediaRecord {
    tMediaTypePref media;
    tMitsubishiMediaPref mitsubishi;
    tPrint2FileItem printToFile;
};

// The header, fields 1 to 37 in file order, in host order.
struct tJobFileHeader {
    // 1: the magic is not kept; the writer writes kJobFileMagic.
    SInt16 printerType = 0;        // 2
    SInt16 canvasNumber = 0;       // 3
    SInt16 printingPreference = 0; // 4
    UInt8 variantFlag = 0;         // 5
    tJobColorBlock color;          // 6
    tJobMediaRecord media;         // 7
    SInt16 quantity = 0;           // 8
    Str31 canvasName;              // 9
    SInt32 pageHeight = 0;         // 10: points, height first
    SInt32 pageWidth = 0;
    float inchWidth = 0;    // 11
    float inchHeight = 0;   // 12
    SInt16 resolution = 0;  // 13
    UInt8 mirror = 0;       // 14
    UInt8 inColor = 0;      // 15
    SInt16 resizeWord1 = 0; // 16
    SInt16 resizeWord2 = 0; // 17
    tColorSyncPrefs colorSync; // 18
    Str31 packageName;         // 19
    tSpecialPrintToFilePref printToFile; // 20
    tRecordStruct predefinedLabels;      // 21: only with printToFile.predefinedStringsFlag
    tRecordStruct predefinedValues;      // 22: the same
    tJobInfo jobInfo;                    // 23
    SInt16 matchRotationForPrint = 0;    // 24
    SInt16 rotationForPrint = 0;         // 25
    SInt16 cropWhere = 0;                // 26
    SInt16 printMode = 1;                // 27
    SInt16 cropMode = 0;                 // 28
    float cropHSize = 0;                 // 29
    float cropVSize = 0;                 // 30
    SInt16 finalCropWhere = 0;           // 31
    SInt16 layoutCode = 0;               // 32
    myImageColorAdjustInfo sepiaColor;   // 33
    SInt16 printToFileMethod3 = 0;       // 34
    SInt16 outputWord = 0;               // 35
    Str255 graphicsName;                 // 36
    tOldTimePhotoPrefs oldTimeColor;     // 37
};

// Whether fields 21 and 22 are present.
bool jobCarriesPredefinedStrings(const tJobFileHeader& header);

// The sub-job block: the drop page's content that the spooler renders first.
struct tJobSubJob {
    float width = 0; // inches
    float height = 0;
    UInt8 oneUpFlag = 0;
    SInt16 oneUpWord = 0;
    SInt16 resizeMode = 0;
};

// Writes fields 1 to 37.
void writeJobHeader(CStream_AC& stream, const tJobFileHeader& header);
// Reads fields 2 to 37 after the magic. A string longer than its field, or a stream that ends
// early, throws TFailure. `unknownPrinterType` tells whether the type has no colour block of
// its own (the reader reports it and reads on).
void readJobHeaderAfterMagic(CStream_AC& stream, tJobFileHeader& header, bool* unknownPrinterType = nullptr);

// The sub-job block without its object list.
void writeJobSubJob(CStream_AC& stream, const tJobSubJob& subJob);
void readJobSubJob(CStream_AC& stream, tJobSubJob& subJob);

// The job form of the print-to-file item and of the predefined-string records.
void writeJobPrintToFileItem(CStream_AC& stream, const tPrint2FileItem& item);
void readJobPrintToFileItem(CStream_AC& stream, tPrint2FileItem& item);
void writeRecordStruct(CStream_AC& stream, const tRecordStruct& record);
// A slot whose length byte exceeds 255 cannot occur; each slot is taken as it stands.
void readRecordStruct(CStream_AC& stream, tRecordStruct& record);

#pragma once
// Print counts: what each program produced, by kind, by printer type and canvas slot and by
// package, in small little-endian files in the spool folder: one cumulative file and one file
// per day for each program ("Vorn-X Count", "Vorn-X Count03-01-2008", "Vorn-Processor Count",
// ...). Each program adds only to its own files; both read both.
//
// Reading never writes. Adding is a read-modify-write under an exclusive flock of the file,
// written to a temporary file, synced and renamed over it, so a reader sees the old or the new
// record, never half of one, and two writers never lose each other's counts. A file that is
// not a complete record of a known version reads as empty; before it is replaced it is kept
// aside (PrintCountFile.h) and the replacement is reported.
//
// Version 9905 (written now) is version 9904 with the same words at the same offsets, followed
// by a total of kind 10 of its own (in 9904 it shared the word of package 25) and the words of
// package numbers from 32 on, as many as are used. 9904 files are read as they are and are
// converted, after a backup, by the first count their program adds.

#include "platform/streams/RecordLayout.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"

#include <filesystem>
#include <optional>
#include <vector>

inline constexpr UInt32 kPrintCountVersion = 9905;
inline constexpr UInt32 kPrintCountVersion9904 = 9904;
inline constexpr UInt32 kPrintCountVersion9903 = 9903;
inline constexpr int kPrintCountPrinterTypes = 100;
inline constexpr int kPrintCountCanvasSlots = 41;
inline constexpr int kPrintCountPackageWords = 32; // package numbers 0 to 31 in the fixed words

// Kinds of count.
enum : SInt16 {
    kCountSystemPrint = 1,    // pages through the operating system's print dialog
    kCountBurnedDisc = 2,     // discs burned
    kCountPrintToFile = 3,    // pages written to files
    kCountSpoolerOutput = 4,  // every other page the spooler outputs
    kCountOrderToFile = 5,    // order copies of the print-to-file handler
    kCountHandlerToFile = 6,  // pages written by a print handler's print to file
    kCountDiscOutput = 7,     // pages prepared for disc output
    kCountPicturesTaken = 8,  // pictures taken in
    kCountPackagePrinted = 9, // packages printed; the printer type argument is the package number
    kCountChromaKeyOrder = 10 // orders of the chroma-key order window
};

// The fixed words, at the offsets both versions share (16,564 bytes).
struct tPrintQuantityWords {
    UInt32 version = 0;
    UInt32 totalKind3 = 0;
    UInt32 totalKind2 = 0;
    UInt32 totalKind1 = 0;
    UInt32 totalKind4 = 0;
    UInt32 totalKind5 = 0;
    UInt32 totalKind6 = 0;
    UInt32 totalKind7 = 0;
    UInt32 perPrinterCanvas[kPrintCountPrinterTypes][kPrintCountCanvasSlots] = {};
    UInt32 totalKind8 = 0;
    UInt32 packageWords[kPrintCountPackageWords] = {};
};

template <> struct RecordDefinition<tPrintQuantityWords> {
    using R = tPrintQuantityWords;
    using Layout = RecordLayout<R, 16564, Field<0, &R::version>, Field<4, &R::totalKind3>, Field<8, &R::totalKind2>,
                                Field<12, &R::totalKind1>, Field<16, &R::totalKind4>, Field<20, &R::totalKind5>,
                                Field<24, &R::totalKind6>, Field<28, &R::totalKind7>, Field<32, &R::perPrinterCanvas>,
                                Field<16432, &R::totalKind8>, Field<16436, &R::packageWords>>;
};

inline constexpr size_t kPrintCountWordsSize = kStoredSize<tPrintQuantityWords>; // 16,564
// The 9905 file: the fixed words, the kind-10 total, the number of further package words.
inline constexpr size_t kPrintCountHeadSize = kPrintCountWordsSize + 8;

// One count record in memory. A cleared record is all zeros.
struct tPrintQuantityInfo {
    tPrintQuantityWords words;
    UInt32 totalKind10 = 0;
    // Package numbers 32, 33, ... in order.
    std::vector<UInt32> morePackages;
};

// The same counts (the version word is not compared).
bool operator==(const tPrintQuantityInfo& a, const tPrintQuantityInfo& b);

// The total of kind 1 to 8 or 10; 0 for any other kind (kind 9 has only its package words).
UInt32 getKindTotal(const tPrintQuantityInfo& record, SInt16 kind);
// The count of a package number (0 and above); 0 for one never counted.
UInt32 getPackageCount(const tPrintQuantityInfo& record, long packageNumber);
// The count of a printer type (0 to 99) and canvas slot (0 to 40); 0 outside.
UInt32 getPrinterCanvasCount(const tPrintQuantityInfo& record, SInt16 printerType, SInt16 canvasSlot);

// Adds the quantity to the record as a count of the kind: to the kind's total (kind 9: to the
// word of the package number passed as printer type), and, for printer types 1 to 99 and
// canvas slots 1 to 40, to that word as well, whatever the kind. A word stops at 0xFFFFFFFF
// rather than wrapping round; a quantity below 1 adds nothing.
void addQuantityToRecord(tPrintQuantityInfo& record, long quantity, SInt16 kind, SInt16 printerType, SInt16 canvasSlot);
// Sums two records word by word (the count windows' rows of both programs and date ranges).
void addRecordToRecord(tPrintQuantityInfo& sum, const tPrintQuantityInfo& record);

// Which program's files the running program adds to.
enum class tCountingProgram { photoStation, spooler };
// The spooler's start sets its side; the photo station's is the default. Returns the one before.
tCountingProgram setCountingProgram(tCountingProgram program);
tCountingProgram countingProgram();

// "Vorn-X Count" or "Vorn-Processor Count".
const char* printCountBaseName(bool spooler);
// The file's name: the base name, followed by the date text for a day file.
std::string printCountFileName(bool spooler, const char* dateText);

// The folder of the count files: the spool folder of the settings, or the folder installed by
// setPrintCountFolder (tests). Nothing when it does not exist or is not an absolute path.
std::optional<std::filesystem::path> printCountFolder();
// Installs a folder in place of the spool folder; an empty path goes back to the spool folder.
// Returns the folder installed before.
std::filesystem::path setPrintCountFolder(const std::filesystem::path& folder);

// Removes from the count folder the hidden temporaries of count updates whose process has ended
// (a program killed while writing a count file); each program does it at its start.
size_t removeInterruptedCountUpdates();

// Today's date as the day files name it, MM-DD-YYYY in local time.
Str255 printCountDateText();

// The path of one count file (spooler flag, day flag: today), or nothing without a folder.
std::optional<std::filesystem::path> getPrintCountFile(bool spooler, bool day);
std::optional<std::filesystem::path> getPrintCountFileForSpecificDay(ConstStr255Param dateText, bool spooler);

// Reads one file into the record (cleared first). 0 also for a missing or empty file and for
// files read as empty (9903, the other byte order, short or damaged); -99 for a file of an
// unknown version, reported once per file; -1 without a count folder, -2 for a null record.
// Never writes.
short getPrintCount(tPrintQuantityInfo* record, bool spooler, bool day);
short getPrintCountForSpecificDay(tPrintQuantityInfo* record, ConstStr255Param dateText, bool spooler);

// Replaces one file's record (the reset of the count window writes a cleared one); 0 on success.
short setPrintCount(const tPrintQuantityInfo* record, bool spooler, bool day);

// Adds to the running program's cumulative file, then to its file of today. 0 when both were
// written, else the first failure's code (each file is tried).
short addToPrintCount(short quantity, short kind, short printerType, short canvasSlot);
// Adds to one file: the spooler's or the photo station's, the day's or the cumulative one.
short addToPrintCount(short quantity, short kind, short printerType, short canvasSlot, short spooler, short day);

// computeSwappedLong: the low 16 bits of the byte-reversed 32-bit value (a version number
// written in the other byte order).
SInt16 computeSwappedLong(long value);

/*
 * Does the arithmetic on count records and finds, reads and updates the files that hold them. A
 * count enters through addToPrintCount, which picks the file by program and day and gives
 * updatePrintCountFile a change that runs addQuantityToRecord on the stored record. Reads pass
 * through readCounts, which turns each outcome into the short code the caller gets. The running
 * program, the replacement folder and the set of files already reported are shared by the whole
 * process, the first as an atomic and the others under a mutex each.
 */
#include "printing/counts/PrintCounts.h"

#include "platform/toolbox/ResultCodes.h"
#include "preferences/printers/SpoolFolderTree.h"
#include "printing/counts/PrintCountFile.h"
#include "utilities/files/StrayTemporaries.h"
#include "utilities/naming/FileNameComponents.h"
#include "utilities/text/DateTimeTexts.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <mutex>
#include <set>

namespace {

std::atomic<tCountingProgram> gProgram{tCountingProgram::photoStation};
std::mutex gFolderMutex;
std::filesystem::path gFolderOverride;
std::mutex gReportedMutex;
// Files of an unknown version already reported by this process; guarded by gReportedMutex.
std::set<std::filesystem::path> gReportedUnknown;

// Adds in 64 bits and then clamps: 0xFFFFFFF0 + 0x20 is 0x100000010, which is stored as
// 0xFFFFFFFF. The quantity must not be negative, as the conversion to unsigned would make it huge.
void addSaturating(UInt32& word, long quantity) {
    const unsigned long long sum = (unsigned long long)word + (unsigned long long)quantity;
    word = UInt32(std::min<unsigned long long>(sum, std::numeric_limits<UInt32>::max()));
}

// Kinds are matched by name because the words are not stored in the order of their kinds, and kind
// 10 lies outside the fixed words. Kind 9 gives null, since its counts are kept per package.
UInt32* kindTotalWord(tPrintQuantityInfo& record, SInt16 kind) {
    tPrintQuantityWords& w = record.words;
    switch (kind) {
    case kCountSystemPrint:
        return &w.totalKind1;
    case kCountBurnedDisc:
        return &w.totalKind2;
    case kCountPrintToFile:
        return &w.totalKind3;
    case kCountSpoolerOutput:
        return &w.totalKind4;
    case kCountOrderToFile:
        return &w.totalKind5;
    case kCountHandlerToFile:
        return &w.totalKind6;
    case kCountDiscOutput:
        return &w.totalKind7;
    case kCountPicturesTaken:
        return &w.totalKind8;
    case kCountChromaKeyOrder:
        return &record.totalKind10;
    default:
        return nullptr;
    }
}

// Grows the record when needed: package 35 has index 3, so an empty morePackages becomes four
// words, with zeros for 32 to 34. The pointer is valid only until the next growth, so use it at
// once. For reading use getPackageCount, which leaves the size alone.
UInt32* packageWord(tPrintQuantityInfo& record, long packageNumber) {
    if (packageNumber < 0)
        return nullptr;
    if (packageNumber < kPrintCountPackageWords)
        return &record.words.packageWords[packageNumber];
    const size_t index = size_t(packageNumber - kPrintCountPackageWords);
    if (record.morePackages.size() <= index)
        record.morePackages.resize(index + 1, 0);
    return &record.morePackages[index];
}

// Type 0 and slot 0 are not counted, although the table has room for them. The bounds also keep
// the index in addQuantityToRecord inside the table.
bool isCountedSlot(SInt16 printerType, SInt16 canvasSlot) {
    return printerType >= 1 && printerType < kPrintCountPrinterTypes && canvasSlot >= 1 &&
           canvasSlot < kPrintCountCanvasSlots;
}

std::optional<std::filesystem::path> countFilePath(bool spooler, ConstStr255Param dateText) {
    const std::optional<std::filesystem::path> folder = printCountFolder();
    if (!folder)
        return std::nullopt;
    // The date arrives as a Pascal string. It is held in a local so that the C string passed on
    // the next line stays valid.
    const std::string date = dateText ? Str255::fromPascal(dateText).toUtf8() : std::string();
    const std::string name = printCountFileName(spooler, dateText ? date.c_str() : nullptr);
    if (!isSafeFileNameComponent(name))
        return std::nullopt;
    return *folder / name;
}

// A null record is reported before a missing path, so -2 wins over -1. The record is cleared first
// and filled only on success, so after any error it reads as zeros.
short readCounts(const std::optional<std::filesystem::path>& file, tPrintQuantityInfo* record) {
    if (!record)
        return -2;
    *record = tPrintQuantityInfo{};
    if (!file)
        return -1;
    tDecodedPrintCount decoded;
    if (!readPrintCountFile(*file, &decoded))
        return ioErr;
    if (decoded.state == tCountFileState::unknownVersion) {
        bool first;
        {
            // The lock covers only the insert, whose result tells whether this path is new; the
            // message is issued after it is released.
            std::lock_guard lock(gReportedMutex);
            first = gReportedUnknown.insert(*file).second;
        }
        if (first)
            reportPrintCountProblem("The count file " + file->string() + " is of an unknown version (" +
                                    std::to_string(decoded.version) + ") and reads as zeros.");
        return -99;
    }
    *record = std::move(decoded.record);
    return noErr;
}

} // namespace

// The version words are zeroed in copies, because a new record holds 0 there and a decoded one
// 9905 even when their counts agree.
bool operator==(const tPrintQuantityInfo& a, const tPrintQuantityInfo& b) {
    tPrintQuantityWords first = a.words;
    tPrintQuantityWords second = b.words;
    first.version = second.version = 0;
    return recordBytes(first, ByteOrder::little) == recordBytes(second, ByteOrder::little) &&
           a.totalKind10 == b.totalKind10 && a.morePackages == b.morePackages;
}

UInt32 getKindTotal(const tPrintQuantityInfo& record, SInt16 kind) {
    // The const_cast only lets kindTotalWord be shared; that function changes nothing and the word
    // is just read here.
    UInt32* word = kindTotalWord(const_cast<tPrintQuantityInfo&>(record), kind);
    return word ? *word : 0;
}

UInt32 getPackageCount(const tPrintQuantityInfo& record, long packageNumber) {
    if (packageNumber < 0)
        return 0;
    if (packageNumber < kPrintCountPackageWords)
        return record.words.packageWords[packageNumber];
    const size_t index = size_t(packageNumber - kPrintCountPackageWords);
    return index < record.morePackages.size() ? record.morePackages[index] : 0;
}

// Accepts type 0 and slot 0, unlike isCountedSlot, since it only has to stay within the table.
UInt32 getPrinterCanvasCount(const tPrintQuantityInfo& record, SInt16 printerType, SInt16 canvasSlot) {
    if (printerType < 0 || printerType >= kPrintCountPrinterTypes || canvasSlot < 0 ||
        canvasSlot >= kPrintCountCanvasSlots)
        return 0;
    return record.words.perPrinterCanvas[printerType][canvasSlot];
}

// One call can change two words. Quantity 2 of kind 9 with printer type 40 and slot 3 adds 2 to
// package 40, at morePackages[8], and 2 to perPrinterCanvas[40][3]. With kind 1 and printer type
// 100 only the kind's total grows.
void addQuantityToRecord(tPrintQuantityInfo& record, long quantity, SInt16 kind, SInt16 printerType,
                         SInt16 canvasSlot) {
    if (quantity < 1)
        return;
    if (kind == kCountPackagePrinted) {
        if (UInt32* word = packageWord(record, printerType))
            addSaturating(*word, quantity);
    } else if (UInt32* word = kindTotalWord(record, kind)) {
        addSaturating(*word, quantity);
    }
    if (isCountedSlot(printerType, canvasSlot))
        addSaturating(record.words.perPrinterCanvas[printerType][canvasSlot], quantity);
}

void addRecordToRecord(tPrintQuantityInfo& sum, const tPrintQuantityInfo& record) {
    // Kind 9 has no total, so kindTotalWord gives null and it is skipped; its counts are added by
    // the package loop below.
    for (SInt16 kind = 1; kind <= 10; ++kind)
        if (UInt32* word = kindTotalWord(sum, kind))
            addSaturating(*word, getKindTotal(record, kind));
    for (int t = 0; t < kPrintCountPrinterTypes; ++t)
        for (int c = 0; c < kPrintCountCanvasSlots; ++c)
            addSaturating(sum.words.perPrinterCanvas[t][c], record.words.perPrinterCanvas[t][c]);
    const long packages = kPrintCountPackageWords + long(record.morePackages.size());
    // Zero counts are skipped, so `sum` grows no further than the highest package with a count.
    // The number is never negative here, so packageWord does not return null.
    for (long n = 0; n < packages; ++n)
        if (const UInt32 count = getPackageCount(record, n))
            addSaturating(*packageWord(sum, n), count);
}

tCountingProgram setCountingProgram(tCountingProgram program) { return gProgram.exchange(program); }
tCountingProgram countingProgram() { return gProgram.load(); }

const char* printCountBaseName(bool spooler) { return spooler ? "Vorn-Processor Count" : "Vorn-X Count"; }

std::string printCountFileName(bool spooler, const char* dateText) {
    std::string name = printCountBaseName(spooler);
    if (dateText)
        name += dateText;
    return name;
}

// An installed folder that is not a directory gives nothing rather than falling back to the spool
// folder, so counts meant for it cannot land among the real ones. The path is copied under the
// mutex, and the spool folder is looked up after it is released.
std::optional<std::filesystem::path> printCountFolder() {
    std::optional<std::filesystem::path> folder;
    {
        std::lock_guard lock(gFolderMutex);
        if (!gFolderOverride.empty()) {
            // With an error_code the check returns false on failure instead of throwing.
            std::error_code error;
            if (!std::filesystem::is_directory(gFolderOverride, error))
                return std::nullopt;
            folder = gFolderOverride;
        }
    }
    if (!folder)
        folder = spoolFolderPath();
    // Never a relative folder: the counts would land wherever the program was started.
    if (folder && !folder->is_absolute())
        return std::nullopt;
    return folder;
}

std::filesystem::path setPrintCountFolder(const std::filesystem::path& folder) {
    std::lock_guard lock(gFolderMutex);
    std::filesystem::path before = gFolderOverride;
    gFolderOverride = folder;
    return before;
}

size_t removeInterruptedCountUpdates() {
    const std::optional<std::filesystem::path> folder = printCountFolder();
    return folder ? removeOwnedStrayTemporaries(*folder) : 0;
}

Str255 printCountDateText() { return getCurrentDateString(kDateMonthDayYear); }

// The date is taken anew at each call, so a program that runs past midnight moves on to the next
// day's file. The temporary date string lives until the call has returned.
std::optional<std::filesystem::path> getPrintCountFile(bool spooler, bool day) {
    return day ? countFilePath(spooler, printCountDateText().bytes) : countFilePath(spooler, nullptr);
}

std::optional<std::filesystem::path> getPrintCountFileForSpecificDay(ConstStr255Param dateText, bool spooler) {
    // An empty date would leave the bare base name, which is the cumulative file, so it is
    // refused.
    if (!dateText || dateText[0] == 0)
        return std::nullopt;
    return countFilePath(spooler, dateText);
}

short getPrintCount(tPrintQuantityInfo* record, bool spooler, bool day) {
    return readCounts(getPrintCountFile(spooler, day), record);
}

// A null or empty date yields no path and so returns -1, the same code as a missing folder.
short getPrintCountForSpecificDay(tPrintQuantityInfo* record, ConstStr255Param dateText, bool spooler) {
    return readCounts(getPrintCountFileForSpecificDay(dateText, spooler), record);
}

short setPrintCount(const tPrintQuantityInfo* record, bool spooler, bool day) {
    if (!record)
        return -2;
    const std::optional<std::filesystem::path> file = getPrintCountFile(spooler, day);
    if (!file)
        return -1;
    // The stored counts are overwritten whole, but the file still passes through the lock and, if
    // it is old or damaged, the backup. The pointer is used only during this call.
    return updatePrintCountFile(*file, [record](tPrintQuantityInfo& stored) { stored = *record; });
}

short addToPrintCount(short quantity, short kind, short printerType, short canvasSlot, short spooler, short day) {
    const std::optional<std::filesystem::path> file = getPrintCountFile(spooler != 0, day != 0);
    if (!file) {
        reportPrintCountProblem("No spool folder for the print counts: a count of " + std::to_string(quantity) +
                                " (kind " + std::to_string(kind) + ") is lost.");
        return -1;
    }
    // The change runs on the record as decoded under the lock, so counts that other writers added
    // in the meantime are kept. Capturing by reference is sound because the change runs before
    // updatePrintCountFile returns.
    const OSErr result = updatePrintCountFile(*file, [&](tPrintQuantityInfo& record) {
        addQuantityToRecord(record, quantity, kind, printerType, canvasSlot);
    });
    if (result != noErr)
        reportPrintCountProblem("The count file " + file->string() + " could not be written (error " +
                                std::to_string(result) + ").");
    return result;
}

// The two files are updated one after the other under separate locks, so a reader may briefly see
// the cumulative count without today's. If both fail, the cumulative file's code is returned.
short addToPrintCount(short quantity, short kind, short printerType, short canvasSlot) {
    const short spooler = countingProgram() == tCountingProgram::spooler ? 1 : 0;
    const short cumulative = addToPrintCount(quantity, kind, printerType, canvasSlot, spooler, 0);
    const short today = addToPrintCount(quantity, kind, printerType, canvasSlot, spooler, 1);
    return cumulative != noErr ? cumulative : today;
}

// The value 0xB1260000 reverses to 0x000026B1, and its low 16 bits give 9905. The conversion to
// UInt32 first drops the upper half of a 64-bit long.
SInt16 computeSwappedLong(long value) {
    const UInt32 v = UInt32(value);
    const UInt32 r = (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
    return SInt16(r & 0xFFFF);
}

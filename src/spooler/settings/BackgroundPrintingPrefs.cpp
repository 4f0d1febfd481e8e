/*
 * Moves global settings records between memory and resources of the current resource file. Both
 * directions pass through byte vectors in the records' stored layout: saving serialises a record
 * and hands over its bytes, reading lays the resource over the present bytes and parses the result
 * back. The class holds no state of its own, so ReadPrefs and the factory reset change the shared
 * records in place.
 */
#include "spooler/settings/BackgroundPrintingPrefs.h"

#include "preferences/printers/PrintToFileSettings.h"
#include "preferences/printers/SpoolFolderSettings.h"
#include "settings/OlderSettingsRecords.h"
#include "settings/OlderSettingsResources.h"
#include "spooler/settings/PrintToCDPrefs.h"
#include "spooler/settings/PrintToFileSetPrefs.h"
#include "spooler/settings/ProcessedJobsPrefs.h"
#include "spooler/settings/SpoolerSettingsStore.h"

#include <span>
#include <vector>

namespace {

// One constant serves both directions; changing it would misread the numbers in files already
// written.
constexpr ByteOrder kAsInMemory = ByteOrder::little;
constexpr size_t kSetBytes = kStoredSize<tSpecialPrintToFilePref>;

template <DefinedRecord R> void saveRecord(const R& record, SInt16 id, const char* name) {
    const std::vector<unsigned char> bytes = recordBytes(record, kAsInMemory);
    SaveStruct(bytes.data(), id, name, long(bytes.size()), kPrefResType);
}

// The resource over the record's present bytes, so that a short resource keeps the rest.
template <DefinedRecord R> void readRecordResource(R& record, SInt16 id) {
    // The buffer starts as the record's own bytes: a 300-byte resource read over a 350-byte record
    // leaves bytes 300 to 349 as they were. The record is parsed back only after a completed read,
    // so a failed one does not touch it.
    std::vector<unsigned char> bytes = recordBytes(record, kAsInMemory);
    if (ReadStruct(bytes.data(), long(bytes.size()), kPrefResType, id) == kReadStructDone)
        readRecord(record, bytes, kAsInMemory);
}

std::span<tSpecialPrintToFilePref> allSets() {
    return {getMyPrintToFileSetPrefsAll(), size_t(kSpoolerPrintToFileSetCount)};
}

// The four sets one after the other, as the older spooler held its block of them.
std::vector<unsigned char> allSetsBytes() {
    std::vector<unsigned char> sets;
    for (const tSpecialPrintToFilePref& set : allSets()) {
        const std::vector<unsigned char> bytes = recordBytes(set, kAsInMemory);
        sets.insert(sets.end(), bytes.begin(), bytes.end());
    }
    return sets;
}

} // namespace

void TBackgroundPrintingPrefs::IBackgroundPrintingPrefs() { mySetAllDefaults(); }

void TBackgroundPrintingPrefs::WritePrefs() {
    validatePrintServerPrefs(getMyPrintServerPrefs());
    saveRecord(*getMyPrintServerPrefs(), kPrintServerPrefsResID, "Printserver Prefs");
    saveRecord(*getMyPrintToFilePrefs(), kPrintToFilePrefsResID, "PrintToFile Prefs");
    saveRecord(*getMyProcessedJobsPrefs(), kProcessedJobPrefsResID, "Processed Job Prefs");
    // The sets share one resource, so their order in the block is part of the file format.
    const std::vector<unsigned char> sets = allSetsBytes();
    SaveStruct(sets.data(), kPrintToFileSetPrefsResID, "printofile set Prefs", long(sets.size()), kPrefResType);
    saveRecord(*getMyPrintToCDSetPrefs(), kPrintToCDSetPrefsResID, "printocd set Prefs");
}

void TBackgroundPrintingPrefs::ReadPrefs() {
    // Must precede allSetsBytes below, so that the part a short or missing resource does not cover
    // holds factory values.
    setAllPrintToFileSetPrefsToFactoryDefault();
    readRecordResource(*getMyPrintServerPrefs(), kPrintServerPrefsResID);
    validatePrintServerPrefs(getMyPrintServerPrefs());
    readRecordResource(*getMyPrintToFilePrefs(), kPrintToFilePrefsResID);
    readRecordResource(*getMyProcessedJobsPrefs(), kProcessedJobPrefsResID);

    std::vector<unsigned char> sets = allSetsBytes();
    if (ReadStruct(sets.data(), long(sets.size()), kPrefResType, kPrintToFileSetPrefsResID) == kReadStructDone) {
        size_t offset = 0;
        for (tSpecialPrintToFilePref& set : allSets()) {
            // Set 3, for example, starts at 2 * kSetBytes. This relies on each set serialising to
            // exactly kSetBytes.
            readRecord(set, std::span<const unsigned char>(sets).subspan(offset, kSetBytes), kAsInMemory);
            offset += kSetBytes;
        }
    }
    readRecordResource(*getMyPrintToCDSetPrefs(), kPrintToCDSetPrefsResID);
}

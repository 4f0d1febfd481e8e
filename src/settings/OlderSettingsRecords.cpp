/*
 * Holds the table of records that make up the older settings file, with the readers and writers
 * for the media blocks, the general settings and the password record. TVorn1000Preferences walks
 * the table through olderPrefRecords, and registerOlderPrefRecord adds or replaces records by
 * resource id. The general settings need an extra step: their printer flags are stored with
 * neighbouring bytes exchanged, and a marker in the record tells the reader so. Two lookups turn a
 * printer type into its canvas and media resource ids.
 */
#include "settings/OlderSettingsRecords.h"

#include "settings/CanvasModel.h"
#include "settings/MediaRecords.h"
#include "settings/MediaSettingsStream.h"
#include "settings/OlderSettingsResources.h"
#include "settings/PrinterTypes.h"
#include "settings/SettingsPassword.h"

#include <algorithm>
#include <cstring>
#include <utility>

SInt16 gSonyLamination = 0;

UInt8 gPasswordFlag = 0;

namespace {

// Offsets into the stored bytes, not into the structure in memory; they have to follow any change
// to the stored layout of tGeneralSettings.
constexpr size_t kFlagsOffset = 10;
constexpr size_t kProvenanceOffset = 226;

// Exchanges bytes 10 and 11, then 12 and 13, and so on. A second pass restores the order, so the
// reader and the writer share this function. With an odd count the last flag would stay in place.
void swapFlagPairs(std::vector<unsigned char>& stored) {
    for (size_t i = kFlagsOffset; i + 1 < kFlagsOffset + kUsePrinterFlagCount; i += 2)
        std::swap(stored[i], stored[i + 1]);
}

// Each row serves twice: it becomes a record of the table and answers
// getMediaPrefResIDFromPrinterType. A new row also needs a case in getMediaPrefsOfPrinter, or its
// record would neither write nor read anything.
struct tMediaPrefEntry {
    SInt16 printerType;
    SInt16 id;
    const char* name;
};

// The media blocks of the tDefaultMediaTypePref form. 5104 to 5106 continue the row of media
// ids after 5103; no other record of the file lies between 5103 and 5201.
constexpr tMediaPrefEntry kMediaPrefEntries[] = {
    {21, 5053, "UPDR100 Prefs"},          {9, 5068, "UPDR150 Prefs"},           {11, 5069, "Mitsubishi 9000 Prefs"},
    {31, 5077, "Mitsubishi 9550 Prefs"},  {32, 5076, "Mitsubishi 3020 Prefs"},  {36, 5091, "Mitsubishi 3020DAU Prefs"},
    {30, 5079, "Noritsu Media Prefs"},    {15, 5070, "CHC-S1245 Prefs"},        {40, 5099, "CHC-S2145 Prefs"},
    {16, 5071, "CHC-S9045 Prefs"},        {24, 5056, "Kodak 6800 Media Prefs"}, {29, 5061, "Kodak 8500 Media Prefs"},
    {33, 5086, "Kodak 9810 Media Prefs"}, {37, 5093, "UP-CX1 Prefs"},           {39, 5096, "UP-CR10L Prefs"},
    {38, 5098, "Olmec OP800 Prefs"},      {41, 5103, "UP-GR700 Prefs"},         {42, 5104, "UP-DR200 Prefs"},
    {43, 5105, "Mitsubishi 9800 Prefs"},  {44, 5106, "Mitsubishi 3800 Prefs"},
};

// The other forms: 4 floppy output, 22 CD output, 23 generic Mitsubishi, 25 to 28 print-to-file.
constexpr std::pair<SInt16, SInt16> kOtherMediaIds[] = {{4, 5066},  {22, 5049}, {23, 5054}, {25, 5057},
                                                        {26, 5058}, {27, 5059}, {28, 5060}};

// The two functions capture the type, id and name by value and look the block up at each call, so
// the record does not depend on the row it was made from.
tOlderPrefRecord mediaRecord(const tMediaPrefEntry& entry) {
    const SInt16 type = entry.printerType;
    const SInt16 id = entry.id;
    const std::string name = entry.name;
    return {id, name,
            [type, id, name] {
                if (const tDefaultMediaTypePref* block = getMediaPrefsOfPrinter(type))
                    SaveStoredRecord(*block, id, name, kPrefResType);
            },
            // Repaired like the other records, so that a stored out-of-range word never
            // chooses a media the printer lacks.
            [type, id](SInt16) {
                // The stored form is read straight over the live block, so values behind a short
                // resource stay. The repair runs even if nothing was read.
                if (tDefaultMediaTypePref* block = getMediaPrefsOfPrinter(type)) {
                    ReadStoredRecord(*block, kPrefResType, id);
                    validateMediaPrefs(type, block);
                }
            }};
}

// Both functions are empty. It gives the link pointer a target from the start, so its users test
// the function they need and not the pointer.
const tGeneralSettingsBackupLink kNoBackupLink{nullptr, nullptr};

void writeGeneralSettings() {
    tGeneralSettings record;
    record.printerType = getMyPrinterType();
    record.canvasItem = gCanvasSize;
    record.lamination = gSonyLamination;
    std::copy(std::begin(gUsePrinter), std::end(gUsePrinter), record.usePrinter);
    // The flags are fetched at the moment of writing. Without a link the record's own initial
    // backup flags are stored.
    if (const tGeneralSettingsBackupLink& link = *gGeneralSettingsBackupLink.get(); link.flagsToWrite) {
        const tGeneralSettingsBackupFlags flags = link.flagsToWrite();
        std::copy(flags.begin(), flags.end(), record.backupFlags);
    }
    const std::vector<unsigned char> bytes = generalSettingsBytes(record);
    SaveStruct(bytes.data(), kGeneralSettingsResID, "General Settings", long(bytes.size()), kPrefResType);
}

// A missing or unfit record leaves the current settings: taking the zeroed record would switch
// every printer off.
void readGeneralSettings(SInt16 fileVersion) {
    std::vector<unsigned char> stored(kStoredSize<tGeneralSettings>, 0);
    if (ReadStruct2(stored.data(), long(stored.size()), kPrefResType, kGeneralSettingsResID) != kReadStructDone)
        return;
    tGeneralSettings record;
    readGeneralSettingsBytes(record, stored, generalSettingsFlagsArePairSwapped(stored, fileVersion));
    // An unknown type number is dropped by itself: the current printer stays, and the rest of the
    // record is still taken.
    if (isPrinterTypeNumber(record.printerType))
        setMyPrinterType(record.printerType);
    gCanvasSize = record.canvasItem;
    setCurrentCanvasNumber(record.canvasItem);
    gSonyLamination = record.lamination;
    std::copy(std::begin(record.usePrinter), std::end(record.usePrinter), gUsePrinter);
    // Handed over last, when the printer type, canvas and printer flags of the same record are
    // already in place.
    if (const tGeneralSettingsBackupLink& link = *gGeneralSettingsBackupLink.get(); link.takeFlagsRead) {
        tGeneralSettingsBackupFlags flags;
        std::copy(std::begin(record.backupFlags), std::end(record.backupFlags), flags.begin());
        link.takeFlagsRead(flags);
    }
}

void writePasswordRecord() {
    tPasswordPrefRecord record;
    record.flag = gPasswordFlag;
    LGetPassword(record.password.bytes);
    // Only an empty text ever reaches the file, whatever the password layer answers.
    record.password.assign("");
    SaveStoredRecord(record, kPasswordPrefResID, "Password Prefs", kPrefResType);
}

void readPasswordRecord(SInt16) {
    tPasswordPrefRecord record;
    // Preset with the current flag, which stays if the stored record is too short to hold one.
    record.flag = gPasswordFlag;
    if (ReadStoredRecord(record, kPrefResType, kPasswordPrefResID) != kReadStructDone)
        return;
    gPasswordFlag = record.flag;
    // The first byte is the length of the Pascal string, so an empty stored text leaves the
    // current password alone.
    if (record.password.bytes[0] != 0)
        LSetPassword(record.password.bytes);
    std::memset(record.password.bytes, 0, sizeof record.password.bytes);
}

std::vector<tOlderPrefRecord> makeSubsystemRecords() {
    std::vector<tOlderPrefRecord> records;
    for (const tMediaPrefEntry& entry : kMediaPrefEntries)
        records.push_back(mediaRecord(entry));
    records.push_back({kGeneralSettingsResID, "General Settings", writeGeneralSettings, readGeneralSettings});
    // The password record closes the built-in part of the table. ReadPrefs reads the canvases
    // right after it, so by then the media blocks and the general settings have been read.
    records.push_back({kPasswordPrefResID, "Password Prefs", writePasswordRecord, readPasswordRecord});
    return records;
}

// Built at the first call, so a registration made while static objects are still being set up
// already finds the built-in records.
std::vector<tOlderPrefRecord>& recordTable() {
    static std::vector<tOlderPrefRecord> table = makeSubsystemRecords();
    return table;
}

} // namespace

void readGeneralSettingsBytes(tGeneralSettings& record, const std::vector<unsigned char>& stored, bool pairSwapped) {
    if (stored.size() < kStoredSize<tGeneralSettings>)
        Failure(paramErr, 0);
    // Works on a copy cut to the record's stored size: the caller's bytes stay as they are, and
    // anything behind the record is ignored.
    std::vector<unsigned char> bytes(stored.begin(), stored.begin() + long(kStoredSize<tGeneralSettings>));
    if (pairSwapped)
        swapFlagPairs(bytes);
    readRecord(record, bytes, ByteOrder::big);
}

std::vector<unsigned char> generalSettingsBytes(const tGeneralSettings& record) {
    // The marker goes into a copy, so the caller's record keeps its own provenance. Marker and
    // exchange belong together: bytes with one but not the other would be read with the wrong
    // printers switched on.
    tGeneralSettings marked = record;
    std::copy(std::begin(kPairSwappedFlagsMarker), std::end(kPairSwappedFlagsMarker), marked.provenance);
    std::vector<unsigned char> bytes = recordBytes(marked, ByteOrder::big);
    swapFlagPairs(bytes);
    return bytes;
}

bool generalSettingsFlagsArePairSwapped(const std::vector<unsigned char>& stored, SInt16 fileVersion) {
    if (stored.size() < kStoredSize<tGeneralSettings>)
        Failure(paramErr, 0);
    // The marker settles the question alone, since generalSettingsBytes writes it with every
    // exchanged record. The tests below serve records without it.
    if (std::equal(std::begin(kPairSwappedFlagsMarker), std::end(kPairSwappedFlagsMarker),
                   stored.begin() + long(kProvenanceOffset)))
        return true;
    // Type 45 never existed, so its flag is 0 in natural order; swapped, it holds type 44's.
    const unsigned char at44 = stored[kFlagsOffset + 44];
    const unsigned char at45 = stored[kFlagsOffset + 45];
    // With type 44 switched on, natural order has 1 at byte 54 and 0 at byte 55, which answers
    // false. Exchanged, byte 54 holds 0 and byte 55 holds 1, which answers true.
    if ((at44 == 0) != (at45 == 0))
        return at45 != 0;
    // Equal evidence, for example both bytes 0 because type 44 is off, decides nothing, so the
    // file's version has to.
    return fileVersion >= kCurrentPrefVersion;
}

SInt16 getResSaveNumberFromPrinterType(SInt16 printerType) {
    // Indexed by printer type, 0 to 44. Type 4 has base 3800, so its 40 canvases take the ids 3800
    // to 3839. The bases in use lie at least 100 apart, which keeps these runs from overlapping. A
    // 0, as for type 14, means no canvases in the file.
    static constexpr SInt16 kBases[kPrinterTypeCount] = {
        0,    1000, 1100, 1200, 3800, 1400, 1500, 1600, 1700, 3900, 1900, 4000, 2100, 2200, 0,
        4100, 4200, 2500, 2600, 2700, 2800, 2900, 3000, 3100, 3200, 3300, 3400, 3500, 3600, 3700,
        8000, 4300, 4400, 8100, 8200, 8300, 8400, 8500, 8600, 8700, 8800, 8900, 9000, 9100, 9200};
    if (printerType < 0 || printerType >= kPrinterTypeCount)
        return 0;
    return kBases[printerType];
}

// No type stands in both lists, so their order does not matter: type 44 gives 5106 from the first,
// type 22 gives 5049 from the second.
SInt16 getMediaPrefResIDFromPrinterType(SInt16 printerType) {
    for (const tMediaPrefEntry& entry : kMediaPrefEntries)
        if (entry.printerType == printerType)
            return entry.id;
    for (const auto& [type, id] : kOtherMediaIds)
        if (type == printerType)
            return id;
    return kNoMediaPrefResID;
}

// Set at compile time, so it already points to the empty link when the first static object is
// constructed.
constinit vorn::Installed<const tGeneralSettingsBackupLink*> gGeneralSettingsBackupLink{&kNoBackupLink};

const std::vector<tOlderPrefRecord>& olderPrefRecords() { return recordTable(); }

// Not to be called from a record's own read or write function: adding to the table may move it
// while ReadPrefs or WritePrefs is walking through it.
void registerOlderPrefRecord(tOlderPrefRecord record) {
    std::vector<tOlderPrefRecord>& table = recordTable();
    for (tOlderPrefRecord& existing : table) {
        if (existing.id == record.id) {
            // The replacement takes the old record's place, so the order of reading and writing
            // stays the same.
            existing = std::move(record);
            return;
        }
    }
    table.push_back(std::move(record));
}

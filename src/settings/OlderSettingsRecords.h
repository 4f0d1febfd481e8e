#pragma once
// The records that only the older settings file holds, its resource ids, and the table that
// says which settings record goes to which 'Pref' resource.

#include "platform/streams/RecordLayout.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/Installed.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

inline constexpr OSType kPrefResType = fourCC("Pref");
inline constexpr SInt16 kPrefVersionResID = 999;
inline constexpr SInt16 kGeneralSettingsResID = 5020;
inline constexpr SInt16 kPasswordPrefResID = 5026;
inline constexpr SInt16 kPackageHeaderResID = 7000; // package n: 7000 + n
inline constexpr SInt16 kCurrentPrefVersion = 17;
inline constexpr SInt16 kOldestReadablePrefVersion = 14;
inline constexpr SInt16 kNoMediaPrefResID = -99;

// The version record 999.
struct tPrefStruct {
    Str31 name;
    SInt16 version = 0;
    SInt32 value = 0;
};

template <> struct RecordDefinition<tPrefStruct> {
    using R = tPrefStruct;
    using Layout = RecordLayout<R, 38, Field<0, &R::name>, Field<32, &R::version>, Field<34, &R::value>>;
};

// Written into bytes 226 to 229 of the general settings record, which the older readers never
// look at: the use-printer flags of this file lie byte-swapped in pairs, as a little-endian
// writer's word conversion left them.
inline constexpr UInt8 kPairSwappedFlagsMarker[4] = {'V', 'X', 'l', 'e'};

inline constexpr size_t kGeneralSettingsBackupFlagCount = 6;
using tGeneralSettingsBackupFlags = std::array<SInt16, kGeneralSettingsBackupFlagCount>;

// The general settings record 5020. The flags are bytes, one per printer type; the pair swap of
// the stored form is applied to the stored bytes, never to this record.
struct tGeneralSettings {
    UInt32 word0 = 0;
    SInt16 printerType = 0;
    SInt16 canvasItem = 0;
    SInt16 lamination = 0;
    UInt8 usePrinter[100] = {};
    UInt8 spare110[104] = {};
    SInt16 backupFlags[kGeneralSettingsBackupFlagCount] = {};
    UInt8 provenance[4] = {};
    UInt8 spare230[508] = {};
};

template <> struct RecordDefinition<tGeneralSettings> {
    using R = tGeneralSettings;
    using Layout = RecordLayout<R, 738, Field<0, &R::word0>, Field<4, &R::printerType>, Field<6, &R::canvasItem>,
                                Field<8, &R::lamination>, Field<10, &R::usePrinter>, Field<110, &R::spare110>,
                                Field<214, &R::backupFlags>, Field<226, &R::provenance>, Field<230, &R::spare230>>;
};

// The password record 5026; this program always stores its text empty.
// Its flag byte: whether the settings password is asked (General Options 'enpw'); kept in memory
// for the run and in the older settings file, never in the store.
extern UInt8 gPasswordFlag;
struct tPasswordPrefRecord {
    UInt8 flag = 0; // carried along unchanged
    Str255 password;
    UInt8 spare[30] = {};
};

template <> struct RecordDefinition<tPasswordPrefRecord> {
    using R = tPasswordPrefRecord;
    using Layout = RecordLayout<R, 287, Field<0, &R::flag>, Field<1, &R::password>, Field<257, &R::spare>>;
};

// Stored bytes of the general settings record -> record, and back. `pairSwapped` tells whether
// the flags lie byte-swapped in pairs (fewer than 738 bytes: paramErr).
void readGeneralSettingsBytes(tGeneralSettings& record, const std::vector<unsigned char>& stored, bool pairSwapped);
// Always in the pair-swapped order the old little-endian program reads, with the marker set.
std::vector<unsigned char> generalSettingsBytes(const tGeneralSettings& record);
// Provenance of a stored general settings record (at least 738 bytes): the marker decides;
// without it the flags of type 44 and of the never-used type 45 decide when exactly one of the
// two bytes is set; otherwise a file of the current version came from the little-endian program
// (pair-swapped) and an older one from a big-endian host (natural order).
bool generalSettingsFlagsArePairSwapped(const std::vector<unsigned char>& stored, SInt16 fileVersion);

// The canvas base of a printer type (slot n under base + n - 1), 0 for none. Besides the older
// file's bases, types 42 to 44 get 9000, 9100 and 9200.
SInt16 getResSaveNumberFromPrinterType(SInt16 printerType);
// The media settings id of a printer type, kNoMediaPrefResID for none. Besides the older file's
// ids, types 42 to 44 get 5104 to 5106.
SInt16 getMediaPrefResIDFromPrinterType(SInt16 printerType);

// One settings record of the file: its id and resource name, a writer that stores the live
// record (converted copy) in the current resource file, and a reader that gives the live record
// its factory values, reads it over them, converts and validates it.
struct tOlderPrefRecord {
    SInt16 id = 0;
    std::string name;
    std::function<void()> write;
    std::function<void(SInt16 fileVersion)> read;
};

// The records in reading order: the records of the settings subsystem itself, then those that
// joined with registerOlderPrefRecord.
const std::vector<tOlderPrefRecord>& olderPrefRecords();
// Adds a record (a record with the id of one already there replaces it).
void registerOlderPrefRecord(tOlderPrefRecord record);

// Where the general settings record's backup flags come from when the file is written and go to
// when it is read: the backup window's record (kBackupWindowFlagsLink), which the station
// installs. Without a link the flags are written 0 and not taken.
struct tGeneralSettingsBackupLink {
    tGeneralSettingsBackupFlags (*flagsToWrite)();
    void (*takeFlagsRead)(const tGeneralSettingsBackupFlags& flags);
};
extern vorn::Installed<const tGeneralSettingsBackupLink*> gGeneralSettingsBackupLink;

// The lamination word of the general settings record.
extern SInt16 gSonyLamination;

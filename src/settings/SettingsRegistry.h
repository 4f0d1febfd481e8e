#pragma once
// The registry through which each settings record plugs into the two passes: its key (a row of
// the key table), how its value is made and taken back, its factory setter and its validator.
// Reading is defensive: a value that is too short or too long, of the wrong kind or otherwise
// unreadable is reported once, the record gets its factory values back and the caller goes on.
// Event-thread state, like the records themselves.

#include "platform/defaults/UserDefaults.h"
#include "settings/SettingsKeyTable.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CStream_AC;

struct tSettingsRecord {
    std::string_view key;     // a fixed key or family prefix of the key table
    std::vector<int> numbers; // a family's numbers in pass order; empty: every number of the row
    // The stored value of the number's record.
    std::function<tDefaultsValue(int number)> makeValue;
    // Takes the value into the number's record: empty when taken, else one line saying why not.
    // It may leave the record half read; the registry then gives it its factory values.
    std::function<std::string(const tDefaultsValue& value, int number)> takeValue;
    // Gives the number's record its factory values.
    std::function<void(int number)> setFactory;
    // Repairs the record in place after the read pass read it; optional.
    std::function<void()> validate;
};

// The fields of one record through a little-endian stream, for tSettingsRecord's common case.
using tSettingsFieldWriter = std::function<void(CStream_AC& stream, int number)>;
using tSettingsFieldReader = std::function<void(CStream_AC& stream, int number)>;

// The lengths a stored byte block may have. By default exactly the row's nominal length: the
// value is padded with zeros to it when written, and one shorter than `shortest` or longer than
// `longest` is refused.
struct tStoredValueLengths {
    static constexpr size_t kNominal = size_t(-1);
    size_t shortest = kNominal; // kNominal: the row's nominal length
    size_t longest = 0;         // 0 (or less than the nominal length): the nominal length
    // A value from `shortest` up to the nominal length is padded with zeros before it is read;
    // otherwise it is read as it stands and the reader keeps what it does not reach.
    bool padShortValues = false;
};

// A record kept as one byte block: an array, a value of a length `lengths` refuses, or one that
// ends before its last field (TFailure) is refused.
tSettingsRecord streamedSettingsRecord(std::string_view key, tSettingsFieldWriter write, tSettingsFieldReader read,
                                       std::function<void(int number)> setFactory, tStoredValueLengths lengths = {});

// Adds the record, replacing one registered under the same key. False, with nothing
// registered, for a key that is not in the key table or a record without its three functions.
// Registrations belong to the key table in force; installing another one forgets them.
bool registerSettingsRecord(tSettingsRecord record);
// Forgets every registration.
void clearSettingsRegistry();

// The registration of a key or family prefix; null when there is none.
const tSettingsRecord* registeredSettingsRecord(std::string_view key);
// Every registration in the order of the key table.
std::vector<const tSettingsRecord*> registeredSettingsRecords();

enum class tSettingsKeyStatus {
    registered, // a key of a registered record
    known,      // a key of the key table whose owner has not registered it (here)
    unknown,    // no row of the key table names it
};
tSettingsKeyStatus settingsKeyStatus(std::string_view storedKey);

// The numbers the record's passes visit, in order (one number 0 for a fixed key).
std::vector<int> settingsRecordNumbers(const tSettingsRecord& record);

// Stores the values of the record's numbers (one number: `number`).
void writeSettingsRecord(const tSettingsRecord& record, bool synchronize);
void writeSettingsRecordNumber(const tSettingsRecord& record, int number, bool synchronize);

// The registered record of a key (every number) written, or read back without its repair;
// nothing for a key without one.
void writeRegisteredSettings(std::string_view key, bool synchronize);
void readRegisteredSettings(std::string_view key);

// Takes the stored values of the record's numbers back; an absent key leaves its record as it
// is. False when a value was refused, or the key holds a value of another kind (a text, a
// number): reported naming the key, factory values given.
bool readSettingsRecord(const tSettingsRecord& record);
bool readSettingsRecordNumber(const tSettingsRecord& record, int number);

enum class tSettingsValueResult { taken, refused, notOurs, unknownKey };
// Takes a value met outside the store (an imported file's entry) into the record its key names.
// A refused value or an unknown key is reported once; a known key without registration is left
// to its owner without a report.
tSettingsValueResult takeSettingsValue(std::string_view storedKey, const tDefaultsValue& value);

// Why a stored value cannot be taken as one byte block of `shortest` to `longest` bytes (a
// short one is told against `expected`); empty when it can.
std::string storedBlockProblem(const tDefaultsValue& value, size_t shortest, size_t longest, size_t expected);

// The one line that tells the operator a stored setting was not taken and why.
std::string settingsProblemText(std::string_view storedKey, std::string_view reason);

/*
 * Keeps the registered settings records by key-table rank and moves their values between the
 * records and the user defaults. A record brings the functions that make a value, take one back
 * and set factory values; streamedSettingsRecord builds the first two from a field writer and
 * reader over a little-endian byte buffer. Writing asks the record for a value per number and
 * stores it under that number's key. Reading, and takeSettingsValue for values from outside the
 * store, hand a byte value to take, which answers a refusal with factory values and a message.
 * Registrations count only for the key table in force.
 */
#include "settings/SettingsRegistry.h"

#include "platform/streams/CBufferStream_AC.h"
#include "platform/streams/CLittleEndianFilter_AC.h"
#include "platform/toolbox/Failure.h"
#include "utilities/operator/UserMessages.h"

#include <algorithm>
#include <map>

namespace {

// The table pointer is only compared with the table in force; nothing is read through it.
struct tRegistrations {
    const tSettingsKeyInfo* table = nullptr; // the key table the ranks belong to
    std::map<size_t, tSettingsRecord> records;
};

// By key-table rank, so that iterating gives the passes' order. The ranks mean nothing in another
// key table, so installing one forgets them.
std::map<size_t, tSettingsRecord>& registry() {
    static tRegistrations registrations;
    const tSettingsKeyInfo* table = settingsKeyTable().data();
    // Checked at each access, so the old records go at the first access after a change of table,
    // and pointers to them handed out earlier dangle from then on.
    if (registrations.table != table) {
        registrations.records.clear();
        registrations.table = table;
    }
    return registrations.records;
}

// Dereferences without a test, so the record's key must be in the key table in force;
// registerSettingsRecord turns away a key that is not.
const tSettingsKeyInfo& rowOf(const tSettingsRecord& record) { return *findSettingsKeyRow(record.key); }

void report(std::string_view storedKey, std::string_view reason) {
    DisplayNormalMessage(settingsProblemText(storedKey, reason).c_str());
}

// Takes the value; a refusal is reported and the record gets its factory values back.
bool take(const tSettingsRecord& record, int number, const std::string& storedKey, const tDefaultsValue& value) {
    std::string reason;
    try {
        // Both ways of failing, a returned text and a TFailure thrown by the stream, end up in
        // reason and share the path below. Other exceptions pass on to the caller.
        reason = record.takeValue(value, number);
    } catch (const TFailure& failure) {
        reason = "it ends early or is damaged (error " + std::to_string(failure.GetError()) + ")";
    }
    if (reason.empty())
        return true;
    // The read may have stopped midway: if the value ends in the second of three fields, the first
    // already holds the stored number. The factory values replace that mixture.
    record.setFactory(number);
    report(storedKey, reason);
    return false;
}

} // namespace

tSettingsRecord streamedSettingsRecord(std::string_view key, tSettingsFieldWriter write, tSettingsFieldReader read,
                                       std::function<void(int number)> setFactory, tStoredValueLengths lengths) {
    // An unknown key gives a nominal length of 0 here without complaint; the record is turned down
    // later, when it is registered.
    const tSettingsKeyInfo* row = findSettingsKeyRow(key);
    const size_t nominal = row != nullptr ? row->nominalLength : 0;
    // For a nominal length of 100 the default lengths give 100 for both limits; a shortest of 80
    // and a longest of 120 are used as they stand.
    const size_t shortest = lengths.shortest == tStoredValueLengths::kNominal ? nominal : lengths.shortest;
    const size_t longest = std::max(lengths.longest, nominal);
    const bool pad = lengths.padShortValues;
    tSettingsRecord record;
    record.key = key;
    // Both lambdas capture copies, because they run long after this call has returned.
    record.makeValue = [write, nominal](int number) -> tDefaultsValue {
        CBufferStream_AC buffer(nominal);
        CLittleEndianFilter_AC stream(buffer);
        write(stream, number);
        const auto bytes = buffer.Bytes();
        return tDefaultsData(bytes.begin(), bytes.end());
    };
    record.takeValue = [read, nominal, shortest, longest, pad](const tDefaultsValue& value, int number) -> std::string {
        if (std::string problem = storedBlockProblem(value, shortest, longest, nominal); !problem.empty())
            return problem;
        // Cannot be null here: storedBlockProblem has already refused anything but a byte block.
        const tDefaultsData* data = std::get_if<tDefaultsData>(&value);
        // Declared outside the condition because data may point to it until the read is done.
        tDefaultsData padded;
        if (pad && data->size() < nominal) {
            padded = *data;
            padded.resize(nominal, 0);
            data = &padded;
        }
        CBufferStream_AC buffer(std::span<const unsigned char>(data->data(), data->size()));
        CLittleEndianFilter_AC stream(buffer);
        read(stream, number);
        return {};
    };
    record.setFactory = std::move(setFactory);
    return record;
}

bool registerSettingsRecord(tSettingsRecord record) {
    const tSettingsKeyInfo* row = findSettingsKeyRow(record.key);
    // The passes call these three functions without a test, and an empty std::function throws when
    // called.
    if (row == nullptr || !record.makeValue || !record.takeValue || !record.setFactory)
        return false;
    record.key = row->key; // the table's own text outlives the caller's
    // Registering a key again assigns into the existing map node, so a pointer obtained earlier
    // then shows the new record; adding other keys moves nothing.
    registry().insert_or_assign(settingsKeyRank(*row), std::move(record));
    return true;
}

void clearSettingsRegistry() { registry().clear(); }

const tSettingsRecord* registeredSettingsRecord(std::string_view key) {
    const tSettingsKeyInfo* row = findSettingsKeyRow(key);
    if (row == nullptr)
        return nullptr;
    const auto found = registry().find(settingsKeyRank(*row));
    return found == registry().end() ? nullptr : &found->second;
}

std::vector<const tSettingsRecord*> registeredSettingsRecords() {
    // The pointers lead into the registry and hold until it is cleared or another key table comes
    // into force.
    std::vector<const tSettingsRecord*> records;
    for (const auto& [rank, record] : registry())
        records.push_back(&record);
    return records;
}

tSettingsKeyStatus settingsKeyStatus(std::string_view storedKey) {
    const std::optional<tSettingsKeyMatch> match = matchSettingsKey(storedKey);
    if (!match)
        return tSettingsKeyStatus::unknown;
    const tSettingsRecord* record = registeredSettingsRecord(match->row->key);
    if (record == nullptr)
        return tSettingsKeyStatus::known;
    // A record may handle fewer numbers than its row has: with 1 and 2 listed, the stored key of
    // number 3 is known, not registered.
    const std::vector<int> numbers = settingsRecordNumbers(*record);
    return std::find(numbers.begin(), numbers.end(), match->number) != numbers.end() ? tSettingsKeyStatus::registered
                                                                                     : tSettingsKeyStatus::known;
}

std::vector<int> settingsRecordNumbers(const tSettingsRecord& record) {
    return record.numbers.empty() ? settingsKeyNumbers(rowOf(record)) : record.numbers;
}

void writeSettingsRecord(const tSettingsRecord& record, bool synchronize) {
    for (int number : settingsRecordNumbers(record))
        writeSettingsRecordNumber(record, number, false);
    // The numbers are stored without synchronising, so a whole family costs one synchronise. The
    // parameter hides the function of the same name, hence the leading colons.
    if (synchronize)
        ::synchronize();
}

void writeSettingsRecordNumber(const tSettingsRecord& record, int number, bool synchronize) {
    WriteToMyUserDefaults(record.makeValue(number), settingsKeyText(rowOf(record), number), synchronize);
}

bool readSettingsRecord(const tSettingsRecord& record) {
    bool allTaken = true;
    // The read stands left of the && so that it runs for every number; the other way round, a
    // refusal of the first would leave the rest unread.
    for (int number : settingsRecordNumbers(record))
        allTaken = readSettingsRecordNumber(record, number) && allTaken;
    return allTaken;
}

bool readSettingsRecordNumber(const tSettingsRecord& record, int number) {
    const std::string storedKey = settingsKeyText(rowOf(record), number);
    const std::optional<tDefaultsValue> value = ReadFromMyUserDefaults(storedKey);
    if (value)
        return take(record, number, storedKey, *value);
    // Without a value the key is either absent, which is no failure, or holds a kind that the read
    // does not return, which is.
    if (!holdsValueOfOtherKind(storedKey))
        return true;
    record.setFactory(number);
    report(storedKey, "it is a text, a number or another kind of value where a block of bytes belongs");
    return false;
}

void writeRegisteredSettings(std::string_view key, bool synchronize) {
    if (const tSettingsRecord* record = registeredSettingsRecord(key))
        writeSettingsRecord(*record, synchronize);
}

void readRegisteredSettings(std::string_view key) {
    if (const tSettingsRecord* record = registeredSettingsRecord(key))
        readSettingsRecord(*record);
}

tSettingsValueResult takeSettingsValue(std::string_view storedKey, const tDefaultsValue& value) {
    switch (settingsKeyStatus(storedKey)) {
    case tSettingsKeyStatus::unknown:
        report(storedKey, "no setting of this program has this name");
        return tSettingsValueResult::unknownKey;
    case tSettingsKeyStatus::known:
        return tSettingsValueResult::notOurs;
    case tSettingsKeyStatus::registered:
        break;
    }
    // Both dereferences rely on the registered status, which is given only after the same match
    // and lookup succeeded.
    const tSettingsKeyMatch match = *matchSettingsKey(storedKey);
    const tSettingsRecord& record = *registeredSettingsRecord(match.row->key);
    return take(record, match.number, std::string(storedKey), value) ? tSettingsValueResult::taken
                                                                     : tSettingsValueResult::refused;
}

std::string storedBlockProblem(const tDefaultsValue& value, size_t shortest, size_t longest, size_t expected) {
    const tDefaultsData* data = std::get_if<tDefaultsData>(&value);
    if (data == nullptr)
        return "it is a list where one value belongs";
    // Both limits are inclusive. With 80 to 100 bytes allowed and 100 expected, 79 bytes are told
    // as "79 bytes instead of 100", while 101 are measured against the longest length.
    if (data->size() < shortest)
        return "it holds " + std::to_string(data->size()) + " bytes instead of " + std::to_string(expected);
    if (data->size() > longest)
        return "it holds " + std::to_string(data->size()) + " bytes, more than the " + std::to_string(longest) +
               " of its record";
    return {};
}

std::string settingsProblemText(std::string_view storedKey, std::string_view reason) {
    return "The stored setting \"" + std::string(storedKey) + "\" was not taken (" + std::string(reason) +
           "); its factory values are kept.";
}

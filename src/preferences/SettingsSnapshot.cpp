/*
 * Copies every value of every registered record when built, and on Restore hands them back through
 * each record's own functions, then runs the closures of the records given to Keep.
 */
#include "preferences/SettingsSnapshot.h"

#include "settings/SettingsRegistry.h"

#include <algorithm>

CSettingsSnapshot::CSettingsSnapshot() {
    for (const tSettingsRecord* record : registeredSettingsRecords())
        for (int number : settingsRecordNumbers(*record))
            fValues.push_back({std::string(record->key), number, record->makeValue(number)});
}

bool CSettingsSnapshot::isKept(const void* record) const {
    return std::any_of(fKeptRecords.begin(), fKeptRecords.end(),
                       [record](const tKeptRecord& kept) { return kept.record == record; });
}

void CSettingsSnapshot::Restore() const {
    for (const tTakenValue& taken : fValues) {
        // Looked up again by key, so a value whose record is not registered now is skipped.
        const tSettingsRecord* record = registeredSettingsRecord(taken.key);
        if (!record)
            continue;
        // Values this program made itself are always taken back; a refusal would be a fault.
        if (!record->takeValue(taken.value, taken.number).empty())
            record->setFactory(taken.number);
    }
    // Each closure assigns through the pointer given to Keep, so that object must still exist
    // here.
    for (const tKeptRecord& kept : fKeptRecords)
        kept.restore();
}

#pragma once
// Every registered settings record's current value by stored key, so that a test can put the
// records in memory back as it found them.

#include "platform/defaults/UserDefaults.h"
#include "settings/SettingsKeyTable.h"
#include "settings/SettingsRegistry.h"

#include <map>
#include <string>

using tSettingsRecordValues = std::map<std::string, tDefaultsValue>;

inline tSettingsRecordValues settingsRecordValues() {
    tSettingsRecordValues values;
    for (const tSettingsRecord* record : registeredSettingsRecords())
        for (int number : settingsRecordNumbers(*record))
            values[settingsKeyText(*findSettingsKeyRow(record->key), number)] = record->makeValue(number);
    return values;
}

inline void restoreSettingsRecordValues(const tSettingsRecordValues& values) {
    for (const auto& [key, value] : values)
        takeSettingsValue(key, value);
}

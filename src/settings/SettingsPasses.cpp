/*
 * Drives registration and the two passes over the registered records, with the key table's flags
 * deciding which records are written or read. Registration has to come first, since a pass handles
 * only what registeredSettingsRecords returns.
 */
#include "settings/SettingsPasses.h"

#include "platform/defaults/UserDefaults.h"
#include "settings/CanvasSettingsRegistration.h"
#include "settings/MediaSettingsRegistration.h"
#include "settings/SettingsRegistry.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<void (*)()>& registrars() {
    static std::vector<void (*)()> list;
    return list;
}

// The record's key must equal a key or prefix of the table in force, because the result is
// dereferenced without a null test.
const tSettingsKeyInfo& rowOf(const tSettingsRecord& record) { return *findSettingsKeyRow(record.key); }

} // namespace

void registerAllSettingsRecords() {
    registerCanvasSettings();
    registerMediaSettings();
    for (void (*registrar)() : registrars())
        registrar();
}

void addSettingsRegistrar(void (*registrar)()) {
    if (registrar && std::find(registrars().begin(), registrars().end(), registrar) == registrars().end())
        registrars().push_back(registrar);
}

constinit vorn::Installed<SettingsFactoryFill> gSettingsFactoryFill;

void myNewWritePrefs() {
    for (const tSettingsRecord* record : registeredSettingsRecords())
        if (rowOf(*record).inWritePass)
            writeSettingsRecord(*record, false);
    synchronize();
}

void myNewReadPrefs() {
    const std::vector<const tSettingsRecord*> records = registeredSettingsRecords();
    for (const tSettingsRecord* record : records) {
        // Records outside the read pass get factory values too, one call per number of a family.
        for (int number : settingsRecordNumbers(*record))
            record->setFactory(number);
    }
    if (const SettingsFactoryFill fill = gSettingsFactoryFill.get())
        fill();
    for (const tSettingsRecord* record : records) {
        if (!rowOf(*record).inReadPass)
            continue;
        // Validation follows the read so that it judges the final values; a record may have no
        // validate function.
        readSettingsRecord(*record);
        if (record->validate)
            record->validate();
    }
}

void SavePreferences() { myNewWritePrefs(); }
void ReadPreferences() { myNewReadPrefs(); }

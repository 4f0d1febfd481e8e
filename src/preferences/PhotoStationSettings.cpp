/*
 * Adds the general and printer record registrars to the settings store before starting it; the
 * order matters because the start works on the records registered by then.
 */
#include "preferences/PhotoStationSettings.h"

#include "preferences/general/GeneralPreferenceRecords.h"
#include "preferences/printers/PrinterPreferenceRecords.h"
#include "settings/SettingsPasses.h"
#include "settings/SettingsStartup.h"

void addPreferenceRecordRegistrars() {
    addSettingsRegistrar(registerGeneralPreferenceRecords);
    addSettingsRegistrar(registerPrinterPreferenceRecords);
}

void startPhotoStationSettings() {
    addPreferenceRecordRegistrars();
    startSettings();
}

#include "preferences/PhotoStationSettings.h"

#include "preferences/general/ColorSyncSettings.h"
#include "preferences/general/GeneralRecordsA.h"
#include "preferences/general/GeneralRecordsB.h"
#include "preferences/general/GeneralRecordsC.h"
#include "preferences/printers/PrinterRecordsD.h"
#include "preferences/printers/PrinterRecordsE.h"
#include "settings/SettingsPasses.h"
#include "settings/SettingsStartup.h"

void addPreferenceRecordRegistrars() {
    addSettingsRegistrar(registerGeneralPreferenceRecordsA);
    addSettingsRegistrar(registerGeneralPreferenceRecordsB);
    addSettingsRegistrar(registerGeneralPreferenceRecordsC);
    addSettingsRegistrar(registerColorSyncPreferenceRecords);
    addSettingsRegistrar(registerPrinterPreferenceRecordsD);
    addSettingsRegistrar(registerPrinterPreferenceRecordsE);
}

void startPhotoStationSettings() {
    addPreferenceRecordRegistrars();
    startSettings();
}

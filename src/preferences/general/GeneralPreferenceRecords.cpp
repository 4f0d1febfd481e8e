/*
 * Enters the general settings records group by group through five registration functions, so that
 * a single call at startup makes them known to the store.
 */
#include "preferences/general/GeneralPreferenceRecords.h"

#include "preferences/general/ColorSyncSettings.h"
#include "preferences/general/KodakProcessingSettings.h"
#include "preferences/general/OptionRecords.h"
#include "preferences/general/SittingRecords.h"
#include "preferences/general/WindowAndImageRecords.h"

void registerGeneralPreferenceRecords() {
    registerOptionRecords();
    registerSittingRecords();
    registerWindowAndImageRecords();
    registerColorSyncRecord();
    registerKodak760Record();
}

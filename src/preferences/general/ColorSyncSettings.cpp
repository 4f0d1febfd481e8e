/*
 * Keeps the colour-matching settings in one global record and answers which profiles apply to a
 * printer type. Loading and saving walk one shared field list, so the two cannot differ in order,
 * and the lookup reads whatever the record holds at that moment. Registration ties the same record
 * and its reset function to both the settings store and the older settings file, and gives the
 * repair function to the latter alone.
 */
#include "preferences/general/ColorSyncSettings.h"

#include "settings/ByteOrder.h"
#include "settings/GlobalSettingsRecords.h"
#include "settings/OlderPrefRecordForms.h"
#include "settings/StoredFields.h"

#include <utility>

namespace {

constexpr std::string_view kColorSyncKey = "colorsyncPrefs";

tColorSyncPrefs gColorSyncPrefs;

// A file location: volume, folder id, then the name as its 64 raw bytes.
template <typename S, typename F> void locationFields(S& spec, F& field) {
    field(spec.vRefNum, spec.parID, spec.name.bytes);
}

// The stored order: the record in record order, every string as raw bytes.
template <typename R, typename F> void colorSyncFields(R& p, F&& field) {
    field(p.useColorSync);
    locationFields(p.displayProfile, field);
    locationFields(p.spareProfile, field);
    locationFields(p.inputProfile, field);
    // The entries start at offset 212 of the record and take 202 bytes each, so 100 of them end at
    // 212 + 20,200 = 20,412, where the descriptions begin. Another entry count would shift
    // everything stored after them.
    for (auto& entry : p.printerProfiles) {
        field(entry.usePrinterProfile, entry.spare);
        locationFields(entry.printerProfile, field);
        field(entry.reserved);
    }
    // Passing the bytes sends the whole fixed field, so a short description takes as much room as
    // a long one.
    field(p.displayProfileDescription.bytes, p.inputProfileDescription.bytes);
    for (auto& description : p.printerProfileDescriptions)
        field(description.bytes);
    field(p.useEmbeddedProfiles, p.softProof, p.reserved);
}

} // namespace

tColorSyncPrefs* getMyColorSyncPrefs() { return &gColorSyncPrefs; }

bool setMyColorSyncPrefToFactoryDefaults(tColorSyncPrefs* record) {
    if (record == nullptr)
        return false;
    *record = tColorSyncPrefs{};
    return true;
}

void validateColorSyncPrefs(tColorSyncPrefs* record) {
    if (record != nullptr && record->useEmbeddedProfiles != 0 && record->useEmbeddedProfiles != 1)
        record->useEmbeddedProfiles = 0;
}

void swap_MyColorSyncPrefs(tColorSyncPrefs& record, bool flag) { swapRecordToHost(record, flag); }
void swapFromHost_MyColorSyncPrefs(tColorSyncPrefs& record, bool flag) { swapRecordFromHost(record, flag); }
void swap_MyPrinterColorSyncPrefs(tPrinterColorSyncPrefs& record, bool flag) { swapRecordToHost(record, flag); }
void swapFromHost_MyPrinterColorSyncPrefs(tPrinterColorSyncPrefs& record, bool flag) {
    swapRecordFromHost(record, flag);
}

void TColorSyncPrefObject::ReadFrom(CStream_AC* stream) {
    // Nothing is reset first and nothing is caught: after a failed read, the fields not reached
    // keep their earlier contents.
    colorSyncFields(gColorSyncPrefs, tStoredFieldReader(*stream));
}

void TColorSyncPrefObject::WriteTo(CStream_AC* stream) const {
    colorSyncFields(std::as_const(gColorSyncPrefs), tStoredFieldWriter(*stream));
}

tColorSyncChoices colorSyncChoicesOfPrinter(SInt16 printerType) {
    const tColorSyncPrefs& prefs = *getMyColorSyncPrefs();
    tColorSyncChoices choices;
    // Only exactly 1 switches a choice on; a stored softProof of 2, which the repair leaves alone,
    // counts as off.
    choices.useColorSync = prefs.useColorSync == 1;
    choices.softProof = prefs.softProof == 1;
    choices.useEmbeddedProfiles = prefs.useEmbeddedProfiles == 1;
    choices.inputProfile = prefs.inputProfile;
    // A type of -1 or 100 skips the lookup: the choices still carry the general switches and the
    // input profile, but the printer fields stay as a fresh tColorSyncChoices has them.
    if (printerType >= 0 && printerType < kColorSyncPrinterEntries) {
        const tPrinterColorSyncPrefs& entry = prefs.printerProfiles[printerType];
        choices.usePrinterProfile = entry.usePrinterProfile == 1;
        choices.printerProfile = entry.printerProfile;
    }
    return choices;
}

void registerColorSyncRecord() {
    // No repair after the store's read: only the older settings file's reader repairs.
    registerSettingsRecord(globalSettingsRecord<TColorSyncPrefObject>(kColorSyncKey, getMyColorSyncPrefs,
                                                                      setMyColorSyncPrefToFactoryDefaults));
    registerOlderPrefRecord(olderPrefRecordOf(kColorSyncPrefResID, "ColorSync Prefs", tPrefResourceOrder::bigEndian,
                                              getMyColorSyncPrefs(), setMyColorSyncPrefToFactoryDefaults,
                                              validateColorSyncPrefs));
}

/*
 * Keeps twenty numbered pairs of label and text in the user defaults, one fixed-size little-endian
 * record per key, with factory values standing in where nothing usable is stored. A handler loads
 * all entries when it is constructed, and its setters change the copies in memory and flag the
 * entries that differ. Flagged entries reach the store through the destructor unless saving was
 * switched off, or earlier through staging or a full write. The free functions at the end wrap a
 * handler that lives for a single call.
 */
#include "settings/PredefinedTexts.h"

#include "platform/defaults/UserDefaults.h"
#include "platform/framework/Menus.h"
#include "platform/toolbox/Diagnostics.h"
#include "platform/toolbox/Failure.h"
#include "utilities/operator/MenuItems.h"

#include <cstdio>
#include <cstring>
#include <optional>

namespace {

// Bytes behind the length are whatever an earlier, longer text left; they never reach the store.
void clearTail(Str255& s) { std::memset(s.bytes + 1 + s.length(), 0, Str255::kCapacity - s.length()); }

// Takes the entry by value, so clearing the tails leaves the caller's record alone. A text of 3
// characters keeps its length byte and bytes 1 to 3, and everything from byte 4 on becomes zero.
tDefaultsData storedValue(tPredefinedStrings entry) {
    clearTail(entry.label);
    clearTail(entry.text);
    return recordBytes(entry, ByteOrder::little);
}

} // namespace

std::string predefinedStringKey(short entry) {
    char key[32];
    // Two blanks stand before the number and belong to the key: entry 7 is "Editable Text  07".
    // Changing the format would cut off the entries already stored.
    std::snprintf(key, sizeof key, "Editable Text  %02d", int(entry));
    return key;
}

tPredefinedStrings factoryPredefinedStrings(short entry) {
    // The style is not set here; it keeps the defaults from the member initialisers of the struct.
    tPredefinedStrings result;
    result.label.assign("Label " + std::to_string(entry));
    result.text.assign("String " + std::to_string(entry));
    return result;
}

bool readPredefinedStringsSettings(tPredefinedStrings* entry, short n) {
    if (!entry || n < 1 || n > kNumberOfPredefinedStrings)
        return false;
    const std::optional<tDefaultsData> value = defaultsData(ReadFromMyUserDefaults(predefinedStringKey(n)));
    if (!value)
        return false;
    // The size is checked before anything is decoded, so a false answer leaves the entry as the
    // caller filled it. Loading depends on this to keep the factory values.
    if (value->size() != kStoredSize<tPredefinedStrings>) {
        reportDiagnosticf(eDiagnosticCategory::settings,
                          "predefined text %d: stored value of %zu bytes ignored (a record is %zu)", int(n),
                          value->size(), kStoredSize<tPredefinedStrings>);
        return false;
    }
    readRecord(*entry, *value, ByteOrder::little);
    return true;
}

bool writePredefinedStringsSettings(tPredefinedStrings* entry, short n) {
    if (!entry || n < 1 || n > kNumberOfPredefinedStrings)
        return false;
    WriteToMyUserDefaults(storedValue(*entry), predefinedStringKey(n), false);
    // False can also mean that the value was put in the store but could not be written out.
    return synchronize() == noErr;
}

TPredefinedStringHandler::TPredefinedStringHandler() { ReadStringsFromResource(); }

TPredefinedStringHandler::~TPredefinedStringHandler() {
    if (!fSaveOnDelete)
        return;
    // Remembers whether anything was stored, so a handler used only for reading does not
    // synchronise.
    bool any = false;
    for (short n = 1; n <= kNumberOfPredefinedStrings; ++n) {
        if (!fChanged[n - 1])
            continue;
        WriteToMyUserDefaults(storedValue(fEntries[n - 1]), predefinedStringKey(n), false);
        any = true;
    }
    // A destructor has no result to return, so a failure goes to the diagnostics.
    if (any && synchronize() != noErr)
        reportDiagnostic(eDiagnosticCategory::settings,
                         "predefined texts: the changed entries could not be written out");
}

void TPredefinedStringHandler::StageChanges() {
    for (short n = 1; n <= kNumberOfPredefinedStrings; ++n)
        if (fChanged[n - 1])
            WriteToMyUserDefaults(storedValue(fEntries[n - 1]), predefinedStringKey(n), false);
    // With the flags cleared the destructor finds nothing to do and does not synchronise either,
    // so writing out these changes rests with the caller.
    fChanged.fill(false);
}

void TPredefinedStringHandler::ReadStringsFromResource() {
    for (short n = 1; n <= kNumberOfPredefinedStrings; ++n) {
        // The factory values must come first: the read below overwrites them only on success, and
        // its answer can therefore be ignored. Calling this again later discards edits not yet
        // stored.
        fEntries[n - 1] = factoryPredefinedStrings(n);
        readPredefinedStringsSettings(&fEntries[n - 1], n);
        fChanged[n - 1] = false;
    }
}

bool TPredefinedStringHandler::WriteStringsToResource() {
    for (short n = 1; n <= kNumberOfPredefinedStrings; ++n)
        WriteToMyUserDefaults(storedValue(fEntries[n - 1]), predefinedStringKey(n), false);
    if (synchronize() != noErr)
        return false;
    // Cleared only after the synchronise succeeded. After a failure the changed entries stay
    // flagged and the destructor tries them again.
    fChanged.fill(false);
    return true;
}

void TPredefinedStringHandler::GetString(short entry, Str255& text) const {
    text = inRange(entry) ? fEntries[entry - 1].text : Str255();
}

void TPredefinedStringHandler::SetString(short entry, const Str255& text) {
    // Setting an equal text raises no flag, which spares a write when a whole sheet is handed back
    // with few edits.
    if (!inRange(entry) || fEntries[entry - 1].text == text)
        return;
    fEntries[entry - 1].text = text;
    fChanged[entry - 1] = true;
}

void TPredefinedStringHandler::GetLabel(short entry, Str255& label) const {
    label = inRange(entry) ? fEntries[entry - 1].label : Str255();
}

void TPredefinedStringHandler::SetLabel(short entry, const Str255& label) {
    if (!inRange(entry) || fEntries[entry - 1].label == label)
        return;
    fEntries[entry - 1].label = label;
    fChanged[entry - 1] = true;
}

void TPredefinedStringHandler::CreatePopupMenuFromLabels(short menuID) const {
    MenuRef menu = GetMenuHandle(menuID);
    // Failure throws, so the menu is not used below when it is missing.
    if (!menu)
        Failure(resNotFound, 0);
    menu->deleteAllItems();
    // Appending in array order to the emptied menu puts the labels in entry order, starting with
    // entry 1.
    for (const tPredefinedStrings& entry : fEntries)
        myAppendMenu(menu, entry.label, false);
}

void setPredefinedString(short entry, const Str255& text) {
    // The save happens when this handler goes out of scope, so the caller learns nothing of a
    // failed write. A number outside 1 to 20 changes nothing and writes nothing.
    TPredefinedStringHandler handler;
    handler.SetString(entry, text);
}

void getPredefinedLabel(short entry, Str255& label) {
    TPredefinedStringHandler handler;
    handler.SetSaveOnDelete(false);
    handler.GetLabel(entry, label);
}

Str255 getPredefinedString(short entry) {
    TPredefinedStringHandler handler;
    // This handler only reads, so saving is switched off. A number out of range gives an empty
    // text.
    handler.SetSaveOnDelete(false);
    Str255 text;
    handler.GetString(entry, text);
    return text;
}

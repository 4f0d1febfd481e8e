/*
 * Fills, repairs and searches the one media table of the generic Mitsubishi printer. The factory
 * setters build on each other: one entry is cleared and filled, then its turn, media type and cut
 * are overwritten, and the table setter does this for runs of slots. The lookup uses the same slot
 * numbers as indexes into the table.
 */
#include "preferences/printers/MitsubishiMediaSettings.h"

#include "preferences/printers/MediaSettingsLookup.h"

tMitsubishiPref gMitsubishiPrefs;

namespace {

// A run ends at lastEntry, inclusive, and starts right after the run before it, so the runs must
// stand in ascending order.
struct tSlotRun {
    int lastEntry;
    short mediaType;
};
constexpr tSlotRun kSlotMap[] = {{8, 2}, {18, 3}, {26, 4}, {31, 5}};

} // namespace

tMitsubishiPref* getMyMitsubishiPrefs() { return &gMitsubishiPrefs; }

bool setMyMitsubishiMediaPrefToFactoryDefaults(tMitsubishiMediaPref* entry) {
    if (entry == nullptr)
        return false;
    *entry = tMitsubishiMediaPref{};
    entry->mediaType = 2;
    entry->cutForType2 = 1;
    entry->cutForType3 = 1;
    entry->cutForType4 = 1;
    entry->cutForType5 = 1;
    return true;
}

bool setMyMitsubishi8000MediaTypePrefToFactoryDefaults(tMitsubishiMediaPref* entry, short turn, short mediaType,
                                                       short cut) {
    // The common values go first because that setter clears the whole entry and would wipe the
    // three arguments.
    if (!setMyMitsubishiMediaPrefToFactoryDefaults(entry))
        return false;
    entry->turnFlag = turn;
    entry->mediaType = mediaType;
    entry->cutFlag = cut;
    return true;
}

bool setMyMitsubishi8000MediaPrefToFactoryDefaults(tMitsubishiPref* table) {
    if (table == nullptr)
        return false;
    *table = tMitsubishiPref{};
    for (tMitsubishiMediaPref& entry : table->entries)
        setMyMitsubishiMediaPrefToFactoryDefaults(&entry);
    // The counter lives outside the loop over the runs: the first run takes entries 0 to 8, the
    // next goes on at 9. Entries 32 to 40 lie past the last run and keep media type 2.
    int entry = 0;
    for (const tSlotRun& run : kSlotMap)
        for (; entry <= run.lastEntry; ++entry)
            setMyMitsubishi8000MediaTypePrefToFactoryDefaults(&table->entries[entry], 0, run.mediaType, 0);
    return true;
}

bool setMyMitsubishiPrefToFactoryDefaults(tMitsubishiPref* table) {
    if (table == nullptr)
        return false;
    *table = tMitsubishiPref{};
    for (tMitsubishiMediaPref& entry : table->entries)
        setMyMitsubishiMediaPrefToFactoryDefaults(&entry);
    return setMyMitsubishi8000MediaPrefToFactoryDefaults(table);
}

bool validateMyMitsubishiMediaPref(tMitsubishiPref* table) {
    if (table == nullptr)
        return false;
    for (tMitsubishiMediaPref& entry : table->entries)
        if (entry.mediaType == 1)
            entry.mediaType = 2;
    return true;
}

short findCanvasNameInMitsubishiList(ConstStr255Param name) {
    return findCanvasNameInMediaList(kGenericMitsubishiPrinterType, name);
}

const tMitsubishiMediaPref& mitsubishiMediaEntryForCanvas(ConstStr255Param name) {
    // An unknown name gives slot 0 and so the default entry. The reference points into the global
    // table, so later changes show through it.
    return gMitsubishiPrefs.entries[findCanvasNameInMitsubishiList(name)];
}

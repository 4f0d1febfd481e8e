/*
 * Fills and repairs the media blocks by printer type, and passes byte-order conversion of the
 * media records on to the shared record functions. kMediaFactory decides which types are served:
 * without a row there, the setters and validateMediaPrefs answer false. A factory block first gets
 * the type's words in all its entries, then the slot runs overwrite the leading ones. The repair
 * changes single words and leaves the rest of the block alone.
 */
#include "settings/MediaRecords.h"

#include <span>

void swapFromHost_MediaData(tMediaTypePref& record, bool flag) { swapRecordFromHost(record, flag); }
void swapMyMediaData(tMediaTypePref& record, bool flag) { swapRecordToHost(record, flag); }
void swapFromHost_AllMediaData(tDefaultMediaTypePref& record, bool flag) { swapRecordFromHost(record, flag); }
void swapAllMediaData(tDefaultMediaTypePref& record, bool flag) { swapRecordToHost(record, flag); }
void swapFromHost_MitsuMediaData(tMitsubishiMediaPref& record, bool flag) { swapRecordFromHost(record, flag); }
void swapMyMitsuMediaData(tMitsubishiMediaPref& record, bool flag) { swapRecordToHost(record, flag); }
void swapFromHost_AllMitsubishiMediaData(tMitsubishiPref& record, bool flag) { swapRecordFromHost(record, flag); }
void swapAllMitsubishiMediaData(tMitsubishiPref& record, bool flag) { swapRecordToHost(record, flag); }

namespace {

struct tMediaFactoryWords {
    SInt16 printerType;
    // Words a row leaves out are zero: {0, 2, 0} sets mediaType to 2 and clears the other seven.
    SInt16 words[8]; // turnFlag, mediaType, cutChoice, option3 to option7
};

// One row per type with a block; the UP-DR200 takes the UP-DR150's words, the UP-CX1, UP-CR10L
// and Olmec OP800 a plain first media type, the Mitsubishi 3800 item 1 of its 1-based cut popup.
constexpr tMediaFactoryWords kMediaFactory[] = {
    {21, {0, 1, 0}},       {9, {0, 2, 0}},  {42, {0, 2, 0}}, {37, {0, 1, 0}},          {39, {0, 1, 0}},
    {41, {1, 1, 0, 1, 2}}, {24, {1, 2, 0}}, {29, {1, 2, 0}}, {33, {1, 2, 0, 0, 0, 1}}, {15, {0, 2, 0, 0, 0, 0, 0, 1}},
    {40, {0, 2, 0}},       {16, {0, 2, 0}}, {11, {0, 1, 0}}, {31, {0, 1, 0}},          {43, {0, 1, 0}},
    {44, {0, 1, 1}},       {32, {1, 3, 0}}, {36, {1, 3, 0}}, {30, {1, 1, 0, 1, 1}},    {38, {0, 1, 0}},
};

const tMediaFactoryWords* factoryWordsOf(SInt16 printerType) {
    for (const tMediaFactoryWords& row : kMediaFactory)
        if (row.printerType == printerType)
            return &row;
    return nullptr;
}

// The media types the slot map gives entries from 0 upwards; entries behind it keep the
// table-wide words.
struct tMediaSlotRun {
    // Inclusive; a run starts one entry behind the end of the run before it, so runs must be
    // listed in ascending order.
    int lastEntry;
    SInt16 mediaType;
};
// Entries 0 to 8 get type 1, 9 to 18 type 2, 19 to 26 type 3 and 27 to 31 type 4; 32 to 40 keep
// the table's type 1.
constexpr tMediaSlotRun k9550SlotMap[] = {{8, 1}, {18, 2}, {26, 3}, {31, 4}};
// Entries 0 to 13 get type 1 and 14 to 32 type 3. Entries 33 to 40 keep the table row, so they
// also keep turnFlag 1, while the mapped entries get 0.
constexpr tMediaSlotRun k3020SlotMap[] = {{13, 1}, {32, 3}};

// The span points at the constant arrays above, which outlive the call; an empty one means that no
// entry is overwritten.
std::span<const tMediaSlotRun> slotMapOf(SInt16 printerType) {
    switch (printerType) {
    case 31:
        return k9550SlotMap;
    case 32:
    case 36:
        return k3020SlotMap;
    default:
        return {};
    }
}

} // namespace

bool setMediaEntryToFactoryDefaults(SInt16 printerType, tMediaTypePref* entry) {
    const tMediaFactoryWords* row = factoryWordsOf(printerType);
    if (row == nullptr || entry == nullptr)
        return false;
    *entry = tMediaTypePref{};
    // The order must match the words of a kMediaFactory row, since the two are paired by index.
    SInt16* words[] = {&entry->turnFlag, &entry->mediaType, &entry->cutChoice, &entry->option3,
                       &entry->option4,  &entry->option5,   &entry->option6,   &entry->option7};
    for (size_t i = 0; i < 8; ++i)
        *words[i] = row->words[i];
    return true;
}

bool setMediaEntryToFactoryDefaults(SInt16 printerType, tMediaTypePref* entry, SInt16 turnFlag, SInt16 mediaType,
                                    SInt16 cutChoice) {
    if (!setMediaEntryToFactoryDefaults(printerType, entry))
        return false;
    // Only these three are replaced; option3 to option7 keep the type's factory words.
    entry->turnFlag = turnFlag;
    entry->mediaType = mediaType;
    entry->cutChoice = cutChoice;
    return true;
}

bool setMediaPrefsToFactoryDefaults(SInt16 printerType, tDefaultMediaTypePref* block) {
    // Tested before the clearing below, so a type without a row keeps its block as it was.
    if (block == nullptr || factoryWordsOf(printerType) == nullptr)
        return false;
    *block = tDefaultMediaTypePref{};
    for (tMediaTypePref& entry : block->entries)
        setMediaEntryToFactoryDefaults(printerType, &entry);
    // Counts on across the runs: for type 32 the first run stops with it at 14, where the second
    // begins. No run may end beyond entry 40, the last of the block.
    int entry = 0;
    for (const tMediaSlotRun& run : slotMapOf(printerType))
        for (; entry <= run.lastEntry; ++entry)
            setMediaEntryToFactoryDefaults(printerType, &block->entries[entry], 0, run.mediaType, 0);
    return true;
}

bool validateMediaPrefs(SInt16 printerType, tDefaultMediaTypePref* block) {
    if (block == nullptr || factoryWordsOf(printerType) == nullptr)
        return false;
    for (tMediaTypePref& entry : block->entries) {
        switch (printerType) {
        case 9:
            // Only 1 is replaced, by the type's factory word; a 0 stays.
            if (entry.mediaType == 1)
                entry.mediaType = 2;
            break;
        case 33:
            if (entry.option5 == 0)
                entry.option5 = 1;
            break;
        case 15:
            if (entry.option7 == 0)
                entry.option7 = 1;
            break;
        case 32:
        case 36:
            // Zero becomes 1, the type of the first slot run, not the 3 of the table row.
            if (entry.mediaType == 0)
                entry.mediaType = 1;
            break;
        case 30:
            if (entry.option4 == 0)
                entry.option4 = 1;
            if (entry.option6 == 0)
                entry.option6 = 1;
            break;
        default:
            break;
        }
    }
    // True says that the type has a block, not that a word was changed.
    return true;
}

/*
 * Keeps one global record for each of the two panels, resets it to factory values and streams it
 * in a fixed order. GeneralRecordsA.cpp passes these functions to its record templates.
 */
#include "preferences/general/GeneralAndAdvancedOptions.h"

#include "platform/streams/CStream_AC.h"

namespace {

// Until a reset or a read runs, both hold the zeros of their member initializers, not the factory
// values 1 and 2.
tGeneralPrefs gGeneralPrefs;
tAdvancedPrefs gAdvancedPrefs;

} // namespace

tGeneralPrefs* getMyGeneralPrefs() { return &gGeneralPrefs; }

// Leaves the reserved byte as it was.
bool setMyGeneralPrefToFactoryDefaults(tGeneralPrefs* record) {
    if (record == nullptr)
        return false;
    record->speedOrMemory = 1;
    return true;
}

void validateGeneralPrefs(tGeneralPrefs*) {}

tAdvancedPrefs* getMyAdvancedPrefs() { return &gAdvancedPrefs; }

bool setMyAdvancedPrefToFactoryDefaults(tAdvancedPrefs* record) {
    if (record == nullptr)
        return false;
    record->orientation = 2;
    record->shst = 0;
    record->xOffset = 0;
    record->yOffset = 0;
    return true;
}

void writeGeneralPrefs(CStream_AC& stream, const tGeneralPrefs& record) {
    stream.WriteBytes(&record.speedOrMemory, 1);
    stream.WriteBytes(&record.reserved, 1);
}

void readGeneralPrefs(CStream_AC& stream, tGeneralPrefs& record) {
    stream.ReadBytes(&record.speedOrMemory, 1);
    stream.ReadBytes(&record.reserved, 1);
}

void writeAdvancedPrefs(CStream_AC& stream, const tAdvancedPrefs& record) {
    stream.WriteInteger(record.orientation);
    stream.WriteInteger(record.shst);
    stream.WriteInteger(record.xOffset);
    stream.WriteInteger(record.yOffset);
}

// The switch is tested as a whole word before it is narrowed: a stored 256 gives 1, where a plain
// cast to the byte field would give 0.
void readAdvancedPrefs(CStream_AC& stream, tAdvancedPrefs& record) {
    record.orientation = stream.ReadInteger();
    // The switch is a check box: anything but 0 is on.
    record.shst = stream.ReadInteger() != 0 ? 1 : 0;
    record.xOffset = stream.ReadInteger();
    record.yOffset = stream.ReadInteger();
}

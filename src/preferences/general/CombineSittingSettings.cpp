/*
 * Keeps one global record of sitting-configuration choices, resets it to factory values, and
 * writes or reads such a record over a stream in a fixed order.
 */
#include "preferences/general/CombineSittingSettings.h"

#include "platform/streams/CStream_AC.h"

namespace {

tCombineSittingPrefs gCombineSittingPrefs;

} // namespace

tCombineSittingPrefs* getMyCombineSittingPrefs() { return &gCombineSittingPrefs; }

bool setMyCombineSittingPrefToFactoryDefaults(tCombineSittingPrefs* record) {
    if (record == nullptr)
        return false;
    record->askForCombination = 0;
    // A fresh record holds 0 here, which is no popup item; the factory choice is item 1.
    record->inputConfiguration = 1;
    record->startSittingConfiguration = 1;
    return true;
}

void writeCombineSittingPrefs(CStream_AC& stream, const tCombineSittingPrefs& record) {
    stream.WriteInteger(record.askForCombination);
    stream.WriteInteger(record.inputConfiguration);
    stream.WriteInteger(record.startSittingConfiguration);
    stream.WriteBytes(record.reserved, sizeof record.reserved);
}

void readCombineSittingPrefs(CStream_AC& stream, tCombineSittingPrefs& record) {
    // The order must mirror the writer's, or words land in the wrong fields.
    record.askForCombination = stream.ReadInteger();
    record.inputConfiguration = stream.ReadInteger();
    record.startSittingConfiguration = stream.ReadInteger();
    stream.ReadBytes(record.reserved, sizeof record.reserved);
}

#pragma once
// The values of every registered settings record at one moment, to give them back: the
// preferences window takes one when it opens and gives it back on Cancel, so every record is as
// it was (records without a key of their own included: a panel that edits one keeps it here
// too). The store itself is never touched.

#include "platform/defaults/UserDefaults.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CSettingsSnapshot {
public:
    // Takes the values of every registered record.
    CSettingsSnapshot();
    // Takes nothing (yet).
    enum tEmpty { empty };
    explicit CSettingsSnapshot(tEmpty) {}

    // Keeps a record that has no key of its own, once however often asked.
    template <class Record> void Keep(Record* record) {
        if (!record || isKept(record))
            return;
        fKeptRecords.push_back({record, [record, copy = *record] { *record = copy; }});
    }
    // Gives every record the values it had; the store is left as it is.
    void Restore() const;

private:
    struct tKeptRecord {
        const void* record;
        std::function<void()> restore;
    };
    struct tTakenValue {
        std::string key;
        int number;
        tDefaultsValue value;
    };
    bool isKept(const void* record) const;

    std::vector<tTakenValue> fValues;
    std::vector<tKeptRecord> fKeptRecords;
};

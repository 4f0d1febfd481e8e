#pragma once
// How a settings record of this folder becomes a 'Pref' resource of the older settings file:
// the records with a byte-swap pair are stored big-endian, the others as the old program held
// them in memory, which on its Intel hosts means little-endian numbers.

#include "platform/streams/RecordLayout.h"
#include "settings/OlderSettingsRecords.h"
#include "settings/OlderSettingsResources.h"

#include <string>
#include <vector>

enum class tPrefResourceOrder {
    bigEndian, // the record has a byte-swap pair
    asInMemory // stored without swapping: little-endian
};

inline ByteOrder prefResourceByteOrder(tPrefResourceOrder order) {
    return order == tPrefResourceOrder::bigEndian ? ByteOrder::big : ByteOrder::little;
}

// A resource record over a global record: the writer stores it, the reader gives it its factory
// values, reads the stored form over them (a short resource keeps the factory values behind it)
// and repairs it when a validator is given.
template <DefinedRecord R>
tOlderPrefRecord olderPrefRecordOf(SInt16 id, std::string name, tPrefResourceOrder order, R* (*accessor)(),
                                   bool (*setFactory)(R*), void (*validate)(R*) = nullptr) {
    const ByteOrder byteOrder = prefResourceByteOrder(order);
    return {id, name,
            [=] {
                const std::vector<unsigned char> bytes = recordBytes(*accessor(), byteOrder);
                SaveStruct(bytes.data(), id, name, long(bytes.size()), kPrefResType);
            },
            [=](SInt16) {
                R* record = accessor();
                setFactory(record);
                std::vector<unsigned char> bytes = recordBytes(*record, byteOrder);
                if (ReadStruct2(bytes.data(), long(bytes.size()), kPrefResType, id) == kReadStructDone)
                    readRecord(*record, bytes, byteOrder);
                if (validate != nullptr)
                    validate(record);
            }};
}

#pragma once
// How a settings record with one global instance becomes a 'Pref' resource of the older
// settings file: the records with a byte-swap pair are stored big-endian, the others as the old
// program held them in memory, which on its Intel hosts means little-endian numbers.

#include "platform/streams/RecordLayout.h"
#include "settings/OlderSettingsRecords.h"
#include "settings/OlderSettingsResources.h"

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

enum class tPrefResourceOrder {
    bigEndian, // the record has a byte-swap pair
    asInMemory // stored without swapping: little-endian
};

inline ByteOrder prefResourceByteOrder(tPrefResourceOrder order) {
    return order == tPrefResourceOrder::bigEndian ? ByteOrder::big : ByteOrder::little;
}

enum class tOlderRepair {
    always,   // after every read, also when the file lacks the resource
    afterRead // only when the resource was read
};

template <typename R> using tOlderRecordAction = std::type_identity_t<std::function<void(R*)>>;

// The writer stores the record; the reader gives it its factory values (when a setter is given),
// reads the stored form over them (a short resource keeps the values behind it) and repairs it.
template <DefinedRecord R>
tOlderPrefRecord olderPrefRecordOf(SInt16 id, std::string name, tPrefResourceOrder order, R* record,
                                   tOlderRecordAction<R> setFactory, tOlderRecordAction<R> repair = {},
                                   tOlderRepair when = tOlderRepair::always) {
    const ByteOrder byteOrder = prefResourceByteOrder(order);
    return {id, name,
            [=] {
                const std::vector<unsigned char> bytes = recordBytes(*record, byteOrder);
                SaveStruct(bytes.data(), id, name, long(bytes.size()), kPrefResType);
            },
            [=](SInt16) {
                if (setFactory)
                    setFactory(record);
                std::vector<unsigned char> bytes = recordBytes(*record, byteOrder);
                const bool read = ReadStruct2(bytes.data(), long(bytes.size()), kPrefResType, id) == kReadStructDone;
                if (read)
                    readRecord(*record, bytes, byteOrder);
                if (repair && (read || when == tOlderRepair::always))
                    repair(record);
            }};
}

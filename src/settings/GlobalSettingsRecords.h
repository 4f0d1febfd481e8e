#pragma once
// The store's record of a settings record that has one global instance: its value made and
// taken through the record's stored order, its factory setter and its repair, all reached
// through the record's accessor. Every settings subject registers such records the same way.

#include "settings/SettingsRegistry.h"

#include <functional>
#include <string_view>
#include <type_traits>

class CStream_AC;

// A factory setter or repair of a record; a setter's result is not looked at. Not deduced, so
// that plain functions and lambdas both fit.
template <typename R> using tGlobalRecordAction = std::type_identity_t<std::function<void(R*)>>;

// The record through its pair of stream functions. An empty `validate`: no repair after the
// store's read pass.
template <typename R>
tSettingsRecord globalSettingsRecord(std::string_view key, R* (*accessor)(), void (*write)(CStream_AC&, const R&),
                                     void (*read)(CStream_AC&, R&), tGlobalRecordAction<R> setFactory,
                                     tGlobalRecordAction<R> validate = {}, tStoredValueLengths lengths = {}) {
    tSettingsRecord record = streamedSettingsRecord(
        key, [accessor, write](CStream_AC& stream, int) { write(stream, *accessor()); },
        [accessor, read](CStream_AC& stream, int) { read(stream, *accessor()); },
        [accessor, setFactory](int) { setFactory(accessor()); }, lengths);
    if (validate)
        record.validate = [accessor, validate] { validate(accessor()); };
    return record;
}

// The record through its stream object, whose WriteTo and ReadFrom work on the global record.
template <typename StreamObject, typename R>
tSettingsRecord globalSettingsRecord(std::string_view key, R* (*accessor)(), tGlobalRecordAction<R> setFactory,
                                     tGlobalRecordAction<R> validate = {}, tStoredValueLengths lengths = {}) {
    tSettingsRecord record = streamedSettingsRecord(
        key, [](CStream_AC& stream, int) { StreamObject().WriteTo(&stream); },
        [](CStream_AC& stream, int) { StreamObject().ReadFrom(&stream); },
        [accessor, setFactory](int) { setFactory(accessor()); }, lengths);
    if (validate)
        record.validate = [accessor, validate] { validate(accessor()); };
    return record;
}

// A stored value that ends early is read as far as it goes, the rest of the record keeping its
// values; only a list or a longer value is refused. For records whose older values were shorter.
inline constexpr tStoredValueLengths kPartlyReadableValues{0, 0, false};

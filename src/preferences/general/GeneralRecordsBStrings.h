#pragma once
// Strings of the input, start-sitting, sitting-folder and database records in their stored
// form: one length byte and the characters, read back with a bound that may exceed the field
// (the stored form allows one character more than a Str31 holds); the value is then cut to the
// field and the bytes behind it cleared, so that no stale byte reaches a stored record.

#include "platform/streams/CStream_AC.h"
#include "platform/toolbox/PascalString.h"

#include <algorithm>

namespace vorn {

// `bound` counts characters; a longer stored string throws TFailure(paramErr) untouched.
template <size_t Capacity> void readBoundedString(CStream_AC& stream, PascalString<Capacity>& field, size_t bound) {
    Str255 read;
    stream.ReadString(read.bytes, short(std::min<size_t>(bound, 255) + 1));
    field = PascalString<Capacity>::fromPascal(read.bytes);
}

template <size_t Capacity> void writeFieldString(CStream_AC& stream, const PascalString<Capacity>& field) {
    stream.WriteString(PascalString<Capacity>::fromPascal(field.bytes).bytes);
}

// A name kept as its raw field bytes; a damaged length byte is held to the field.
template <size_t Capacity> void readRawName(CStream_AC& stream, PascalString<Capacity>& field) {
    stream.ReadBytes(field.bytes, sizeof field.bytes);
    field.bytes[0] = static_cast<unsigned char>(std::min<size_t>(field.bytes[0], Capacity));
}

} // namespace vorn

#pragma once
// The fields of settings records in their stored stream form, shared by every record.
//
// Strings go as one length byte and the characters. A string is read whole into a cleared field,
// so no characters of the old text linger behind the new one and no stale byte reaches a stored
// record; one whose length byte claims more than the field holds is written cut to the field.
//
// One list of fields per record gives both directions of its stored order: each record names its
// fields once, in stored order, to a visitor that either writes or reads them. Numbers keep their
// full width; byte arrays pass as raw blocks that the little-endian filter leaves alone.

#include "platform/streams/CStream_AC.h"
#include "platform/toolbox/PascalString.h"

#include <algorithm>
#include <cstddef>

namespace vorn {

// A stored string of at most `bound` characters (throws TFailure(paramErr) for a longer one,
// leaving the field untouched); `bound` may exceed the field, whose capacity then cuts the text.
template <size_t Capacity> void readBoundedString(CStream_AC& stream, PascalString<Capacity>& field, size_t bound) {
    Str255 read;
    stream.ReadString(read.bytes, short(std::min<size_t>(bound, 255) + 1));
    field = PascalString<Capacity>::fromPascal(read.bytes);
}

// A stored string that must fit the field.
template <size_t Capacity> void readFieldString(CStream_AC& stream, PascalString<Capacity>& field) {
    readBoundedString(stream, field, Capacity);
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

class tStoredFieldWriter {
public:
    explicit tStoredFieldWriter(CStream_AC& stream) : fStream(stream) {}
    template <typename... T> void operator()(const T&... values) { (put(values), ...); }

private:
    void put(const SInt16& value) { fStream.WriteInteger(value); }
    void put(const UInt16& value) { fStream.WriteUnsignedShort(value); }
    void put(const SInt32& value) { fStream.WriteLong(value); }
    void put(const float& value) { fStream.WriteFloat(value); }
    void put(const double& value) { fStream.WriteDouble(value); }
    template <size_t N> void put(const unsigned char (&bytes)[N]) { fStream.WriteBytes(bytes, N); }
    template <size_t N> void put(const PascalString<N>& text) { vorn::writeFieldString(fStream, text); }

    CStream_AC& fStream;
};

// A stream that ends early throws TFailure(paramErr) before the field it could not fill, so
// every field before it keeps the value read.
class tStoredFieldReader {
public:
    explicit tStoredFieldReader(CStream_AC& stream) : fStream(stream) {}
    template <typename... T> void operator()(T&... values) { (take(values), ...); }

private:
    void take(SInt16& value) { value = fStream.ReadInteger(); }
    void take(UInt16& value) { value = fStream.ReadUnsignedShort(); }
    void take(SInt32& value) { value = fStream.ReadLong(); }
    void take(float& value) { value = fStream.ReadFloat(); }
    void take(double& value) { value = fStream.ReadDouble(); }
    template <size_t N> void take(unsigned char (&bytes)[N]) { fStream.ReadBytes(bytes, N); }
    template <size_t N> void take(PascalString<N>& text) { vorn::readFieldString(fStream, text); }

    CStream_AC& fStream;
};

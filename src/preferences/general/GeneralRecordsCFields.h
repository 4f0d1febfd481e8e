#pragma once
// One list of fields per record gives both directions of its stored order: each record names
// its fields once, in stored order, to a visitor that either writes or reads them. Numbers keep
// their full width; byte arrays pass as raw blocks that the little-endian filter leaves alone;
// length-prefixed strings go as a length byte and the characters.

#include "platform/streams/CStream_AC.h"
#include "platform/toolbox/PascalString.h"

#include <cstddef>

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
    template <size_t N> void put(const PascalString<N>& text) { fStream.WriteString(text.bytes); }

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
    // Read whole into a cleared string, so no characters of the old text linger behind the new.
    template <size_t N> void take(PascalString<N>& text) {
        PascalString<N> read;
        fStream.ReadString(read.bytes, short(N + 1));
        text = read;
    }

    CStream_AC& fStream;
};

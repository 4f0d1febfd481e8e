#pragma once
// The envelope in which every object record travels in template and print job files: a 40-byte
// class identifier (record version, type code, 32 zero bytes), the record's length, then the
// record. Numbers are big-endian.
//
// The reader trusts nothing: a record is taken up to its kind's size and whatever the length
// says beyond that is skipped; a length that reaches past the end of the stream is refused
// before anything is read. The print job reader uses the same pieces.

#include "platform/streams/CStream_AC.h"
#include "settings/ClassID.h"

#include <cstddef>
#include <vector>

inline constexpr size_t kClassIDBytes = 40;
inline constexpr size_t kObjectEnvelopeBytes = 44;

struct tObjectEnvelope {
    tClassID classID;
    UInt32 length = 0;
};

void writeObjectEnvelope(CStream_AC& stream, UInt32 recordVersion, OSType typeCode, UInt32 length);

// Reads the 44 bytes of an envelope; a stream that ends first throws TFailure(paramErr).
tObjectEnvelope readObjectEnvelope(CStream_AC& stream);

// The record behind an envelope: min(length, recordSize) bytes into a zeroed buffer of
// recordSize bytes, the rest of the length skipped. A length past the end of the stream throws
// TFailure(eofErr) with the stream where it was. recordSize 0 only skips.
std::vector<unsigned char> readObjectRecordBytes(CStream_AC& stream, UInt32 length, size_t recordSize);

// Skips `length` bytes, refusing (eofErr) a length past the end of the stream.
void skipObjectRecord(CStream_AC& stream, UInt32 length);

// Writes a record of a defined kind in its envelope, big-endian.
template <DefinedRecord R>
void writeObjectRecord(CStream_AC& stream, UInt32 recordVersion, OSType typeCode, const R& record) {
    writeObjectEnvelope(stream, recordVersion, typeCode, UInt32(kStoredSize<R>));
    writeRecord(stream, record, ByteOrder::big);
}

/*
 * Writes and reads the fixed 44-byte prefix of a record, then takes or skips the body that the
 * prefix announces. A reader calls readObjectEnvelope first and passes its length on, because both
 * body functions start from the stream's current position and leave it just behind the announced
 * length.
 */
#include "layout/records/ObjectEnvelope.h"

#include "platform/toolbox/Failure.h"
#include "platform/toolbox/ResultCodes.h"

#include <algorithm>

namespace {

// A position beyond the size gives 0; the plain unsigned subtraction would wrap to a huge count.
size_t bytesLeft(const CStream_AC& stream) {
    const size_t size = stream.GetSize();
    const size_t position = stream.GetPosition();
    return position < size ? size - position : 0;
}

} // namespace

void writeObjectEnvelope(CStream_AC& stream, UInt32 recordVersion, OSType typeCode, UInt32 length) {
    // Zeroing the buffer supplies bytes 8 to 39, which no store below touches.
    unsigned char bytes[kObjectEnvelopeBytes] = {};
    storeNumber(bytes, recordVersion, ByteOrder::big);
    storeNumber(bytes + 4, typeCode, ByteOrder::big);
    storeNumber(bytes + kClassIDBytes, length, ByteOrder::big);
    stream.WriteBytes(bytes, sizeof bytes);
}

tObjectEnvelope readObjectEnvelope(CStream_AC& stream) {
    unsigned char bytes[kObjectEnvelopeBytes];
    stream.ReadBytes(bytes, sizeof bytes);
    tObjectEnvelope envelope;
    envelope.classID.recordVersion = loadNumber<UInt32>(bytes, ByteOrder::big);
    envelope.classID.typeCode = loadNumber<OSType>(bytes + 4, ByteOrder::big);
    envelope.length = loadNumber<UInt32>(bytes + kClassIDBytes, ByteOrder::big);
    return envelope;
}

void skipObjectRecord(CStream_AC& stream, UInt32 length) {
    if (length > bytesLeft(stream))
        Failure(eofErr, 0);
    stream.SetPosition(stream.GetPosition() + length);
}

std::vector<unsigned char> readObjectRecordBytes(CStream_AC& stream, UInt32 length, size_t recordSize) {
    if (length > bytesLeft(stream))
        Failure(eofErr, 0);
    std::vector<unsigned char> bytes(recordSize, 0);
    // With recordSize 592, a length of 600 reads 592 and skips 8, while 500 reads 500 and leaves
    // the last 92 bytes zero.
    const size_t taken = std::min<size_t>(length, recordSize);
    if (taken)
        stream.ReadBytes(bytes.data(), taken);
    stream.SetPosition(stream.GetPosition() + (length - taken));
    return bytes;
}

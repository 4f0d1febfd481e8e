/*
 * Turns a stream or a job header into a plain byte vector and walks such a vector value by value.
 * Each read checks that enough bytes are left, decodes at the current offset and moves on, so a
 * test reads fields in file order and can ask at the end how many bytes remain.
 */
#pragma once
// Reading a job file's bytes in the tests: a cursor over big-endian (or little-endian) values,
// and the bytes of a header or of a stream.

#include "platform/streams/CBufferStream_AC.h"
#include "platform/toolbox/Endian.h"
#include "printing/jobs/JobFileFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline std::vector<unsigned char> streamBytes(const CBufferStream_AC& stream) {
    return {stream.Bytes().begin(), stream.Bytes().end()};
}

inline std::vector<unsigned char> headerBytes(const tJobFileHeader& header) {
    CBufferStream_AC stream;
    writeJobHeader(stream, header);
    return streamBytes(stream);
}

class CByteCursor {
public:
    explicit CByteCursor(const std::vector<unsigned char>& bytes) : fBytes(bytes) {}

    template <typename T> T number(ByteOrder order = ByteOrder::big) {
        require(sizeof(T));
        const T value = loadNumber<T>(fBytes.data() + fAt, order);
        fAt += sizeof(T);
        return value;
    }
    UInt8 byte() { return number<UInt8>(); }
    SInt16 word(ByteOrder order = ByteOrder::big) { return number<SInt16>(order); }
    SInt32 longWord() { return number<SInt32>(); }
    float real() {
        const UInt32 bits = number<UInt32>();
        float value;
        // The byte order is settled on the integer before its bits are copied into the float: 40
        // A0 00 00 in the file gives 5.0.
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    std::string string() {
        // A string takes its length byte plus its text, with no padding: "5x7 Portrait" moves the
        // cursor by 13.
        const UInt8 length = byte();
        require(length);
        std::string text(reinterpret_cast<const char*>(fBytes.data() + fAt), length);
        fAt += length;
        return text;
    }
    // The offset of the block that starts here, then skips it.
    size_t skip(size_t count) {
        require(count);
        const size_t at = fAt;
        fAt += count;
        return at;
    }
    size_t at() const { return fAt; }
    size_t left() const { return fBytes.size() - fAt; }

private:
    void require(size_t count) {
        // Reading up to the very end passes; one byte more throws before the data is touched.
        if (fAt + count > fBytes.size())
            throw std::out_of_range("past the bytes");
    }
    // Held by reference, so the vector must outlive the cursor and must not be a temporary.
    const std::vector<unsigned char>& fBytes;
    size_t fAt = 0;
};

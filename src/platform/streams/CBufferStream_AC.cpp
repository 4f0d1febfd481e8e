/*
 * Serves reads and writes at one shared position, over either borrowed bytes or an owned vector; a
 * non-null fBorrowed decides which of them counts. The position stays within the size, and the
 * bounds checks rely on that.
 */
#include "platform/streams/CBufferStream_AC.h"

#include "platform/toolbox/Failure.h"
#include "platform/toolbox/ResultCodes.h"

#include <cstring>

CBufferStream_AC::CBufferStream_AC(size_t nominalSize) : fOwned(nominalSize, 0) {}

CBufferStream_AC::CBufferStream_AC(std::span<const unsigned char> bytes)
    : fBorrowed(bytes.data()), fBorrowedSize(bytes.size()) {
    if (fBorrowed == nullptr)
        fBorrowedSize = 0;
}

CBufferStream_AC::CBufferStream_AC(const void* bytes, size_t count)
    : CBufferStream_AC(std::span<const unsigned char>(static_cast<const unsigned char*>(bytes), count)) {}

size_t CBufferStream_AC::GetSize() const { return fBorrowed ? fBorrowedSize : fOwned.size(); }

std::span<const unsigned char> CBufferStream_AC::Bytes() const {
    if (fBorrowed)
        return {fBorrowed, fBorrowedSize};
    return {fOwned.data(), fOwned.size()};
}

void CBufferStream_AC::ReadBytes(void* buffer, size_t count) {
    if (count == 0)
        return;
    // Comparing with the bytes left avoids the overflow that fPosition + count could suffer.
    if (buffer == nullptr || count > GetSize() - fPosition)
        Failure(paramErr, 0);
    std::memcpy(buffer, Bytes().data() + fPosition, count);
    fPosition += count;
}

void CBufferStream_AC::WriteBytes(const void* buffer, size_t count) {
    if (count == 0)
        return;
    if (buffer == nullptr)
        Failure(paramErr, 0);
    if (fBorrowed) {
        // The copy keeps offsets the same, so the position still holds after the switch.
        fOwned.assign(fBorrowed, fBorrowed + fBorrowedSize);
        fBorrowed = nullptr;
        fBorrowedSize = 0;
    }
    // Only the part past the end grows the buffer: at position 8 of 10, writing 4 bytes resizes it
    // to 12.
    if (count > fOwned.size() - fPosition)
        fOwned.resize(fPosition + count);
    std::memcpy(fOwned.data() + fPosition, buffer, count);
    fPosition += count;
}

void CBufferStream_AC::SetPosition(size_t position) {
    if (position > GetSize())
        Failure(paramErr, 0);
    fPosition = position;
}

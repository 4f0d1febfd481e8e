#pragma once
// A stream in memory. It owns a buffer that grows as it is written, or reads borrowed bytes in
// place until the first write, which copies them.

#include "platform/streams/CStream_AC.h"

#include <span>
#include <vector>

class CBufferStream_AC : public CStream_AC {
public:
    CBufferStream_AC() = default;
    // Zero bytes up to the nominal size, so a value is never shorter than its record's length
    // even when the fields take fewer bytes.
    explicit CBufferStream_AC(size_t nominalSize);
    // Over bytes the caller keeps alive for as long as the stream only reads them.
    explicit CBufferStream_AC(std::span<const unsigned char> bytes);
    CBufferStream_AC(const void* bytes, size_t count);

    void ReadBytes(void* buffer, size_t count) override;
    void WriteBytes(const void* buffer, size_t count) override;
    size_t GetPosition() const override { return fPosition; }
    void SetPosition(size_t position) override;
    size_t GetSize() const override;

    std::span<const unsigned char> Bytes() const;

private:
    std::vector<unsigned char> fOwned;
    const unsigned char* fBorrowed = nullptr;
    size_t fBorrowedSize = 0;
    size_t fPosition = 0;
};

#pragma once
// Bounded reading of numbers from a block of bytes held in memory, in either byte order. A read
// past the end yields 0 and sets the failed flag; readers test it once where it matters.

#include "platform/toolbox/MacTypes.h"

#include <cstddef>
#include <span>

namespace vorn {

class CByteReader {
public:
    explicit CByteReader(std::span<const UInt8> bytes, bool bigEndian = true) : fBytes(bytes), fBig(bigEndian) {}

    std::size_t size() const { return fBytes.size(); }
    std::size_t position() const { return fPos; }
    std::size_t remaining() const { return fPos <= fBytes.size() ? fBytes.size() - fPos : 0; }
    bool failed() const { return fFailed; }
    void setBigEndian(bool big) { fBig = big; }

    void seek(std::size_t pos) {
        if (pos > fBytes.size()) {
            fFailed = true;
            pos = fBytes.size();
        }
        fPos = pos;
    }
    void skip(std::size_t count) { seek(count <= remaining() ? fPos + count : std::size_t(-1)); }

    // Count bytes at the current place, or an empty span (failed) when fewer remain.
    std::span<const UInt8> take(std::size_t count) {
        if (count > remaining()) {
            fFailed = true;
            fPos = fBytes.size();
            return {};
        }
        const auto part = fBytes.subspan(fPos, count);
        fPos += count;
        return part;
    }

    UInt8 u8() {
        const auto b = take(1);
        return b.empty() ? 0 : b[0];
    }
    UInt16 u16() {
        const auto b = take(2);
        if (b.empty())
            return 0;
        return fBig ? UInt16(b[0] << 8 | b[1]) : UInt16(b[1] << 8 | b[0]);
    }
    UInt32 u32() {
        const auto b = take(4);
        if (b.empty())
            return 0;
        return fBig ? UInt32(b[0]) << 24 | UInt32(b[1]) << 16 | UInt32(b[2]) << 8 | b[3]
                    : UInt32(b[3]) << 24 | UInt32(b[2]) << 16 | UInt32(b[1]) << 8 | b[0];
    }
    SInt16 s16() { return SInt16(u16()); }
    SInt32 s32() { return SInt32(u32()); }

private:
    std::span<const UInt8> fBytes;
    std::size_t fPos = 0;
    bool fBig = true;
    bool fFailed = false;
};

} // namespace vorn

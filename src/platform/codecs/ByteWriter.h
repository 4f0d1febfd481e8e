/*
 * Builds a growing byte vector in which u32 goes through u16 and u16 through u8, so the flag given
 * at construction settles the order: 0x01020304 becomes 01 02 03 04 when big-endian, 04 03 02 01
 * otherwise.
 */
#pragma once
// Private to the codec layer: numbers appended to a byte block in a chosen byte order.

#include "platform/toolbox/MacTypes.h"

#include <vector>

namespace vorn {

class CByteWriter {
public:
    explicit CByteWriter(bool bigEndian = true) : fBig(bigEndian) {}

    std::vector<UInt8>& bytes() { return fBytes; }
    std::size_t size() const { return fBytes.size(); }

    void u8(unsigned v) { fBytes.push_back(UInt8(v)); }
    void u16(unsigned v) {
        if (fBig)
            u8(v >> 8), u8(v);
        else
            u8(v), u8(v >> 8);
    }
    void u32(UInt32 v) {
        if (fBig)
            u16(v >> 16), u16(v & 0xFFFF);
        else
            u16(v & 0xFFFF), u16(v >> 16);
    }
    void zeros(std::size_t n) { fBytes.insert(fBytes.end(), n, 0); }
    void text(const char* s) {
        while (*s)
            u8(UInt8(*s++));
    }
    // Overwrites two bytes already appended; at + 1 must be below size(), as nothing checks it.
    void putU16At(std::size_t at, unsigned v) {
        fBytes[at] = UInt8(fBig ? v >> 8 : v);
        fBytes[at + 1] = UInt8(fBig ? v : v >> 8);
    }

private:
    std::vector<UInt8> fBytes;
    bool fBig;
};

} // namespace vorn

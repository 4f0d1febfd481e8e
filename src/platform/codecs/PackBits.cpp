/*
 * Run-length coder and decoder for byte rows. The packer alternates between repeat records and
 * literal records of at most 128 bytes, and the unpacker reads them until its output span is full,
 * so the output's size decides where unpacking ends.
 */
#include "platform/codecs/PackBits.h"

#include <cstring>

namespace vorn {

void packBits(std::span<const UInt8> in, std::vector<UInt8>& out) {
    std::size_t i = 0;
    const std::size_t n = in.size();
    while (i < n) {
        std::size_t run = 1;
        while (i + run < n && run < 128 && in[i + run] == in[i])
            ++run;
        if (run >= 3) {
            // A run of 3 gives 254, which reads back as -2, and one of 128 gives 129, or -127.
            out.push_back(UInt8(257 - run));
            out.push_back(in[i]);
            i += run;
            continue;
        }
        // A literal stretch until the next run of three or 128 bytes.
        std::size_t start = i, length = 0;
        while (i < n && length < 128) {
            if (i + 2 < n && in[i] == in[i + 1] && in[i] == in[i + 2])
                break;
            // The first pass cannot break, since the run here is under three, so length is at
            // least 1.
            ++i, ++length;
        }
        out.push_back(UInt8(length - 1));
        out.insert(out.end(), in.begin() + std::ptrdiff_t(start), in.begin() + std::ptrdiff_t(start + length));
    }
}

bool unpackBits(std::span<const UInt8> in, std::span<UInt8> out) {
    std::size_t i = 0, o = 0;
    while (o < out.size()) {
        if (i >= in.size())
            return false;
        const int header = SInt8(in[i++]);
        if (header >= 0) {
            const std::size_t count = std::size_t(header) + 1;
            if (count > in.size() - i || count > out.size() - o)
                return false;
            std::memcpy(out.data() + o, in.data() + i, count);
            i += count, o += count;
        } else if (header != -128) {
            // A header of -2 repeats the next byte 3 times; -128 falls through and produces
            // nothing.
            const std::size_t count = std::size_t(1 - header);
            if (i >= in.size() || count > out.size() - o)
                return false;
            std::memset(out.data() + o, in[i++], count);
            o += count;
        }
    }
    return true;
}

} // namespace vorn

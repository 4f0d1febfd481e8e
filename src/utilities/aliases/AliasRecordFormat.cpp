/*
 * Turns an alias target into its stored bytes and back. The encoder leaves room for the fixed
 * head, appends the texts and the optional numbers, fills in the head once the length is known and
 * closes with the checksum. The decoder checks the head, length and checksum before CTextReader
 * walks the variable part, so its reads must keep the same order and widths as the appends. A
 * failed check yields nothing at all, not a partly filled target.
 */
#include "utilities/aliases/AliasRecordFormat.h"

#include "platform/toolbox/Endian.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>

namespace {

constexpr size_t kHeadSize = kStoredSize<tAliasRecordHead>;
constexpr size_t kChecksumSize = 4;

// Each entry is one byte value worked through eight shifts, lowest bit first, so that the checksum
// can take a whole byte per step. Value 128 shifts down to 1 in seven rounds, and the eighth turns
// it into 0xEDB88320.
constexpr std::array<UInt32, 256> makeCrcTable() {
    std::array<UInt32, 256> table{};
    for (UInt32 i = 0; i < 256; ++i) {
        UInt32 c = i;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

constexpr std::array<UInt32, 256> kCrcTable = makeCrcTable();

// A text too long for its length prefix is refused, not cut: with an 8-bit prefix 255 bytes pass
// and 256 fail. With a 16-bit prefix "abc" is stored as 00 03 61 62 63.
template <typename Length> bool appendText(std::vector<unsigned char>& out, std::string_view text) {
    if (text.size() > std::numeric_limits<Length>::max())
        return false;
    const size_t at = out.size();
    out.resize(at + sizeof(Length));
    storeNumber(out.data() + at, Length(text.size()), ByteOrder::big);
    out.insert(out.end(), text.begin(), text.end());
    return true;
}

template <typename Number> void appendNumber(std::vector<unsigned char>& out, Number number) {
    const size_t at = out.size();
    out.resize(at + sizeof(Number));
    storeNumber(out.data() + at, number, ByteOrder::big);
}

constexpr UInt32 kNanosecondsPerSecond = 1'000'000'000;

// Reads the length-prefixed texts, and the numbers after them, from the bytes between the head
// and the checksum.
class CTextReader {
public:
    explicit CTextReader(std::span<const unsigned char> bytes) : fBytes(bytes) {}

    template <typename Length> bool read(std::string& text) {
        // fAt never passes the end, so this subtraction cannot wrap. Comparing with the bytes left
        // also avoids adding a stored length to the position, which could overflow.
        if (fBytes.size() - fAt < sizeof(Length))
            return false;
        const size_t length = loadNumber<Length>(fBytes.data() + fAt, ByteOrder::big);
        fAt += sizeof(Length);
        // The length comes from the stored bytes, so it is held against what is left before
        // anything is copied.
        if (fBytes.size() - fAt < length)
            return false;
        text.assign(reinterpret_cast<const char*>(fBytes.data() + fAt), length);
        fAt += length;
        return true;
    }
    template <typename Number> bool readNumber(Number& number) {
        if (fBytes.size() - fAt < sizeof(Number))
            return false;
        number = loadNumber<Number>(fBytes.data() + fAt, ByteOrder::big);
        fAt += sizeof(Number);
        return true;
    }
    bool atEnd() const { return fAt == fBytes.size(); }

private:
    std::span<const unsigned char> fBytes;
    size_t fAt = 0;
};

// Components separated by '/', none empty, "." or "..", and no null byte anywhere.
bool isCleanRelativePath(std::string_view path) {
    if (path.empty())
        return true;
    if (path.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    // The bound includes the size itself so that a trailing slash shows up as an empty last part:
    // "a/" gives "a" and then "", and is refused. After a proper last part, start is size + 1 and
    // the loop ends.
    while (start <= path.size()) {
        // find answers npos when no slash is left; min turns that into the end of the path.
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

bool isCleanAbsolutePath(std::string_view path) {
    if (path.empty() || path.front() != '/')
        return false;
    // The bare root "/" is accepted. Anything longer is checked without its first slash, so "//a"
    // fails on an empty first part.
    return path.size() == 1 || isCleanRelativePath(path.substr(1));
}

} // namespace

UInt32 aliasRecordChecksum(std::span<const unsigned char> bytes) {
    // Starting with all bits set makes leading zero bytes change the result. The final inversion
    // gives 0 for empty input.
    UInt32 crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes)
        crc = kCrcTable[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::optional<std::vector<unsigned char>> encodeAliasRecord(const tAliasTarget& target) {
    tAliasRecordHead head;
    // The flags tell the decoder which optional numbers follow the names. A folder with a birth
    // time but no generation gets 1 + 2 = 3.
    head.flags = UInt16((target.isFolder ? kAliasIsFolder : 0) | (target.birth ? kAliasHasBirthTime : 0) |
                        (target.generation ? kAliasHasGeneration : 0));
    head.vRefNum = target.vRefNum;
    head.parID = target.parID;
    head.dirID = target.dirID;
    head.deviceId = target.deviceId;
    head.inode = target.inode;

    // The first 40 bytes are held free for the head, which is written only when the final length
    // is known.
    std::vector<unsigned char> bytes(kHeadSize);
    if (!appendText<UInt16>(bytes, target.path) || !appendText<UInt16>(bytes, target.volumePath) ||
        !appendText<UInt8>(bytes, target.volumeName) || !appendText<UInt8>(bytes, target.targetName) ||
        !appendText<UInt8>(bytes, target.serverName))
        return std::nullopt;
    if (target.birth) {
        appendNumber<SInt64>(bytes, target.birth->seconds);
        appendNumber<UInt32>(bytes, target.birth->nanoseconds);
    }
    if (target.generation)
        appendNumber<UInt32>(bytes, *target.generation);
    // Counts the checksum that is not appended yet. With five empty texts and no optional numbers
    // this is 40 + 7 + 4 = 51.
    head.length = UInt32(bytes.size() + kChecksumSize);
    writeRecord(head, bytes, ByteOrder::big);
    // Taken after the head is in place, since it covers the head too, and before the buffer grows
    // by its own four bytes.
    const UInt32 checksum = aliasRecordChecksum(bytes);
    bytes.resize(bytes.size() + kChecksumSize);
    storeNumber(bytes.data() + bytes.size() - kChecksumSize, checksum, ByteOrder::big);
    return bytes;
}

std::optional<tAliasTarget> decodeAliasRecord(std::span<const unsigned char> bytes) {
    // Must come before the head is read, and keeps the size subtraction below from wrapping.
    if (bytes.size() < kHeadSize + kChecksumSize)
        return std::nullopt;
    tAliasRecordHead head;
    readRecord(head, bytes, ByteOrder::big);
    // An unknown flag is refused because it could announce data this decoder does not know how to
    // read. The exact length match refuses cut and padded records alike.
    if (head.signature != kAliasRecordSignature || head.version != kAliasRecordVersion ||
        (head.flags & ~(kAliasIsFolder | kAliasHasBirthTime | kAliasHasGeneration)) != 0 || head.length != bytes.size())
        return std::nullopt;
    const std::span<const unsigned char> covered = bytes.first(bytes.size() - kChecksumSize);
    // The checksum starts right behind the covered bytes, so this address lies outside that span
    // but still inside the record.
    if (loadNumber<UInt32>(covered.data() + covered.size(), ByteOrder::big) != aliasRecordChecksum(covered))
        return std::nullopt;

    tAliasTarget target;
    target.isFolder = (head.flags & kAliasIsFolder) != 0;
    target.vRefNum = head.vRefNum;
    target.parID = head.parID;
    target.dirID = head.dirID;
    target.deviceId = head.deviceId;
    target.inode = head.inode;
    CTextReader texts(covered.subspan(kHeadSize));
    if (!texts.read<UInt16>(target.path) || !texts.read<UInt16>(target.volumePath) ||
        !texts.read<UInt8>(target.volumeName) || !texts.read<UInt8>(target.targetName) ||
        !texts.read<UInt8>(target.serverName))
        return std::nullopt;
    if (head.flags & kAliasHasBirthTime) {
        vorn::tBirthTime birth;
        if (!texts.readNumber(birth.seconds) || !texts.readNumber(birth.nanoseconds) ||
            birth.nanoseconds >= kNanosecondsPerSecond)
            return std::nullopt;
        target.birth = birth;
    }
    if (head.flags & kAliasHasGeneration) {
        UInt32 generation = 0;
        if (!texts.readNumber(generation))
            return std::nullopt;
        target.generation = generation;
    }
    // Bytes left over mean that the contents do not match the flags and lengths, so the record is
    // refused even with a good checksum.
    if (!texts.atEnd())
        return std::nullopt;
    // The checksum shows only that the bytes are unchanged, so the paths are checked by
    // themselves. An empty volume path passes, as it stands for the volume's root.
    if (!isCleanAbsolutePath(target.path) || !isCleanRelativePath(target.volumePath))
        return std::nullopt;
    // A folder always has an id of its own; a file never has one.
    if (target.isFolder ? target.dirID <= 1 : target.dirID != 0)
        return std::nullopt;
    return target;
}

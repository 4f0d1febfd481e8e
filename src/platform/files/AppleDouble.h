#pragma once
// The AppleDouble format (version 2) of the side files that carry what a Linux file system has
// no place for: Finder information, the resource fork and the Finder comment. A side file is a
// header (magic, version, 16 filler bytes, entry count), a table of entry descriptors (id,
// offset, length) and the entries; all numbers big-endian.

#include "platform/streams/RecordLayout.h"
#include "platform/toolbox/MacTypes.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

// The 32 bytes of Finder information: for a file its type, creator, Finder flags, icon
// location and window, then 16 bytes of extended information kept as they stand. A folder's
// first 8 bytes are its window rectangle; its flags lie at the same place as a file's.
struct tFinderInfo {
    OSType type = 0;
    OSType creator = 0;
    UInt16 flags = 0;
    SInt16 locationV = 0;
    SInt16 locationH = 0;
    SInt16 folder = 0;
    UInt8 extended[16] = {};
};

template <> struct RecordDefinition<tFinderInfo> {
    using R = tFinderInfo;
    using Layout =
        RecordLayout<R, 32, Field<0, &R::type>, Field<4, &R::creator>, Field<8, &R::flags>, Field<10, &R::locationV>,
                     Field<12, &R::locationH>, Field<14, &R::folder>, Field<16, &R::extended>>;
};

bool isEmptyFinderInfo(const tFinderInfo& info);

namespace vorn {

enum : UInt32 {
    kAppleDoubleMagic = 0x00051607,
    kAppleDoubleVersion = 0x00020000,
};

// Entry ids.
enum : UInt32 {
    kAppleDoubleResourceFork = 2,
    kAppleDoubleComment = 4,
    kAppleDoubleFinderInfo = 9,
};

struct tAppleDoubleHeader {
    UInt32 magic = kAppleDoubleMagic;
    UInt32 version = kAppleDoubleVersion;
    UInt8 filler[16] = {};
    UInt16 count = 0;
};

struct tAppleDoubleDescriptor {
    UInt32 id = 0;
    UInt32 offset = 0;
    UInt32 length = 0;
};

// An entry with its bytes, as a side file is built from them.
struct tAppleDoubleEntry {
    UInt32 id = 0;
    std::vector<unsigned char> bytes;
};

// The largest side file read; a resource fork never comes near it.
inline constexpr UInt64 kMaxSideFileSize = UInt64(128) << 20;
inline constexpr size_t kMaxAppleDoubleEntries = 64;

// The header's size and the size of header plus descriptor table for a count of entries.
size_t appleDoubleHeaderSize();
size_t appleDoubleTableSize(size_t count);

// Reads the header from the file's first bytes: the entry count, or nothing (with the reason)
// when the magic, version or count is wrong or the table does not fit in the file.
std::optional<size_t> parseAppleDoubleHeader(std::span<const unsigned char> bytes, UInt64 fileSize,
                                             std::string* problem);
// Reads the descriptor table (the bytes from the file's start through the table) and checks
// every entry against the file size and the ids against each other. Nothing, with the reason,
// when the table cannot be trusted.
std::optional<std::vector<tAppleDoubleDescriptor>>
parseAppleDoubleTable(std::span<const unsigned char> bytes, size_t count, UInt64 fileSize, std::string* problem);

// A whole side file holding the entries in their order.
std::vector<unsigned char> buildAppleDouble(const std::vector<tAppleDoubleEntry>& entries);

} // namespace vorn

template <> struct RecordDefinition<vorn::tAppleDoubleHeader> {
    using R = vorn::tAppleDoubleHeader;
    using Layout =
        RecordLayout<R, 26, Field<0, &R::magic>, Field<4, &R::version>, Field<8, &R::filler>, Field<24, &R::count>>;
};

template <> struct RecordDefinition<vorn::tAppleDoubleDescriptor> {
    using R = vorn::tAppleDoubleDescriptor;
    using Layout = RecordLayout<R, 12, Field<0, &R::id>, Field<4, &R::offset>, Field<8, &R::length>>;
};

#pragma once
// Our alias record: where a file or folder was, told in three ways, so that it can be found
// again by its path, by the same place on a volume of the same name (a card or disk mounted
// elsewhere) or by its identity (device and inode number, and the birth time and inode
// generation that tell it from a later item given the same inode number) after it was moved.
// The record is opaque to its users: stored as bytes under an alias id, or as a resource of an
// alias file.
//
// Stored form, every number big-endian:
//    0  signature 'VNal'
//    4  version, 1; a record of another version is never read
//    6  flags: bit 0 set when the target is a folder, bit 1 when the birth time follows the
//       names, bit 2 when the inode generation follows; no other bit may be set
//    8  the record's whole length, checksum included
//   12  volume reference number
//   14  reserved, 0
//   16  id of the folder that holds the target (fsRtParID for a volume's root)
//   20  the target's own folder id (fsRtDirID for a volume's root); 0 for a file
//   24  device number of the target's file system (64 bits)
//   32  the target's inode number (64 bits)
//   40  full path, UTF-8: 16-bit length, bytes
//       path inside the volume, UTF-8, no leading '/', empty for the root: 16-bit length, bytes
//       volume name, Mac OS Roman: 8-bit length, bytes
//       the target's name, Mac OS Roman: 8-bit length, bytes
//       file-server name of a network volume, Mac OS Roman, else empty: 8-bit length, bytes
//       with bit 1: the target's birth time, seconds since 1970 (64 bits, signed) and
//       nanoseconds (32 bits, below 1,000,000,000)
//       with bit 2: the target's inode generation (32 bits)
//   A record without them (its file system keeps neither, or it was written before them) reads
//   as before.
//   end-4  CRC-32 (the IEEE 802.3 polynomial) of every byte before it
//
// A reader checks all of it: a record that is short, long, of another version, fails its
// checksum, or holds a path with "." or ".." components, is refused as a whole.

#include "platform/files/DirectoryIndex.h"
#include "platform/streams/RecordLayout.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/MacTypes.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

inline constexpr OSType kAliasRecordSignature = fourCC("VNal");
inline constexpr UInt16 kAliasRecordVersion = 1;
inline constexpr UInt16 kAliasIsFolder = 0x0001;
inline constexpr UInt16 kAliasHasBirthTime = 0x0002;
inline constexpr UInt16 kAliasHasGeneration = 0x0004;

// The fixed head of a stored record.
struct tAliasRecordHead {
    OSType signature = kAliasRecordSignature;
    UInt16 version = kAliasRecordVersion;
    UInt16 flags = 0;
    UInt32 length = 0;
    SInt16 vRefNum = 0;
    UInt16 reserved = 0;
    SInt32 parID = 0;
    SInt32 dirID = 0;
    UInt64 deviceId = 0;
    UInt64 inode = 0;
};

template <> struct RecordDefinition<tAliasRecordHead> {
    using R = tAliasRecordHead;
    using Layout =
        RecordLayout<R, 40, Field<0, &R::signature>, Field<4, &R::version>, Field<6, &R::flags>, Field<8, &R::length>,
                     Field<12, &R::vRefNum>, Field<14, &R::reserved>, Field<16, &R::parID>, Field<20, &R::dirID>,
                     Field<24, &R::deviceId>, Field<32, &R::inode>>;
};

// What a record tells about its target.
struct tAliasTarget {
    bool isFolder = false;
    SInt16 vRefNum = 0;
    SInt32 parID = 0;
    SInt32 dirID = 0;
    UInt64 deviceId = 0;
    UInt64 inode = 0;
    std::string path;       // UTF-8, absolute
    std::string volumePath; // UTF-8, relative to the volume's mount point
    std::string volumeName; // Mac OS Roman
    std::string targetName; // Mac OS Roman
    std::string serverName; // Mac OS Roman
    // Nothing: the file system keeps none, or the record is older than these fields.
    std::optional<vorn::tBirthTime> birth;
    std::optional<UInt32> generation;

    friend bool operator==(const tAliasTarget&, const tAliasTarget&) = default;
};

// The stored record; nothing when a path is longer than 65535 bytes or a name than 255.
std::optional<std::vector<unsigned char>> encodeAliasRecord(const tAliasTarget& target);
// The target a stored record tells of; nothing for a record that fails any check.
std::optional<tAliasTarget> decodeAliasRecord(std::span<const unsigned char> bytes);

// CRC-32 of the IEEE 802.3 polynomial, as the record's last four bytes hold it.
UInt32 aliasRecordChecksum(std::span<const unsigned char> bytes);

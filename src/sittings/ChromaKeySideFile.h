#pragma once
// The chroma-key template side file (".ck", named and placed by the drag-and-drop page): a
// 528-byte header and one chroma-key image record, 11,696 bytes in all. The old program wrote
// both parts as they lay in its little-endian memory, so every number here is little-endian.
// The reader checks the header's mark, version, count and record length and the file's size
// before it takes anything.

#include "platform/files/FileTypes.h"
#include "platform/streams/RecordLayout.h"
#include "platform/toolbox/MacTypes.h"
#include "sittings/PerImageRecords.h"

#include <span>
#include <vector>

struct tHeaderInfo {
    UInt16 mark = 0;          // 19789, the bytes "MM"
    UInt16 zero = 0;
    UInt32 version = 0;       // 1100
    UInt32 recordCount = 0;   // 1
    UInt32 recordLength = 0;  // kCKImagePropertiesSize
    unsigned char reserved[512] = {};
};

template <> struct RecordDefinition<tHeaderInfo> {
    using R = tHeaderInfo;
    using Layout = RecordLayout<R, 528, Field<0, &R::mark>, Field<2, &R::zero>, Field<4, &R::version>,
                                Field<8, &R::recordCount>, Field<12, &R::recordLength>, Field<16, &R::reserved>>;
};

inline constexpr UInt16 kCKSideFileMark = 19789;
inline constexpr UInt32 kCKSideFileVersion = 1100;
inline constexpr size_t kCKSideFileHeaderSize = kStoredSize<tHeaderInfo>;
inline constexpr size_t kCKSideFileSize = kCKSideFileHeaderSize + kCKImagePropertiesSize;

// Clears the header and sets its values.
void fillHeaderInfo(tHeaderInfo* header);

// The whole side file's bytes for a record.
std::vector<unsigned char> ckSideFileBytes(const tCKImageProperties& record);
// True with the record taken from a side file's bytes; false (record untouched) when the bytes
// are not a side file of this form.
bool readCKSideFileBytes(std::span<const unsigned char> bytes, tCKImageProperties& record);

// Writes the side file whole (a failed write leaves the old file as it was); noErr or the code,
// already reported.
OSErr saveCKPropertiesToTemplateFile(const FSSpec& file, const tCKImageProperties* record);
// False when the file does not exist; a file that cannot be read or is not a side file of this
// form is reported and answers false; the record is untouched unless the answer is true.
bool loadCKPropertiesFromTemplateFile(const FSSpec& file, tCKImageProperties* record);

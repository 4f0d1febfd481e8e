#pragma once
// Byte order of stored records. Records are stored big-endian and worked on in host order; the
// converters change a value or record in place. The reading direction (swap…) converts only
// on a little-endian host, the writing direction (swapFromHost_…) whenever its flag is set.

#include "platform/streams/RecordLayout.h"
#include "platform/toolbox/MacTypes.h"

#include <bit>

// Inline, like the two record templates below, so that libraries which do not link the
// settings can convert their own records.
inline bool isRunningOnIntelCPU() { return std::endian::native == std::endian::little; }

void swapUInt16(UInt16& value, bool flag);
void swapUInt32(UInt32& value, bool flag);
void swapFloat32(float& value, bool flag);
void swapFromHost_UInt16(UInt16& value, bool flag);
void swapFromHost_UInt32(UInt32& value, bool flag);
// Used when reading print counts.
void swapToHost_UInt32(UInt32& value, bool flag);
void swapFromHost_Float32(float& value, bool flag);
void swapFromHost_Double(double& value, bool flag);

// The two directions of every record converter: the numbers its definition converts.
template <DefinedRecord R> void swapRecordToHost(R& record, bool flag) {
    if (flag && isRunningOnIntelCPU())
        reverseRecordNumbers(record);
}

template <DefinedRecord R> void swapRecordFromHost(R& record, bool flag) {
    if (flag)
        reverseRecordNumbers(record);
}

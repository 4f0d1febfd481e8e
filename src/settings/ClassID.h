#pragma once
// The class identifier that precedes every object record in template and print job files.

#include "settings/ByteOrder.h"

struct tClassID {
    UInt32 recordVersion = 0;
    OSType typeCode = 0;
};

template <> struct RecordDefinition<tClassID> {
    using R = tClassID;
    using Layout = RecordLayout<R, 8, Field<0, &R::recordVersion>, Field<4, &R::typeCode>>;
};

// There is no reading direction: readers convert the two values with swapUInt32.
void swapFromHost_ClassID(tClassID& record, bool flag);

#include "utilities/NamingSettings.h"

namespace {

tBaseNameStruct gStandInBaseNameRecord;
BaseNamePrefSource gSource = nullptr;

} // namespace

tBaseNameStruct* getBaseNamePrefPtr() {
    if (gSource) {
        if (tBaseNameStruct* record = gSource())
            return record;
    }
    return &gStandInBaseNameRecord;
}

void setBaseNamePrefSource(BaseNamePrefSource source) { gSource = source; }

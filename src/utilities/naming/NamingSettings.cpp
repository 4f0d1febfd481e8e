/*
 * Hands out the installed base-name record, falling back to one static record of factory values
 * whenever the installed source answers null.
 */
#include "utilities/naming/NamingSettings.h"

namespace {

tBaseNameStruct gStandInBaseNameRecord;

tBaseNameStruct* standInBaseNameRecord() { return &gStandInBaseNameRecord; }

} // namespace

constinit vorn::Installed<BaseNamePrefSource> gBaseNamePrefSource{standInBaseNameRecord};

tBaseNameStruct* getBaseNamePrefPtr() {
    if (tBaseNameStruct* record = gBaseNamePrefSource.get()())
        return record;
    return &gStandInBaseNameRecord;
}

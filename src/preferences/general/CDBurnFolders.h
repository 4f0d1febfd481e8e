#pragma once
// The two folders used when a CD is burnt: the customer CD folder, where a customer's images
// are collected, and the CD burn folder. Each keeps its alias under its own id.

#include "platform/streams/RecordLayout.h"
#include "platform/toolbox/MacTypes.h"
#include "settings/FolderRecords.h"

class CStream_AC;

inline constexpr SInt16 kCDBurnPrefsResID = 5087;
inline constexpr SInt16 kCustomerCDFolderAliasID = 4526;
inline constexpr SInt16 kCDBurnFolderAliasID = 4527;

struct tCDBurnPrefs {
    tFolderFSSpec customerCDFolder;
    tFolderFSSpec cdBurnFolder;
    unsigned char reserved[512] = {};
};

template <> struct RecordDefinition<tCDBurnPrefs> {
    using R = tCDBurnPrefs;
    using Layout = RecordLayout<R, 1236, Field<0, &R::customerCDFolder>, Field<362, &R::cdBurnFolder>,
                                Field<724, &R::reserved>>;
};

tCDBurnPrefs* getMyCDBurnPrefs();
// Clears the whole record, then writes the factory values (folders unset, titles set).
bool setMyCDBurnPrefsToFactoryDefaults(tCDBurnPrefs* record);

// Both folders of the global record from their stored aliases; a folder whose alias is missing
// or does not resolve keeps what it holds.
void refreshCDBurnFoldersFromAliases();

// Stored order in the user defaults: both folder choices, the reserved bytes raw.
void writeCDBurnPrefs(CStream_AC& stream, const tCDBurnPrefs& record);
void readCDBurnPrefs(CStream_AC& stream, tCDBurnPrefs& record);

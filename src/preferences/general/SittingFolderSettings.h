#pragma once
// The sitting-folder settings: the main images folder, inside which every sitting folder is
// made, and the special images folder for single saved images. Each folder is kept as a folder
// reference {volume, id}, as a location with its volume's name, and as an alias record (ids
// 4505 and 4509) that start-up resolves first.

#include "platform/streams/MStreamable_AC.h"
#include "platform/streams/RecordLayout.h"
#include "platform/toolbox/MacTypes.h"
#include "utilities/startup/WorkFolders.h"

struct tSittingDirectoryStruct {
    SInt16 specialFolderVolume = 0;
    SInt32 specialFolderID = 0;
    SInt16 mainFolderVolume = 0;
    SInt32 mainFolderID = 0;
    tmyFSSpec mainFolder;
    tmyFSSpec specialFolder;
    SInt16 findOrCreateMainFolder = 0; // start-up finds or creates the folder; 0 only reports it missing
    SInt16 findOrCreateSpecialFolder = 0;
    unsigned char reserved[128] = {}; // kept as read: the factory setter leaves it
};

template <> struct RecordDefinition<tSittingDirectoryStruct> {
    using R = tSittingDirectoryStruct;
    using Layout = RecordLayout<R, 348, Field<0, &R::specialFolderVolume>, Field<2, &R::specialFolderID>,
                                Field<6, &R::mainFolderVolume>, Field<8, &R::mainFolderID>, Field<12, &R::mainFolder>,
                                Field<114, &R::specialFolder>, Field<216, &R::findOrCreateMainFolder>,
                                Field<218, &R::findOrCreateSpecialFolder>, Field<220, &R::reserved>>;
};

// The global record; never null.
tSittingDirectoryStruct* getMySittingDirectoryPrefs();
// Both folders unset, both switches on; the reserved bytes are left. False for null.
bool setMySittingDirectoryPrefToFactoryDefaults(tSittingDirectoryStruct* record);
// Accepts the record unchanged.
void validateSittingDirectoryPrefs(tSittingDirectoryStruct* record);
// The same conversion serves both directions.
void swapFromHost_MySittingDirectoryStruct(tSittingDirectoryStruct& record, bool flag);

// The stored form in the user defaults, kept under "sittingFoldersPref". A value that ends early
// throws TFailure to the caller after taking the fields before the failing read.
class TSittingDirectoryPrefObject : public MStreamable_AC {
public:
    void ReadFrom(CStream_AC* stream) override;
    void WriteTo(CStream_AC* stream) const override;
};

void writeSittingDirectoryPrefs(CStream_AC& stream, const tSittingDirectoryStruct& record);
void readSittingDirectoryPrefs(CStream_AC& stream, tSittingDirectoryStruct& record);

// The start-up check of both folders (special first, then main): the alias, when it resolves,
// gives the folder; otherwise, with the folder's switch on, the folder is found again by volume
// and id or the default folder ("MAIN IMAGES FOLDER ƒ", "SPECIAL IMAGES FOLDER ƒ") is created
// beside the application; with the switch off the operator is told the folder does not exist.
// A folder found or made gets its references refreshed and its alias saved.
void validateSittingFolders();

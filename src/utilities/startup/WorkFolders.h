#pragma once
// The configured work folders at start-up (spool, main images, special images): found again
// where they were, or on a volume of the stored name, or created beside the application.

#include "platform/files/FileTypes.h"
#include "platform/streams/RecordLayout.h"
#include "platform/toolbox/Installed.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"

#include <functional>
#include <string>
#include <string_view>

// A folder location kept inside settings records: the folder's ordinary specification and the
// name of its volume, by which the volume is found again when its reference number changed.
// A volume of kUnsetVolumeRefNum means the folder is not set.
struct tmyFSSpec {
    FSSpec fsSpec;
    Str31 volumeName;
};

template <> struct RecordDefinition<tmyFSSpec> {
    using R = tmyFSSpec;
    using Layout = RecordLayout<R, 102, Field<0, &R::fsSpec>, Field<70, &R::volumeName>>;
};

// True when the configured folder (volume, *dirID, record) still exists: on the given volume
// when it still has the stored name (its current id replaces *dirID when the record's
// specification finds it), else on a mounted volume of the stored name, else by its id on the
// given volume. foundVRefNum gets the volume of the last stage tried; a folder found by its
// specification gives its own (a disk's, when one is mounted on it). False at once for an
// unset volume.
bool AttemptToFindFolder(SInt16 vRefNum, SInt32* dirID, tmyFSSpec* folder, SInt16& foundVRefNum);

// With `create`: shows "Creating Folder - " and the name as the start-up status, creates the
// folder (or takes the one there) inside the folder that holds the application, stores its
// volume and own id in vRefNum and dirID, its ordinary specification and its volume's name in
// the record, and answers true; false, with nothing stored, when it cannot be made. Without
// `create`: shows "Unable to Find <label>:\r  Volume: <volume>\r  Folder: <folder>" (the volume
// "Desktop" when the record has no volume name) and answers false. False for a null record.
bool AttemptToCreateDefaultFolder(bool create, SInt16& vRefNum, SInt32& dirID, tmyFSSpec* folder,
                                  ConstStr255Param folderName, ConstStr255Param label);

// A folder the settings keep that the start cannot find, said on the screen whatever the message
// setting says and in the log: `message` (the station's words for that folder), then where the
// folder was kept (the path its alias record holds, else its volume's name and its own) and why
// it is not there, in the system's words. A folder never chosen has no place to name.
void tellKeptFolderMissing(const std::string& message, short aliasID, std::string_view volumeName,
                           std::string_view folderName);

// Where start-up status texts go: the splash window's status line once it exists. Until one is
// installed (and headless) they are written to the log file.
using StartupStatusSink = std::function<void(ConstStr255Param text)>;
extern vorn::Installed<StartupStatusSink> gStartupStatusSink;
void showStartupStatus(ConstStr255Param text);

#pragma once
// Making alias records of items and finding their targets again. A target is looked for in
// this order, and the first place that holds an item of the recorded kind (file or folder) wins:
//   1. the recorded path;
//   2. the recorded path inside the volume, on each mounted volume of the recorded name (a card
//      or disk mounted elsewhere, or a copy of it);
//   3. the recorded identity: on a volume of the recorded device, the folder of the recorded id
//      through the directory ids (which search for folders that were moved), or for a file the
//      item of the recorded inode number in the folder of its recorded parent id; the item found
//      must have the recorded device and inode numbers, and the recorded birth time where the
//      record and the file system both know one (for a folder whose record has none, the birth
//      time the directory index recorded for it at the recorded path): a later item that was
//      given a removed item's inode number is never taken for it.
// Links are followed: a record tells of the item a link leads to.

#include "platform/files/FileTypes.h"
#include "platform/files/VolumeTable.h"
#include "platform/toolbox/MacTypes.h"
#include "utilities/aliases/AliasRecordFormat.h"

#include <filesystem>
#include <span>
#include <string>
#include <vector>

// What a record of an existing item holds: noErr, else the code of the stage that failed
// (fnfErr for a missing item, nsvErr when no mounted volume holds it).
OSErr aliasTargetForPath(const std::filesystem::path& item, tAliasTarget* target);
// The stored record of an existing item; paramErr when a path is too long for the record.
OSErr makeAliasRecord(const std::filesystem::path& item, std::vector<unsigned char>* record);

// Where the target is now: noErr and its path, or fnfErr when no stage finds it.
OSErr resolveAliasTarget(const tAliasTarget& target, std::filesystem::path* item);
// The same for a stored record; paramErr for a record that cannot be read.
OSErr resolveAliasRecord(std::span<const unsigned char> record, std::filesystem::path* item);
// The same, given as the target's file specification (the ordinary form, a folder included).
OSErr resolveAliasRecord(std::span<const unsigned char> record, FSSpec* spec);

// The name of the file server that a network volume comes from, Mac OS Roman; empty for a
// local volume.
std::string fileServerName(const tMountedVolume& volume);

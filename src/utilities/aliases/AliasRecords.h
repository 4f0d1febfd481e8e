#pragma once
// Alias records of important files and folders, kept in the user defaults under
// "AliasHandle " and the alias id in decimal, the record's bytes stored unchanged. The record is
// ours (AliasRecordFormat.h) and is resolved by path, then volume name, then identity
// (AliasResolution.h). Event-thread calls.
//
// The forms for the folder records of the settings (tFolderFSSpec) are in
// settings/FolderRecordAliases.h, the settings library being above this one.

#include "platform/files/FileTypes.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"

#include <functional>
#include <string>
#include <vector>

// An alias record in a relocatable block.
using AliasHandle = Handle;

// Alias ids of the folders kept in the settings.
enum : short {
    kMainImagesFolderAliasID = 4505,
    kSpoolFolderAliasID = 4506,
    kSpecialImagesFolderAliasID = 4509,
};

// The user-defaults key of an alias id: "AliasHandle 4505".
std::string aliasHandleKey(short aliasID);

// Makes the alias record of an existing item and stores it under the id, writing the user
// defaults out at once: noErr, or the platform code when the record cannot be made (after the
// message "SaveFSSpecAsAliasHandle FAILED???"); nothing is stored then.
OSErr SaveFSSpecAsAliasHandle(FSRef* ref, short aliasID);
// The same for a file specification. When it names no existing item, nothing is stored or
// shown and its code is returned.
OSErr SaveFSSpecAsAliasHandle(FSSpec* spec, short aliasID);

// The record stored under the id in a new block the caller disposes of; null when none is
// stored (or the block cannot be had).
AliasHandle ReadAliasHandle(short aliasID);

// Resolves the record stored under the id: true with the file specification of the item found
// (ordinary form, folders included); false, the file specification untouched, when nothing is
// stored, the record is damaged or of another version, or the target is not found.
bool validateIfAliasHandle(FSSpec* spec, short aliasID);

// Where the record stored under the id says its item was (absolute, UTF-8); empty when none is
// stored or it cannot be read. It names a folder the start cannot find.
std::string aliasTargetPath(short aliasID);

// The file-server name (empty for a local volume), the volume name and the target's name
// (each cut at 63 characters) of a record: noErr, -1 for a null alias, paramErr with the
// names emptied for a record that cannot be read.
OSErr getAliasInfo(AliasHandle alias, Str63& server, Str63& volume, Str63& target);
// The file-server name of the record stored under the id: getAliasInfo's code, or -1 when
// nothing is stored.
OSErr getServerNameFromAliasHandleID(short aliasID, Str63& server);

// SaveFSSpecAsAliasHandle for a folder the operator chose: while a window with OK and Cancel is
// open around the choice the record is held until its OK (HeldChoices.h), `putBack` undoing what
// the choice changed in memory when it is dropped; otherwise it is stored at once. The codes of
// SaveFSSpecAsAliasHandle. The held record is what ReadAliasHandle and the others read meanwhile.
OSErr SaveChosenFolderAlias(FSSpec* spec, short aliasID, std::function<void()> putBack = {});

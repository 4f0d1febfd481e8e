/*
 * Turns files and folders into alias records, keeps them in the user defaults by id, and reads,
 * resolves or describes them again. Reading by id goes through storedRecord, so a record still
 * held by an open window wins over the stored one. Making, decoding and resolving the bytes is
 * left to the alias resolution and format code. SaveFSSpecAsAliasHandle writes at once, while
 * SaveChosenFolderAlias passes its write to takeChoice, which decides when it runs.
 */
#include "utilities/aliases/AliasRecords.h"

#include "platform/defaults/UserDefaults.h"
#include "platform/files/FileSpecs.h"
#include "platform/toolbox/Memory.h"
#include "platform/toolbox/ResultCodes.h"
#include "utilities/aliases/AliasResolution.h"
#include "utilities/aliases/HeldChoices.h"
#include "utilities/operator/UserMessages.h"
#include "utilities/program/CocoaContext.h"

#include <cstring>
#include <optional>
#include <span>
#include <vector>

namespace {

constexpr OSErr kNoAlias = -1;

// The record a window holds for the id until its OK, else the stored one.
std::optional<tDefaultsData> storedRecord(short aliasID) {
    // The pointer leads into a held choice, which a later choice or the window's end can remove,
    // so the bytes are copied out at once.
    if (const std::vector<unsigned char>* held = heldAliasRecord(aliasID))
        return tDefaultsData(held->begin(), held->end());
    CocoaContext scope;
    return defaultsData(ReadFromMyUserDefaults(aliasHandleKey(aliasID)));
}

std::span<const unsigned char> handleBytes(AliasHandle alias) {
    return {reinterpret_cast<const unsigned char*>(*alias), GetHandleSize(alias)};
}

} // namespace

std::string aliasHandleKey(short aliasID) { return "AliasHandle " + std::to_string(aliasID); }

OSErr SaveFSSpecAsAliasHandle(FSRef* ref, short aliasID) {
    CocoaContext scope;
    std::vector<unsigned char> record;
    const OSErr err = ref ? makeAliasRecord(ref->path, &record) : OSErr(paramErr);
    if (err != noErr) {
        DisplayNormalMessage("SaveFSSpecAsAliasHandle FAILED???");
        return err;
    }
    WriteToMyUserDefaults(std::move(record), aliasHandleKey(aliasID), true);
    return noErr;
}

OSErr SaveFSSpecAsAliasHandle(FSSpec* spec, short aliasID) {
    FSRef ref;
    if (OSErr err = FSpMakeFSRef(spec, &ref))
        return err;
    return SaveFSSpecAsAliasHandle(&ref, aliasID);
}

AliasHandle ReadAliasHandle(short aliasID) {
    const auto record = storedRecord(aliasID);
    if (!record)
        return nullptr;
    // The block has exactly the record's size, since handleBytes later takes the record's length
    // from GetHandleSize.
    AliasHandle alias = NewHandle(record->size());
    if (!alias)
        return nullptr;
    // An empty vector may give a null data pointer, which memcpy must not get even for zero bytes.
    if (!record->empty())
        std::memcpy(*alias, record->data(), record->size());
    return alias;
}

bool validateIfAliasHandle(FSSpec* spec, short aliasID) {
    if (!spec)
        return false;
    const auto record = storedRecord(aliasID);
    if (!record)
        return false;
    // Resolving into a local keeps the caller's specification as it was when the target is not
    // found.
    FSSpec resolved;
    if (resolveAliasRecord(*record, &resolved) != noErr)
        return false;
    *spec = resolved;
    return true;
}

std::string aliasTargetPath(short aliasID) {
    const auto record = storedRecord(aliasID);
    const auto target = record ? decodeAliasRecord(*record) : std::nullopt;
    return target ? target->path : std::string();
}

OSErr getAliasInfo(AliasHandle alias, Str63& server, Str63& volume, Str63& target) {
    if (!alias || !*alias)
        return kNoAlias;
    const auto info = decodeAliasRecord(handleBytes(alias));
    server = Str63(info ? info->serverName : std::string());
    volume = Str63(info ? info->volumeName : std::string());
    target = Str63(info ? info->targetName : std::string());
    return info ? OSErr(noErr) : OSErr(paramErr);
}

OSErr getServerNameFromAliasHandleID(short aliasID, Str63& server) {
    // The block belongs to this function. getAliasInfo fills the caller's strings, so it can be
    // disposed of before returning.
    AliasHandle alias = ReadAliasHandle(aliasID);
    if (!alias)
        return kNoAlias;
    Str63 volume, target;
    const OSErr err = getAliasInfo(alias, server, volume, target);
    DisposeHandle(alias);
    return err;
}

OSErr SaveChosenFolderAlias(FSSpec* spec, short aliasID, std::function<void()> putBack) {
    FSRef ref;
    if (OSErr err = FSpMakeFSRef(spec, &ref))
        return err;
    std::vector<unsigned char> record;
    if (OSErr err = makeAliasRecord(ref.path, &record)) {
        DisplayNormalMessage("SaveFSSpecAsAliasHandle FAILED???");
        return err;
    }
    const std::string key = aliasHandleKey(aliasID);
    // The store function captures the key and record by value because it may run long after this
    // call returns. The second copy of the record, under the alias id, is what heldAliasRecord
    // finds meanwhile.
    takeChoice({.key = key,
                .store = [key, record] { WriteToMyUserDefaults(record, key, true); },
                .putBack = std::move(putBack),
                .aliasID = aliasID,
                .aliasRecord = record});
    return noErr;
}

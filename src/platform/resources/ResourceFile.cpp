/*
 * Keeps the open resource files in one chain and moves their forks between a storage and memory.
 * Opening reads a fork's bytes, decodes them and appends a CResourceFile to the chain; updating
 * copies changed handles into that fork, encodes it and writes it back; closing updates, disposes
 * of the handles and drops the entry. The chain, the current number and the last number given out
 * are shared state behind files(), and the file calls report their result through setResError. An
 * in-memory storage, which keeps forks in a map, is defined here too.
 */
#include "platform/resources/ResourceFile.h"
#include "platform/resources/SideFileForkStorage.h"

#include "platform/resources/ResourceManager.h"
#include "platform/toolbox/Memory.h"
#include "platform/toolbox/ResultCodes.h"

#include <algorithm>
#include <memory>

namespace {

using vorn::CResourceFile;

// The open permission that allows reading only.
constexpr SInt8 kReadOnlyPermission = 1;
constexpr SInt16 kLastRefNum = 0x7FFF;

struct tResourceFiles {
    // Held by pointer, so a CResourceFile keeps its address while the vector grows or closes other
    // files.
    std::vector<std::unique_ptr<CResourceFile>> chain; // oldest first
    SInt16 current = 0;
    SInt16 lastRefNum = 0;
};

tResourceFiles& files() {
    static tResourceFiles state;
    return state;
}

// Looked up again at each call, so a file is written to whatever storage is installed at that
// moment, not to the one it was read from.
MResourceForkStorage& storage() {
    MResourceForkStorage* installed = gResourceForkStorage.get();
    return installed ? *installed : sideFileForkStorage();
}

// Works on the text of the path alone: "a/./b" and "a/x/../b" both become "a/b", while a link or a
// relative spelling of the same file stays a different path.
std::filesystem::path normal(const std::filesystem::path& file) { return file.lexically_normal(); }

auto positionOf(SInt16 refNum) {
    auto& chain = files().chain;
    return std::find_if(chain.begin(), chain.end(), [refNum](const auto& f) { return f->refNum() == refNum; });
}

// Compares paths exactly, so the caller must pass a normal path, as FSpOpenResFile does for the
// paths it stores.
CResourceFile* openFileAt(const std::filesystem::path& path) {
    for (const auto& file : files().chain)
        if (file->path() == path)
            return file.get();
    return nullptr;
}

// Numbers are not handed out again soon, so that a stale number rarely names another file.
SInt16 freeRefNum() {
    SInt16& last = files().lastRefNum;
    for (int tries = 0; tries < kLastRefNum; ++tries) {
        // Counts on from the last number, even if that file is closed: after 1 and 2 are opened
        // and 2 is closed, the next is 3. 32767 is followed by 1, which avoids overflow and skips
        // 0, the mark for no file.
        last = last >= kLastRefNum ? SInt16(1) : SInt16(last + 1);
        if (!vorn::findResourceFile(last))
            return last;
    }
    return 0;
}

} // namespace

// --- In-memory storage ---

OSErr CMemoryResourceForkStorage::readResourceFork(const std::filesystem::path& file,
                                                   std::vector<unsigned char>& bytes) {
    const tStoredFile* stored = find(file);
    if (!stored)
        return fnfErr;
    bytes = stored->resourceFork;
    return noErr;
}

OSErr CMemoryResourceForkStorage::writeResourceFork(const std::filesystem::path& file,
                                                    std::span<const unsigned char> bytes) {
    const auto it = fFiles.find(normal(file));
    if (it == fFiles.end())
        return fnfErr;
    it->second.resourceFork.assign(bytes.begin(), bytes.end());
    return noErr;
}

OSErr CMemoryResourceForkStorage::createFile(const std::filesystem::path& file, OSType creator, OSType fileType) {
    // try_emplace does nothing when the key exists, so a stored file keeps its type, creator and
    // fork.
    fFiles.try_emplace(normal(file), tStoredFile{creator, fileType, {}});
    return noErr;
}

const CMemoryResourceForkStorage::tStoredFile*
CMemoryResourceForkStorage::find(const std::filesystem::path& file) const {
    const auto it = fFiles.find(normal(file));
    return it == fFiles.end() ? nullptr : &it->second;
}

void CMemoryResourceForkStorage::put(const std::filesystem::path& file, tStoredFile content) {
    fFiles[normal(file)] = std::move(content);
}

void CMemoryResourceForkStorage::remove(const std::filesystem::path& file) { fFiles.erase(normal(file)); }

// Not a question: without one installed the side files serve, as every program keeps them; tests install their own.
constinit vorn::Installed<MResourceForkStorage*> gResourceForkStorage;

// --- One open file ---

namespace vorn {

// The pointer leads into fLoaded and holds until that entry is erased.
const tResourceKey* CResourceFile::keyOf(Handle handle) const {
    for (const auto& [key, loaded] : fLoaded)
        if (loaded.handle == handle)
            return &key;
    return nullptr;
}

void CResourceFile::commit(const tResourceKey& key) {
    const auto loaded = fLoaded.find(key);
    const auto resource = fFork.resources.find(key);
    if (loaded == fLoaded.end() || resource == fFork.resources.end() || !loaded->second.changed)
        return;
    const Handle h = loaded->second.handle;
    // The size is taken from the handle as it is now, so a resource grown from 10 to 14 bytes is
    // stored with 14.
    const auto* bytes = reinterpret_cast<const unsigned char*>(*h);
    resource->second.data.assign(bytes, bytes + GetHandleSize(h));
    loaded->second.changed = false;
}

OSErr CResourceFile::writeBack(MResourceForkStorage& storage) {
    for (const auto& entry : fLoaded)
        commit(entry.first);
    std::vector<unsigned char> bytes;
    if (const OSErr error = encodeResourceFork(fFork, bytes))
        return error;
    if (const OSErr error = storage.writeResourceFork(fPath, bytes))
        return error;
    // Cleared only once the write has succeeded. After a failure the handles' own marks are
    // already gone, but their bytes are in the fork and fChanged still stands, so a later update
    // writes them.
    fChanged = false;
    return noErr;
}

// Whatever was not committed before is lost with the handles, so CloseResFile updates the file
// first.
void CResourceFile::releaseHandles() {
    for (const auto& entry : fLoaded)
        DisposeHandle(entry.second.handle);
    fLoaded.clear();
}

// A snapshot of borrowed pointers: closing a file leaves its pointer here dangling.
std::vector<CResourceFile*> resourceChain() {
    std::vector<CResourceFile*> chain;
    for (const auto& file : files().chain)
        chain.push_back(file.get());
    return chain;
}

CResourceFile* findResourceFile(SInt16 refNum) {
    const auto it = positionOf(refNum);
    return it == files().chain.end() ? nullptr : it->get();
}

CResourceFile* currentResourceFile() { return files().current ? findResourceFile(files().current) : nullptr; }

// On false, file and key are left as they were.
bool findResourceHandle(Handle handle, CResourceFile*& file, tResourceKey& key) {
    if (!handle)
        return false;
    for (const auto& candidate : files().chain) {
        if (const tResourceKey* found = candidate->keyOf(handle)) {
            file = candidate.get();
            key = *found;
            return true;
        }
    }
    return false;
}

void closeAllResourceFiles() {
    // Ends even when writes fail, because CloseResFile takes the file out of the chain regardless.
    while (!files().chain.empty())
        CloseResFile(files().chain.back()->refNum());
}

} // namespace vorn

// Decodes a private copy of the fork and touches neither the chain nor ResError; bytes is assigned
// only on success.
OSErr vorn::readStoredResource(const std::filesystem::path& file, ResType type, SInt16 id,
                               std::vector<unsigned char>& bytes) {
    std::vector<unsigned char> stored;
    if (const OSErr error = storage().readResourceFork(normal(file), stored))
        return error == fnfErr ? OSErr(resFNotFound) : error;
    if (stored.empty())
        return resFNotFound;
    tResourceFork fork;
    if (const OSErr error = decodeResourceFork(stored, fork))
        return error;
    const auto found = fork.resources.find({type, id});
    if (found == fork.resources.end())
        return resNotFound;
    bytes = std::move(found->second.data);
    return noErr;
}

// --- The file calls ---

void FSpCreateResFile(const std::filesystem::path& file, OSType creator, OSType fileType, SInt16) {
    MResourceForkStorage& forks = storage();
    if (const OSErr error = forks.createFile(file, creator, fileType)) {
        vorn::setResError(error);
        return;
    }
    std::vector<unsigned char> bytes;
    if (const OSErr error = forks.readResourceFork(file, bytes)) {
        vorn::setResError(error);
        return;
    }
    // Whatever a fork holds already is kept: even bytes that are no resource map are not ours to drop.
    if (!bytes.empty()) {
        vorn::setResError(dupFNErr);
        return;
    }
    // The empty map still has bytes, which FSpOpenResFile needs: it turns down a fork of length
    // zero.
    vorn::setResError(forks.writeResourceFork(file, vorn::emptyResourceForkBytes()));
}

SInt16 FSpOpenResFile(const std::filesystem::path& file, SInt8 permission) {
    const std::filesystem::path path = normal(file);
    const bool readOnly = permission == kReadOnlyPermission;
    // The fork is not read again, so unwritten changes survive. Permission only widens here: a
    // read-only request does not take writing away from a file opened for it earlier.
    if (CResourceFile* open = openFileAt(path)) {
        if (!readOnly)
            open->allowWriting();
        files().current = open->refNum();
        vorn::setResError(noErr);
        return open->refNum();
    }

    std::vector<unsigned char> bytes;
    const OSErr readError = storage().readResourceFork(path, bytes);
    if (readError || bytes.empty()) {
        // A missing file and an empty fork both give resFNotFound; any other storage error passes
        // through unchanged.
        vorn::setResError(readError && readError != fnfErr ? readError : OSErr(resFNotFound));
        return -1;
    }
    vorn::tResourceFork fork;
    if (const OSErr error = vorn::decodeResourceFork(bytes, fork)) {
        vorn::setResError(error);
        return -1;
    }
    const SInt16 refNum = freeRefNum();
    if (!refNum) {
        vorn::setResError(tmfoErr);
        return -1;
    }
    const bool writable = !readOnly && !(fork.mapAttributes & mapReadOnly);
    files().chain.push_back(std::make_unique<CResourceFile>(refNum, path, std::move(fork), writable));
    files().current = refNum;
    vorn::setResError(noErr);
    return refNum;
}

void UpdateResFile(SInt16 refNum) {
    CResourceFile* file = vorn::findResourceFile(refNum);
    if (!file) {
        vorn::setResError(resFNotFound);
        return;
    }
    OSErr error = noErr;
    // A changed file that is not writable is skipped, and the result is noErr.
    if (file->changed() && file->writable())
        error = file->writeBack(storage());
    vorn::setResError(error);
}

void CloseResFile(SInt16 refNum) {
    auto& chain = files().chain;
    const auto it = positionOf(refNum);
    if (it == chain.end()) {
        vorn::setResError(resFNotFound);
        return;
    }
    UpdateResFile(refNum);
    // Kept here and set again at the end, so the caller sees the result of the write whatever the
    // steps between do to ResError.
    const OSErr error = ResError();
    (*it)->releaseHandles();
    // Must come before the erase, which invalidates the iterator. With 1, 2 and 3 open, closing a
    // current 2 makes 1 current, not 3; closing a current 1 gives 0 though others remain open.
    if (files().current == refNum)
        files().current = it == chain.begin() ? SInt16(0) : (*std::prev(it))->refNum();
    chain.erase(it);
    vorn::setResError(error);
}

void UseResFile(SInt16 refNum) {
    if (refNum != 0 && !vorn::findResourceFile(refNum)) {
        vorn::setResError(resFNotFound);
        return;
    }
    files().current = refNum;
    vorn::setResError(noErr);
}

SInt16 CurResFile() {
    vorn::setResError(noErr);
    return files().current;
}

/*
 * Carries out the resource calls on the open files. A resource has up to two entries under the
 * same type and id: its stored form in the file's fork, and, once it has been asked for, its
 * handle and changed flag in loaded(). Lookups go from key to handle through loadResource, while
 * calls that are given a handle go back to file and key through findResourceHandle. Calls that
 * add, remove or renumber a resource have to keep both entries in step, and outcomes are left in a
 * result kept per thread for ResError.
 */
#include "platform/resources/ResourceManager.h"

#include "platform/toolbox/Memory.h"
#include "platform/toolbox/PascalString.h"
#include "platform/toolbox/ResultCodes.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using vorn::CResourceFile;
using vorn::setResError;
using vorn::tResourceKey;

thread_local OSErr gResError = noErr;

constexpr SInt16 kFirstUniqueID = 128;

// Sets the error and returns the null handle, so a failed lookup can end in a single return
// statement.
Handle notFound() {
    setResError(resNotFound);
    return nullptr;
}

// The file's handle for a resource it holds, made from the fork's bytes on first use.
Handle loadResource(CResourceFile& file, const tResourceKey& key) {
    // A resource already loaded answers with the same handle, so changes made through it are seen
    // by whoever asks again.
    auto& loaded = file.loaded();
    if (const auto it = loaded.find(key); it != loaded.end()) {
        setResError(noErr);
        return it->second.handle;
    }
    // The key must be in the fork, since at() throws otherwise; the callers establish that first.
    const std::vector<unsigned char>& data = file.fork().resources.at(key).data;
    Handle h = NewHandle(data.size());
    // Nothing has been recorded yet at this point, so a later request simply tries again.
    if (!h) {
        setResError(memFullErr);
        return nullptr;
    }
    std::copy(data.begin(), data.end(), reinterpret_cast<unsigned char*>(*h));
    HSetResourceFlag(h, true);
    loaded.emplace(key, CResourceFile::tLoaded{h, false});
    setResError(noErr);
    return h;
}

Handle loadFrom(CResourceFile* file, const tResourceKey& key) {
    if (!file || !file->fork().resources.contains(key))
        return notFound();
    return loadResource(*file, key);
}

// The resources of one type in a file, in ascending order of id.
auto resourcesOfType(CResourceFile& file, ResType type) {
    auto& resources = file.fork().resources;
    // Ids are signed, so the range runs from -32768 to 32767 and negative ids come first. The pair
    // is a half-open range, with both ends equal when the type has no resources.
    return std::pair(resources.lower_bound({type, std::numeric_limits<SInt16>::min()}),
                     resources.upper_bound({type, std::numeric_limits<SInt16>::max()}));
}

// Folds only A to Z; bytes above the ASCII range, such as accented letters, must match exactly.
// Names of different length are never equal.
bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
    const auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c); };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return fold(x) == fold(y); });
}

// Finds a resource handle whose file may be changed; sets the error when there is none.
bool findChangeable(Handle resource, CResourceFile*& file, tResourceKey& key) {
    if (!vorn::findResourceHandle(resource, file, key)) {
        setResError(resNotFound);
        return false;
    }
    if (!file->writable()) {
        setResError(wrPermErr);
        return false;
    }
    return true;
}

} // namespace

namespace vorn {

void setResError(OSErr error) { gResError = error; }

} // namespace vorn

OSErr ResError() { return gResError; }

Handle Get1Resource(ResType type, SInt16 id) { return loadFrom(vorn::currentResourceFile(), {type, id}); }

// Files above the current one in the chain are skipped. With A, B and C open in that order and B
// current, B is searched first and then A, but not C.
Handle GetResource(ResType type, SInt16 id) {
    const std::vector<CResourceFile*> chain = vorn::resourceChain();
    const auto top = std::find(chain.begin(), chain.end(), vorn::currentResourceFile());
    if (top == chain.end())
        return notFound();
    // A reverse iterator refers to the element before its base, so starting from the position
    // after top makes the current file the first one visited.
    for (auto it = std::make_reverse_iterator(std::next(top)); it != chain.rend(); ++it)
        if ((*it)->fork().resources.contains({type, id}))
            return loadResource(**it, {type, id});
    return notFound();
}

Handle Get1NamedResource(ResType type, ConstStr255Param name) {
    CResourceFile* file = vorn::currentResourceFile();
    if (!file || !name)
        return notFound();
    const auto [first, last] = resourcesOfType(*file, type);
    // Unnamed resources are passed over, so an empty name finds nothing. If several resources
    // share the name, the one with the lowest id is returned.
    for (auto it = first; it != last; ++it)
        if (!it->second.name.empty() && equalIgnoringAsciiCase(it->second.name, pascalText(name)))
            return loadResource(*file, it->first);
    return notFound();
}

SInt16 Count1Resources(ResType type) {
    setResError(noErr);
    CResourceFile* file = vorn::currentResourceFile();
    if (!file)
        return 0;
    const auto [first, last] = resourcesOfType(*file, type);
    // Capped at 32767 so that a larger count cannot turn negative in the result.
    return SInt16(std::min<std::ptrdiff_t>(std::distance(first, last), std::numeric_limits<SInt16>::max()));
}

Handle Get1IndResource(ResType type, SInt16 index) {
    CResourceFile* file = vorn::currentResourceFile();
    if (!file || index < 1)
        return notFound();
    const auto [first, last] = resourcesOfType(*file, type);
    // Checked before std::next, which must not step past the end of the range. Index 1 is the
    // first resource, and an index equal to the count is the last.
    if (std::distance(first, last) < index)
        return notFound();
    return loadResource(*file, std::next(first, index - 1)->first);
}

SInt16 Unique1ID(ResType type) {
    setResError(noErr);
    CResourceFile* file = vorn::currentResourceFile();
    // The counter is wider than an id so that it can pass 32767 and end the loop. Without a
    // current file the first candidate, 128, is returned; when all are taken the result is 0 with
    // addResFailed.
    for (SInt32 id = kFirstUniqueID; id <= std::numeric_limits<SInt16>::max(); ++id)
        if (!file || !file->fork().resources.contains({type, SInt16(id)}))
            return SInt16(id);
    setResError(addResFailed);
    return 0;
}

void AddResource(Handle data, ResType type, SInt16 id, ConstStr255Param name) {
    CResourceFile* owner = nullptr;
    tResourceKey ownerKey;
    CResourceFile* file = vorn::currentResourceFile();
    // The null test comes first because the later ones look at the handle. A handle marked as a
    // resource is refused even if no open file holds it.
    if (!data || (HGetState(data) & kHandleIsResourceMask) || vorn::findResourceHandle(data, owner, ownerKey) ||
        !file) {
        setResError(addResFailed);
        return;
    }
    if (!file->writable()) {
        setResError(wrPermErr);
        return;
    }
    const tResourceKey key{type, id};
    auto& resources = file->fork().resources;
    if (resources.contains(key)) {
        setResError(addResFailed);
        return;
    }
    vorn::tForkResource resource;
    resource.name = pascalText(name);
    const auto* bytes = reinterpret_cast<const unsigned char*>(*data);
    resource.data.assign(bytes, bytes + GetHandleSize(data));
    // The resource goes in before the limit check because the check measures the whole fork; if it
    // fails, erasing the key restores the earlier state.
    resources.emplace(key, std::move(resource));
    if (vorn::resourceForkLimitError(file->fork())) {
        resources.erase(key);
        setResError(addResFailed);
        return;
    }
    // Entered as changed, so a WriteResource on the new handle does not return early but updates
    // the file.
    file->loaded().emplace(key, CResourceFile::tLoaded{data, true});
    HSetResourceFlag(data, true);
    file->markChanged();
    setResError(noErr);
}

void RemoveResource(Handle resource) {
    CResourceFile* file = nullptr;
    tResourceKey key;
    // A resource of another open file is refused as well, with the same error as a handle that is
    // no resource.
    if (!vorn::findResourceHandle(resource, file, key) || file != vorn::currentResourceFile()) {
        setResError(rmvResFailed);
        return;
    }
    if (!file->writable()) {
        setResError(wrPermErr);
        return;
    }
    file->fork().resources.erase(key);
    file->loaded().erase(key);
    // Clearing the mark lets the caller pass the handle to AddResource again; the memory is not
    // freed here.
    HSetResourceFlag(resource, false);
    file->markChanged();
    setResError(noErr);
}

void ChangedResource(Handle resource) {
    CResourceFile* file = nullptr;
    tResourceKey key;
    if (!findChangeable(resource, file, key))
        return;
    file->loaded().at(key).changed = true;
    file->markChanged();
    setResError(noErr);
}

void WriteResource(Handle resource) {
    CResourceFile* file = nullptr;
    tResourceKey key;
    if (!vorn::findResourceHandle(resource, file, key)) {
        setResError(resNotFound);
        return;
    }
    // An unchanged resource succeeds without touching the file. Otherwise the whole file is
    // updated, and no result is set here after UpdateResFile.
    if (!file->loaded().at(key).changed) {
        setResError(noErr);
        return;
    }
    UpdateResFile(file->refNum());
}

void ReleaseResource(Handle resource) {
    if (!resource) {
        setResError(nilHandleErr);
        return;
    }
    CResourceFile* file = nullptr;
    tResourceKey key;
    if (vorn::findResourceHandle(resource, file, key)) {
        // The commit has to come before the erase, which discards the changed flag, and before the
        // handle is disposed of, while its bytes still exist.
        file->commit(key);
        file->loaded().erase(key);
    } else if (!(HGetState(resource) & kHandleIsResourceMask)) {
        setResError(resNotFound);
        return;
    }
    DisposeHandle(resource);
    setResError(noErr);
}

void DetachResource(Handle resource) {
    if (!resource) {
        setResError(nilHandleErr);
        return;
    }
    CResourceFile* file = nullptr;
    tResourceKey key;
    if (!vorn::findResourceHandle(resource, file, key)) {
        setResError(resNotFound);
        return;
    }
    file->commit(key);
    // With the loaded entry gone, the next request for this resource makes a new handle from the
    // fork's bytes, separate from the one handed over.
    file->loaded().erase(key);
    HSetResourceFlag(resource, false);
    setResError(noErr);
}

void GetResInfo(Handle resource, SInt16* id, ResType* type, StringPtr name) {
    CResourceFile* file = nullptr;
    tResourceKey key;
    if (!vorn::findResourceHandle(resource, file, key)) {
        setResError(resNotFound);
        return;
    }
    if (id)
        *id = key.id;
    if (type)
        *type = key.type;
    // The caller's buffer needs room for 256 bytes, the length byte and up to 255 characters.
    if (name) {
        const std::string& text = file->fork().resources.at(key).name;
        name[0] = UInt8(text.size());
        std::copy(text.begin(), text.end(), name + 1);
    }
    setResError(noErr);
}

void SetResInfo(Handle resource, SInt16 id, ConstStr255Param name) {
    CResourceFile* file = nullptr;
    tResourceKey key;
    if (!findChangeable(resource, file, key))
        return;
    auto& resources = file->fork().resources;
    const tResourceKey newKey{key.type, id};
    // Keeping the present id is allowed, so a call can change just the name.
    if (newKey != key && resources.contains(newKey)) {
        setResError(addResFailed);
        return;
    }
    vorn::tForkResource& entry = resources.at(key);
    // Kept so that a name that takes the fork over its limits can be put back.
    const std::string oldName = entry.name;
    if (name)
        entry.name = pascalText(name);
    if (vorn::resourceForkLimitError(file->fork())) {
        entry.name = oldName;
        setResError(addResFailed);
        return;
    }
    if (newKey != key) {
        // A map's key cannot be altered in place, so the node is taken out, given the new key and
        // put back without copying the data. The loaded entry has to move too, because both are
        // looked up by the same key.
        auto node = resources.extract(key);
        node.key() = newKey;
        resources.insert(std::move(node));
        auto loadedNode = file->loaded().extract(key);
        loadedNode.key() = newKey;
        file->loaded().insert(std::move(loadedNode));
    }
    file->markChanged();
    setResError(noErr);
}

SInt16 GetResAttrs(Handle resource) {
    CResourceFile* file = nullptr;
    tResourceKey key;
    if (!vorn::findResourceHandle(resource, file, key)) {
        setResError(resNotFound);
        return 0;
    }
    // The changed bit is taken from the loaded entry, not from the stored byte: a purgeable
    // resource (32) marked as changed gives 34.
    const UInt8 stored = file->fork().resources.at(key).attributes & ~resChanged;
    setResError(noErr);
    return SInt16(stored | (file->loaded().at(key).changed ? resChanged : 0));
}

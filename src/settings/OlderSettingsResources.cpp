/*
 * Copies blocks of memory into and out of the resources of the current resource file. Saving runs
 * from SaveStruct through SaveHandle to PermHandToHand, so the file gets its own copy and the
 * caller keeps its block. Reading either copies into the caller's buffer and releases the
 * resource, or hands over the resource's own block.
 */
#include "settings/OlderSettingsResources.h"

#include "platform/resources/ResourceManager.h"
#include "platform/toolbox/Failure.h"
#include "platform/toolbox/Memory.h"
#include "platform/toolbox/PascalString.h"

#include <cstring>

// The block h referred to before is not disposed of; SaveHandle therefore passes a second variable
// and leaves its caller's handle alone.
void PermHandToHand(Handle& h) {
    if (!h)
        return;
    const std::size_t size = GetHandleSize(h);
    Handle copy = NewHandle(size);
    if (!copy)
        Failure(memFullErr, 0);
    if (size > 0)
        std::memcpy(*copy, *h, size);
    h = copy;
}

void SaveHandle(Handle h, short id, std::string_view name, OSType type) {
    if (Handle existing = Get1Resource(type, id)) {
        // RemoveResource takes the entry out of the resource map but leaves its memory allocated,
        // so the block needs its own disposal.
        RemoveResource(existing);
        DisposeHandle(existing);
    }
    if (!h)
        return;
    Handle copy = h;
    PermHandToHand(copy);
    const Str255 resourceName(name);
    AddResource(copy, type, id, resourceName.bytes);
    if (const OSErr error = ResError(); error != noErr) {
        // The file did not take the block, so it is still ours.
        DisposeHandle(copy);
        Failure(error, 0);
    }
}

void SaveStruct(const void* data, short id, std::string_view name, long size, OSType type) {
    if (!data || size < 0)
        Failure(paramErr, 0);
    Handle block = NewHandle(std::size_t(size));
    if (!block)
        Failure(memFullErr, 0);
    if (size > 0)
        std::memcpy(*block, data, std::size_t(size));
    try {
        SaveHandle(block, id, name, type);
    } catch (...) {
        DisposeHandle(block);
        throw;
    }
    DisposeHandle(block);
}

short ReadStruct2(void* data, long maxSize, OSType type, short id) {
    Handle resource = Get1Resource(type, id);
    if (!resource)
        return kReadStructMissing;
    const std::size_t size = GetHandleSize(resource);
    short result = kReadStructUnfit;
    if (data && maxSize > 0 && size > 0 && size <= std::size_t(maxSize)) {
        std::memcpy(data, *resource, size);
        result = kReadStructDone;
    }
    ReleaseResource(resource);
    return result;
}

short ReadStruct(void* data, long maxSize, OSType type, short id) { return ReadStruct2(data, maxSize, type, id); }

Handle ReadHandle(Handle& h, OSType type, short id) {
    if (h) {
        DisposeHandle(h);
        h = nullptr;
    }
    Handle resource = Get1Resource(type, id);
    if (!resource)
        return nullptr;
    // Detaching cuts the block's tie to the resource file, so the caller can dispose of it like
    // any other handle.
    DetachResource(resource);
    return resource;
}

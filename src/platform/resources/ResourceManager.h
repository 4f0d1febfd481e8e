#pragma once
// The resource manager's calls on typed resources of the open resource files (ResourceFile.h).
// A resource read from a file comes as a handle marked as a resource (HSetResourceFlag); the
// file keeps it until it is released, detached or removed, or the file is closed, and answers
// the same handle when the resource is asked for again. Every call sets ResError().

#include "platform/resources/ResourceFile.h"
#include "platform/toolbox/MacTypes.h"

// The result of the last resource call on this thread.
[[nodiscard]] OSErr ResError();

// The resource of the current file, or null with resNotFound.
Handle Get1Resource(ResType type, SInt16 id);
// The resource found first in the chain, from the current file down to the oldest one open.
Handle GetResource(ResType type, SInt16 id);
// The resource of the current file with that name (compared without regard to ASCII case).
Handle Get1NamedResource(ResType type, ConstStr255Param name);
// The number of resources of a type in the current file.
SInt16 Count1Resources(ResType type);
// The index-th (from 1) resource of a type in the current file, in ascending order of id.
Handle Get1IndResource(ResType type, SInt16 index);
// The smallest id from 128 up that no resource of the type holds in the current file.
SInt16 Unique1ID(ResType type);

// Makes a block the caller owns a new resource of the current file; the file owns it from then
// on. addResFailed when the handle is null or already a resource, when no file is current, when
// the type and id are taken or when the fork would outgrow its format; wrPermErr when the file
// may not be changed. A null or empty name gives the resource no name.
void AddResource(Handle data, ResType type, SInt16 id, ConstStr255Param name);
// Takes a resource of the current file out of it; the handle becomes a plain block that the
// caller disposes of. rmvResFailed when it is not a resource of the current file.
void RemoveResource(Handle resource);
// Marks the resource's data as changed: the handle's bytes go into the file when it is updated.
void ChangedResource(Handle resource);
// Takes a changed resource's bytes into its file and writes the file's fork.
void WriteResource(Handle resource);
// Frees the memory of a resource handle; its file keeps the resource, and bytes marked as changed
// are kept for the next update. A handle marked as a resource that belongs to no open file is
// freed as well; a handle that is not a resource is left alone with resNotFound; a null handle
// gives nilHandleErr.
void ReleaseResource(Handle resource);
// Hands the resource's handle to the caller as a plain block; the file keeps the resource (with
// bytes marked as changed taken in first).
void DetachResource(Handle resource);

// The id, type and name (length-prefixed, at most 255 characters) of a resource; any pointer may
// be null. resNotFound for a handle that is no resource of an open file.
void GetResInfo(Handle resource, SInt16* id, ResType* type, StringPtr name);
// Gives a resource another id and, unless the name is null, another name. addResFailed when
// another resource of its type holds that id.
void SetResInfo(Handle resource, SInt16 id, ConstStr255Param name);
// The resource's attribute bits (resChanged while its data is marked as changed); 0 with
// resNotFound for a handle that is no resource.
SInt16 GetResAttrs(Handle resource);

namespace vorn {

// Records the result of a resource call for ResError().
void setResError(OSErr error);

} // namespace vorn

#pragma once
// Fixed records kept as resources of the current resource file: the plain byte operations the
// older settings file and other resource-fork records share, and typed forms that store a
// record big-endian through its RecordDefinition.

#include "platform/streams/RecordLayout.h"
#include "platform/toolbox/MacTypes.h"

#include <string_view>
#include <vector>

// ReadStruct2 results.
inline constexpr short kReadStructDone = 0;
inline constexpr short kReadStructMissing = -1;
inline constexpr short kReadStructUnfit = -2; // empty, or longer than the record

// Replaces h by a copy of its bytes that the caller owns; a null h stays null.
void PermHandToHand(Handle& h);
// Removes (and frees) any resource of that type and id, then adds a copy of h under them;
// a null h only removes. A resource error after the add throws TFailure.
void SaveHandle(Handle h, short id, std::string_view name, OSType type);
// Stores `size` bytes of data through SaveHandle.
void SaveStruct(const void* data, short id, std::string_view name, long size, OSType type);
// Copies the resource into data: kReadStructDone (its whole length; bytes behind it are
// untouched), kReadStructMissing, or kReadStructUnfit (data untouched). The resource is
// released in every case.
short ReadStruct2(void* data, long maxSize, OSType type, short id);
short ReadStruct(void* data, long maxSize, OSType type, short id);
// Disposes of h (which becomes null) and answers the resource as a block the caller owns, null
// when it is missing.
Handle ReadHandle(Handle& h, OSType type, short id);

// Stores the record in its big-endian stored form.
template <DefinedRecord R> void SaveStoredRecord(const R& record, short id, std::string_view name, OSType type) {
    const std::vector<unsigned char> bytes = recordBytes(record, ByteOrder::big);
    SaveStruct(bytes.data(), id, name, long(bytes.size()), type);
}

// Reads the record's stored form with ReadStruct2's results. A resource shorter than the record
// replaces only the stored bytes it covers: the fields behind it keep their values.
template <DefinedRecord R> short ReadStoredRecord(R& record, OSType type, short id) {
    std::vector<unsigned char> bytes = recordBytes(record, ByteOrder::big);
    const short result = ReadStruct2(bytes.data(), long(bytes.size()), type, id);
    if (result == kReadStructDone)
        readRecord(record, bytes, ByteOrder::big);
    return result;
}

/*
 * Writes and reads folder choices field by field in a fixed order. Both kinds of record begin with
 * the same location part, and a tFolderFSSpec goes on from there. Each write function is mirrored
 * by a read function, so a change of order or width must be made on both sides, or stored values
 * are read into the wrong fields.
 */
#include "settings/FolderChoiceStream.h"

#include "platform/streams/CStream_AC.h"
#include "settings/StoredFields.h"

namespace {

// The older program read a volume name with one character more than the field holds.
constexpr size_t kLocationVolumeNameBound = 32;

void writeLocation(CStream_AC& stream, SInt16 volume, SInt32 folder, const Str63& name, const Str31& volumeName) {
    stream.WriteInteger(volume);
    stream.WriteLong(folder);
    // The whole array is written, length byte and unused tail included, so the field's width does
    // not depend on the name.
    stream.WriteBytes(name.bytes, sizeof name.bytes);
    vorn::writeFieldString(stream, volumeName);
}

void readLocation(CStream_AC& stream, SInt16& volume, SInt32& folder, Str63& name, Str31& volumeName,
                  size_t volumeNameBound) {
    volume = stream.ReadInteger();
    folder = stream.ReadLong();
    vorn::readRawName(stream, name);
    // The bound applies to the stored length, not to the field: a name of 32 characters passes for
    // a tmyFSSpec, whose caller gives 32, but not for a tFolderFSSpec.
    vorn::readBoundedString(stream, volumeName, volumeNameBound);
}

} // namespace

void writeFolderFSSpecFields(CStream_AC& stream, const tFolderFSSpec& folder) {
    writeLocation(stream, folder.volume, folder.parent, folder.name, folder.volumeName);
    stream.WriteInteger(folder.aliasID);
    stream.WriteInteger(folder.createDefault);
    stream.WriteInteger(folder.reservedWord);
    vorn::writeFieldString(stream, folder.title);
}

void readFolderFSSpecFields(CStream_AC& stream, tFolderFSSpec& folder) {
    readLocation(stream, folder.volume, folder.parent, folder.name, folder.volumeName, Str31::kCapacity);
    folder.aliasID = stream.ReadInteger();
    folder.createDefault = stream.ReadInteger();
    folder.reservedWord = stream.ReadInteger();
    vorn::readFieldString(stream, folder.title);
}

void writeFolderFSSpec(CStream_AC& stream, const tFolderFSSpec& folder) {
    writeFolderFSSpecFields(stream, folder);
    stream.WriteBytes(folder.reserved, sizeof folder.reserved);
}

void readFolderFSSpec(CStream_AC& stream, tFolderFSSpec& folder) {
    // The reserved bytes come last, so the form without them is a plain prefix of this one.
    readFolderFSSpecFields(stream, folder);
    stream.ReadBytes(folder.reserved, sizeof folder.reserved);
}

void writeMyFSSpec(CStream_AC& stream, const tmyFSSpec& folder) {
    writeLocation(stream, folder.fsSpec.vRefNum, folder.fsSpec.parID, folder.fsSpec.name, folder.volumeName);
}

void readMyFSSpec(CStream_AC& stream, tmyFSSpec& folder) {
    readLocation(stream, folder.fsSpec.vRefNum, folder.fsSpec.parID, folder.fsSpec.name, folder.volumeName,
                 kLocationVolumeNameBound);
}

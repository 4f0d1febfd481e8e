/*
 * Writes a folder choice to a stream and reads it back field by field, with nothing in the data
 * marking where a field starts. The two functions must therefore keep the same fields in the same
 * order.
 */
#include "preferences/general/FolderChoiceStream.h"

#include "platform/streams/CStream_AC.h"

void writeFolderChoice(CStream_AC& stream, const tFolderFSSpec& folder) {
    stream.WriteInteger(folder.volume);
    stream.WriteLong(folder.parent);
    stream.WriteBytes(folder.name.bytes, sizeof folder.name.bytes);
    stream.WriteString(folder.volumeName);
    stream.WriteInteger(folder.aliasID);
    stream.WriteInteger(folder.createDefault);
    stream.WriteInteger(folder.reservedWord);
    stream.WriteString(folder.title);
    stream.WriteBytes(folder.reserved, sizeof folder.reserved);
}

// Fills the record in place: a string that throws leaves the fields before it replaced and those
// after it unchanged.
void readFolderChoice(CStream_AC& stream, tFolderFSSpec& folder) {
    folder.volume = stream.ReadInteger();
    folder.parent = stream.ReadLong();
    stream.ReadBytes(folder.name.bytes, sizeof folder.name.bytes);
    // The raw name comes from outside: a length byte beyond the field would read past it.
    if (folder.name.bytes[0] > Str63::kCapacity)
        folder.name.bytes[0] = Str63::kCapacity;
    // The limit is the size of the whole field, length byte included.
    stream.ReadString(folder.volumeName, sizeof folder.volumeName.bytes);
    folder.aliasID = stream.ReadInteger();
    folder.createDefault = stream.ReadInteger();
    folder.reservedWord = stream.ReadInteger();
    stream.ReadString(folder.title, sizeof folder.title.bytes);
    stream.ReadBytes(folder.reserved, sizeof folder.reserved);
}

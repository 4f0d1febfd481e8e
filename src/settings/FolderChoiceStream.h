#pragma once
// The stored stream order of a folder choice inside a settings record, shared by every record
// that keeps one: the volume, the folder id, the name's 64 bytes raw (a damaged length byte is
// held to the field) and the volume name as a string; a tFolderFSSpec goes on with its three
// words, its title as a string and its reserved bytes raw. A string longer than its field
// throws TFailure(paramErr), as the stream's strings do.

#include "settings/FolderRecords.h"
#include "utilities/startup/WorkFolders.h"

class CStream_AC;

void writeFolderFSSpec(CStream_AC& stream, const tFolderFSSpec& folder);
void readFolderFSSpec(CStream_AC& stream, tFolderFSSpec& folder);

// Every field but the reserved bytes, for the records that leave them out.
void writeFolderFSSpecFields(CStream_AC& stream, const tFolderFSSpec& folder);
void readFolderFSSpecFields(CStream_AC& stream, tFolderFSSpec& folder);

// A folder location of the sitting and backup records: its volume name may hold 32 stored
// characters, cut to the field's 31 when read.
void writeMyFSSpec(CStream_AC& stream, const tmyFSSpec& folder);
void readMyFSSpec(CStream_AC& stream, tmyFSSpec& folder);

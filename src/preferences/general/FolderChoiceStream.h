#pragma once
// The stored order of a folder choice (tFolderFSSpec) inside a settings record's stream, shared
// by every record that keeps one (log file, CD burning, internet upload): volume, parent, the
// name's 64 bytes raw, the volume name as a string, the three words, the title as a string and
// the reserved bytes raw.

#include "settings/FolderRecords.h"

class CStream_AC;

void writeFolderChoice(CStream_AC& stream, const tFolderFSSpec& folder);
// A string longer than its field throws TFailure(paramErr), as the stream's strings do.
void readFolderChoice(CStream_AC& stream, tFolderFSSpec& folder);

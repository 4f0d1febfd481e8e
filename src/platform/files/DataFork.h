#pragma once
// Reading and writing a file's data fork in pieces through a reference number, with the old
// platform's codes: eofErr for a read that reaches the end (with the count read), posErr for a
// position before the start, wrPermErr for a write through a read-only path, rfNumErr for an
// unknown reference number. Within the process, a second path with write permission to a file
// already open for writing is refused with opWrErr (and reference number 0); fsRdWrShPerm
// paths share.

#include "platform/files/FileTypes.h"
#include "platform/toolbox/MacTypes.h"

#include <filesystem>

[[nodiscard]] OSErr FSpOpenDF(const FSSpec* spec, SInt8 permission, SInt16* refNum);
[[nodiscard]] OSErr openDataForkAtPath(const std::filesystem::path& path, SInt8 permission, SInt16* refNum);

[[nodiscard]] OSErr FSRead(SInt16 refNum, long* count, void* buffer);
[[nodiscard]] OSErr FSWrite(SInt16 refNum, long* count, const void* buffer);
[[nodiscard]] OSErr GetFPos(SInt16 refNum, long* position);
// Positions relative to the start, the end or the mark (fsAtMark ignores the offset). A
// position past the end gives eofErr and the mark at the end.
[[nodiscard]] OSErr SetFPos(SInt16 refNum, UInt16 positionMode, long offset);
[[nodiscard]] OSErr GetEOF(SInt16 refNum, long* length);
// Sets the file's length; the mark moves back to the new end when it lay beyond it.
[[nodiscard]] OSErr SetEOF(SInt16 refNum, long length);
[[nodiscard]] OSErr FSClose(SInt16 refNum);

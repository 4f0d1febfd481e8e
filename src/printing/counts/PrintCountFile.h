#pragma once
// One count file on disk: its bytes decoded and encoded, read without writing, and replaced
// under an exclusive flock through a synced temporary file renamed over it. A file that is
// not a complete record of the current version is copied aside before it is replaced.

#include "platform/toolbox/MacTypes.h"
#include "printing/counts/PrintCounts.h"

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

// What a count file's bytes hold.
enum class tCountFileState {
    empty,         // no bytes (or no file)
    current,       // a complete record of version 9905
    version9904,   // a complete record of version 9904
    startsOver,    // version 9903 or a record in the other byte order: read as empty
    truncated,     // shorter than its version's record: read as empty
    damaged,       // a 9905 record whose package words do not match its size: read as empty
    unknownVersion // read as empty with -99
};

struct tDecodedPrintCount {
    tCountFileState state = tCountFileState::empty;
    UInt32 version = 0; // the first word, when there is one
    tPrintQuantityInfo record;
};

tDecodedPrintCount decodePrintCountBytes(std::span<const unsigned char> bytes);
// The record as a version 9905 file.
std::vector<unsigned char> encodePrintCountRecord(const tPrintQuantityInfo& record);

// Reads a file without writing anything; a missing file decodes as empty. False when it exists
// but cannot be read.
bool readPrintCountFile(const std::filesystem::path& file, tDecodedPrintCount* decoded);

// Locks the file (creating it when missing), decodes it, lets `change` alter the record and
// replaces the file with the result. A file in any state other than empty or current is first
// copied aside as "<name>.v<version>-YYYYMMDD-HHMMSS" (9904, 9903, the other byte order, an
// unknown version) or "<name>.damaged-YYYYMMDD-HHMMSS" (truncated, damaged), and that is
// reported; when the copy fails nothing is replaced. noErr, or the code of the failing step.
OSErr updatePrintCountFile(const std::filesystem::path& file, const std::function<void(tPrintQuantityInfo&)>& change);

// Writes the bytes to a hidden temporary file beside the target, syncs it and renames it over
// the target (the count files and the count report). noErr or the failing step's code; the
// temporary file never stays behind.
OSErr writeFileAtomically(const std::filesystem::path& target, std::span<const unsigned char> bytes);

// The files' problems, as diagnostics: of the spooler when the spooler counts (its processor
// log), else of printing (the main log).
void reportPrintCountProblem(const std::string& utf8Text);

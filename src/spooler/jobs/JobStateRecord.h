#pragma once
// The durable state of one job, kept in a small hidden record beside the job file
// (".<job name>.jobstate"), so that a spooler restarted after a crash neither prints a finished
// job again nor loses track of one it was outputting. Each write goes to a temporary file that
// is flushed to the disk and then renamed over the record: a reader sees the old state or the
// new one, never a mixture.

#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/ResultCodes.h"

#include <filesystem>
#include <optional>

enum class tJobState : UInt16 {
    taken = 1,         // moved into "All Files"; nothing output yet
    outputStarted = 2, // output of copy `copiesDone + 1` under way
    outputDone = 3,    // every copy is out; counting, logging or filing may be missing
    finished = 4,      // counted and logged; filing may still be missing
};

struct tJobStateRecord {
    tJobState state = tJobState::taken;
    UInt16 copiesDone = 0;
    UInt16 copiesTotal = 0;
};

// What a restart does with a job, by its record.
enum class tJobRestart {
    printFromStart, // no record, or nothing output yet
    interrupted,    // output was under way; copies already done must not be output again
    alreadyPrinted, // must never print again; only its filing is left
};

inline constexpr const char* kJobStateSuffix = ".jobstate";
inline constexpr size_t kJobStateRecordBytes = 16;

std::filesystem::path jobStatePath(const std::filesystem::path& job);
// Writes and syncs the record beside the job; noErr or the platform code.
OSErr writeJobState(const std::filesystem::path& job, const tJobStateRecord& record);
// The record beside the job; nothing when there is none or it is not a valid record.
std::optional<tJobStateRecord> readJobState(const std::filesystem::path& job);
// Removes the record (once the job file has left its folder); a missing record is no error.
OSErr removeJobState(const std::filesystem::path& job);
tJobRestart jobRestartOf(const std::optional<tJobStateRecord>& record);

// The byte form: "VJST", version 1, state, copies done, copies total (big-endian 16-bit
// words), padding, and a 32-bit checksum of the twelve bytes before it.
void encodeJobState(const tJobStateRecord& record, unsigned char (&bytes)[kJobStateRecordBytes]);
std::optional<tJobStateRecord> decodeJobState(const unsigned char (&bytes)[kJobStateRecordBytes]);

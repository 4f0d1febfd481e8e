#pragma once
// The durable state of one job, kept in a small hidden record beside the job file
// (".<job name>.jobstate"), so that a spooler restarted after a crash neither prints a finished
// job again nor loses track of one it was outputting. Each write goes to a temporary file that
// is flushed to the disk and then renamed over the record: a reader sees the old state or the
// new one, never a mixture.
//
// A record names its job by identity (device, inode, size, modification time), not by name
// alone: job names repeat, and a record a crash left behind must never speak for the next job
// of the same name. A record that does not match its job is dropped.
//
// Outputs that make files commit each copy by one rename that never replaces a file. Before that
// rename the record holds the claim (copy, name, file identity), after it the copy counts as
// done; so a restart knows which copies are really out and resumes after them.

#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/ResultCodes.h"
#include "spooler/output/OutputJournal.h"

#include <filesystem>
#include <optional>
#include <span>
#include <vector>

enum class tJobState : UInt16 {
    taken = 1,         // read; nothing output yet
    outputStarted = 2, // `copiesDone` copies are out; perhaps one more claimed
    outputDone = 3,    // every copy is out; counting, logging or filing may be missing
    finished = 4,      // counted and logged; filing may still be missing
};

// Which file a record belongs to.
struct tJobIdentity {
    UInt64 device = 0;
    UInt64 inode = 0;
    UInt64 size = 0;
    SInt64 modifiedNanoseconds = 0;
    bool operator==(const tJobIdentity&) const = default;
};

struct tJobStateRecord {
    tJobState state = tJobState::taken;
    UInt16 copiesDone = 0;
    // The output makes nothing the spooler can look at afterwards (a system printer): a copy
    // under way when the run ended may or may not have gone out.
    bool outputUnknowable = false;
    tJobIdentity job;
    // The copy after `copiesDone`, claimed but perhaps not yet renamed into place.
    std::optional<tOutputClaim> claim;
};

// What a restart does with a job, by its record.
enum class tJobRestart {
    printFromStart, // no record (or none of this job), or nothing output yet
    resume,         // copies are out: output goes on after them
    held,           // whether the copy under way went out cannot be known: kept for the operator
    alreadyPrinted, // must never print again; only its filing is left
};

struct tJobResume {
    tJobRestart restart = tJobRestart::printFromStart;
    // The record as it stands once the claim has been settled (nothing when there is none).
    std::optional<tJobStateRecord> record;
};

inline constexpr const char* kJobStateSuffix = ".jobstate";

std::filesystem::path jobStatePath(const std::filesystem::path& job);
// The job's identity; nothing when it cannot be read.
[[nodiscard]] std::optional<tJobIdentity> jobIdentityOf(const std::filesystem::path& job);

// Writes and syncs the record beside the job; noErr or the platform code.
[[nodiscard]] OSErr writeJobState(const std::filesystem::path& job, const tJobStateRecord& record);
// The record beside the job, whoever it was written for; nothing when there is none or it is
// not a valid record.
[[nodiscard]] std::optional<tJobStateRecord> readJobState(const std::filesystem::path& job);
// The record of this very job: a record written for another file of that name is removed.
[[nodiscard]] std::optional<tJobStateRecord> readOwnJobState(const std::filesystem::path& job);
// Removes the record; a missing record is no error.
[[nodiscard]] OSErr removeJobState(const std::filesystem::path& job);
// Removes the records of the folder whose job is gone (a crash between filing a job and removing
// its record leaves one).
void removeOrphanedJobStates(const std::filesystem::path& folder);

// What a restart does with the job, its claim settled: a claimed copy that is there counts as
// done. Reads only.
[[nodiscard]] tJobResume jobResumeOf(const std::filesystem::path& job);
[[nodiscard]] tJobRestart jobRestartOf(const std::optional<tJobStateRecord>& record);

// The byte form: "VJST", version 2, then the fields big-endian, the claimed path in UTF-8 and a
// 32-bit checksum of everything before it.
[[nodiscard]] std::vector<unsigned char> encodeJobState(const tJobStateRecord& record);
[[nodiscard]] std::optional<tJobStateRecord> decodeJobState(std::span<const unsigned char> bytes);

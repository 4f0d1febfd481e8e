#pragma once
// What an output that makes files tells the job loop while it outputs a page, so that a spooler
// restarted after a crash knows which copies are out. Each copy is written in full under a
// hidden temporary name; then its final name is claimed (the journal records name and file)
// and taken by one rename that never replaces a file: the rename is the commit. A claimed
// file found under its name, or renamed within its folder since, went out; anything else did not.

#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/ResultCodes.h"

#include <filesystem>

// A file by identity: it stays the same through a rename.
struct tFileIdentity {
    UInt64 device = 0;
    UInt64 inode = 0;
    bool operator==(const tFileIdentity&) const = default;
};

struct tOutputClaim {
    UInt16 copy = 0; // from 1
    std::filesystem::path file;
    tFileIdentity identity;
    bool operator==(const tOutputClaim&) const = default;
};

class MOutputJournal {
public:
    virtual ~MOutputJournal() = default;
    // The first copy still to output: those before it went out in an earlier run.
    virtual UInt16 FirstCopy() const = 0;
    // Recorded before the rename; an output that cannot record its claim does not commit.
    [[nodiscard]] virtual OSErr Claiming(const tOutputClaim& claim) = 0;
    // The rename is done and on the disk.
    [[nodiscard]] virtual OSErr Committed(UInt16 copy) = 0;
};

// Output without a job record (a tool, a test): every copy from the first, nothing recorded.
class CUnrecordedOutput final : public MOutputJournal {
public:
    UInt16 FirstCopy() const override { return 1; }
    OSErr Claiming(const tOutputClaim&) override { return noErr; }
    OSErr Committed(UInt16) override { return noErr; }
};

// The identity of a file (links not followed); nothing when it cannot be read.
bool fileIdentityOf(const std::filesystem::path& file, tFileIdentity* identity);
// True when the claimed file is there: under its claimed name, or under another name in the
// same folder (an output may rename its file once it is out).
bool claimedOutputIsThere(const tOutputClaim& claim);

/*
 * Moves a finished temporary file to the first free name of a sequence, and lets the rename itself
 * decide who gets that name. savePageUnderFreeName writes the page image and hands it to
 * commitUnderFreeName, which looks for a free name, records the claim, renames, syncs the folder
 * and records the commit, in that order. The name sequences are plain functions from a number to a
 * name, so the same search serves each naming style.
 */
#include "spooler/output/OutputFileClaims.h"

#include "imaging/ImageFileWriting.h"
#include "platform/files/FileTrouble.h"
#include "platform/files/SideFiles.h"
#include "platform/toolbox/ResultCodes.h"
#include "spooler/output/OutputTemporaries.h"
#include "utilities/naming/FileNameComponents.h"
#include "utilities/operator/UserMessages.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kMaxNameNumber = 99999;

// rename(2) that fails with EEXIST rather than replace; link and unlink where the file system
// has no such rename.
bool renameWithoutReplacing(const fs::path& from, const fs::path& to) {
    // The steps answer as a system call does, 0 or -1 with errno set; commitUnderFreeName tells a
    // taken name from a real failure by that errno.
    return vorn::fileStep(vorn::tFileStep::rename, to, [&] {
               if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
                   return 0;
               // Only these two errors mean that this kind of rename is not to be had; others,
               // EEXIST among them, go to the caller.
               if (errno != EINVAL && errno != ENOSYS)
                   return -1;
               // link fails with EEXIST on a taken name too, so the fallback keeps the same
               // promise. For a moment the file has both names.
               if (::link(from.c_str(), to.c_str()) != 0)
                   return -1;
               ::unlink(from.c_str());
               return 0;
           }) == 0;
}

// A rename is a change to the folder, so the folder is what must be synced for the new name to
// outlast a crash. A folder that cannot be opened is passed over without an error.
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

void removeTemporary(const fs::path& temporary) {
    ::unlink(temporary.c_str());
    (void)deleteSideFile(temporary); // the failure is reported by the caller; a stray side file is harmless
}

} // namespace

tNameSequence copyNames(const std::string& base, const std::string& extension) {
    // For base "Page" and extension ".jpg": 0 gives "Page.jpg", 1 "Page copy.jpg", 2 "Page copy
    // 1.jpg".
    return [=](int n) {
        return base + (n == 0 ? "" : n == 1 ? " copy" : " copy " + std::to_string(n - 1)) + extension;
    };
}

tNameSequence countedNames(const std::string& base, const std::string& extension, size_t maxChars) {
    return [=](int n) {
        char counter[16];
        std::snprintf(counter, sizeof counter, "_%04d", n + 1);
        // With 31 characters and ".jpg" the tail "_0001.jpg" takes 9, which leaves 22 bytes of the
        // base. From 10000 on the counter is wider and the base gives up another byte.
        const size_t tail = std::strlen(counter) + extension.size();
        return base.substr(0, maxChars > tail ? maxChars - tail : 0) + counter + extension;
    };
}

OSErr commitUnderFreeName(const fs::path& temporary, const fs::path& folder, const tNameSequence& names, UInt16 copy,
                          MOutputJournal* journal, fs::path* file) {
    tFileIdentity identity;
    // Read before the rename, as the claim must be recorded first; the inode stays the same under
    // the final name.
    if (!fileIdentityOf(temporary, &identity))
        return fnfErr;
    for (int n = 0; n <= kMaxNameNumber; ++n) {
        const fs::path candidate = folder / safeFileNameComponent(names(n));
        struct stat st {};
        // lstat sees the link itself, so a link to nothing also counts as a taken name.
        if (::lstat(candidate.c_str(), &st) == 0)
            continue;
        if (errno != ENOENT)
            return osErrFromErrno(errno);
        // Each candidate is claimed anew for the same copy, so after a lost race the journal is
        // told the next name before that one is tried.
        if (journal)
            if (const OSErr err = journal->Claiming(tOutputClaim{copy, candidate, identity}))
                return err;
        if (!renameWithoutReplacing(temporary, candidate)) {
            if (errno == EEXIST)
                continue; // taken since the look: the next name
            return osErrFromErrno(errno);
        }
        // The page is whole without it: its side file only carries the Finder type.
        (void)renameSideFile(temporary, candidate);
        // Synced before the commit is recorded, so that the journal does not run ahead of the
        // folder.
        syncFolder(folder);
        *file = candidate;
        return journal ? journal->Committed(copy) : OSErr(noErr);
    }
    return dupFNErr;
}

OSErr savePageUnderFreeName(GWorldPtr page, const fs::path& folder, const tNameSequence& names, short typeCode,
                            short resolution, UInt16 copy, MOutputJournal* journal, fs::path* file) {
    const fs::path temporary = newOutputTemporaryPath(folder);
    OSErr err = writeGWorldToImageFile(page, temporary, typeCode, resolution);
    if (!err)
        err = commitUnderFreeName(temporary, folder, names, copy, journal, file);
    if (err) {
        if (err == dupFNErr)
            DisplayNormalMessage("newGetUniqueNameWithCopy - Unable to get a unique name???");
        // Reached after a failed write as well as a failed commit, so a partly written image goes
        // too.
        removeTemporary(temporary);
        // A folder that refused the file is told by the job loop, with the reason.
        if (!vorn::fileTroubleNoted())
            DisplayNormalMessage("An error occured while trying to save the file!");
    }
    return err;
}

/*
 * Copies a file with its side file into a folder, either over an existing item or under a free
 * name. The public calls choose one of two forms, chunked or whole, which share the work but
 * differ in copy names, messages and result codes. copyBetweenSpecs and copyFileIntoFolder lead to
 * runCopy, which writes the data to a CTemporaryFile in the destination folder and then commits it
 * under the final name. Until that commit the target name is not touched, so a failed or cancelled
 * data copy leaves an existing file there as it was.
 */
#include "utilities/copying/FileCopy.h"

#include "platform/files/Catalogue.h"
#include "platform/files/DataFork.h"
#include "platform/files/FileOperations.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/FolderListing.h"
#include "platform/files/MacNames.h"
#include "platform/files/PosixFiles.h"
#include "platform/files/SideFiles.h"
#include "platform/toolbox/Memory.h"
#include "platform/toolbox/ResultCodes.h"
#include "platform/toolbox/ResultReasons.h"
#include "utilities/files/CatalogHelpers.h"
#include "utilities/files/FileErrors.h"
#include "utilities/files/StrayTemporaries.h"
#include "utilities/naming/ImageFileNames.h"
#include "utilities/operator/MemoryChecks.h"
#include "utilities/operator/ProgressIndicator.h"
#include "utilities/operator/UserMessages.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

using namespace vorn;

namespace {

constexpr short kCopyMessages = 4105;
enum : short {
    kNoSourceInfo = 10,
    kNoBuffer = 11,
    kSourceNotOpened = 12,
    kSourceNotRead = 13,
    kCopyNotCreated = 14,
    kCopyNotOpened = 15,
    kCopyNotWritten = 16,
    kNoFreeName = 50,
};
constexpr short kFileErrorsList = 4100;
constexpr short kFlushFailedEntry = 9;

// The chunked copy is the one the other subsystems call; the whole-file copy serves the moves.
// They differ in their copy names, their messages and their results.
enum class CopyForm { chunked, whole };

// A commit that loses a race for a free name takes the next free one; this bounds the rounds.
constexpr int kCommitRounds = 8;

void showCopyMessage(short entry) { DisplayNormalMessage(kCopyMessages, entry); }

void reportNoFreeName(std::string_view macName) {
    showCopyMessage(kNoFreeName);
    const Str255 name(macName);
    DisplayNormalMessage(static_cast<const unsigned char*>(name));
}

// Holds what the data copy opened and allocated, and gives it back on every way out.
class CDataCopyResources {
public:
    CDataCopyResources() = default;
    ~CDataCopyResources() {
        closeSource();
        closeCopy();
        if (fBuffer)
            DisposePtr(fBuffer);
    }
    // Two owners of the same buffer and file references would release them twice.
    CDataCopyResources(const CDataCopyResources&) = delete;
    CDataCopyResources& operator=(const CDataCopyResources&) = delete;

    void closeSource() {
        if (fSourceRef)
            (void)FSClose(fSourceRef); // only read: closing it loses nothing
        fSourceRef = 0;
    }
    // Unlike the source, the copy's close result is handed on, because a failure here can mean
    // that written data was lost. The reference is cleared either way, so the destructor does not
    // close it again.
    OSErr closeCopy() {
        const OSErr err = fCopyRef ? FSClose(fCopyRef) : OSErr(noErr);
        fCopyRef = 0;
        return err;
    }

    Ptr fBuffer = nullptr;
    // Zero means that the file is not open.
    SInt16 fSourceRef = 0;
    SInt16 fCopyRef = 0;
};

// The destination's full name: an existing item's long name, else the name as given. A long
// name travels in its shortened form, which names nothing in another folder: a destination
// named like its source gets the source's full name.
std::string destinationName(const FSSpec* destination, const FSSpec* source = nullptr,
                            const std::filesystem::path& sourcePath = {}) {
    // An item that exists already tells its full name itself. The source's name is considered only
    // after that, and only if the shared name is a shortened form.
    std::filesystem::path existing;
    if (pathFromFSSpec(destination, &existing) == noErr)
        if (auto name = macNameFromPosixName(existing.filename().string()))
            return *name;
    if (source && source->name == destination->name && inodeOfShortenedName(destination->name.text()))
        if (auto name = macNameFromPosixName(sourcePath.filename().string()))
            return *name;
    return std::string(destination->name.text());
}

// The name the copy goes to: the wanted one when replacing or free, else a free copy name.
// The name searches report their own failures.
OSErr chooseCopyName(const std::filesystem::path& folder, std::string& macName, bool replace, CopyForm form) {
    std::filesystem::path existing;
    // Without replace, a name that pathForChild cannot find counts as free and is kept unchanged.
    if (replace || pathForChild(folder, macName, &existing) != noErr)
        return noErr;
    FSSpec spec;
    if (OSErr err = myMakeFSSpecFromPath(existing, &spec))
        return err;
    const OSErr err = form == CopyForm::chunked ? getUniqueNameWithCopyBeforeExtForLongNames(&spec)
                                                : getUniqueNameWithCopyBeforeExtension(&spec);
    if (err == noErr)
        macName = spec.name.text();
    return err;
}

// The result and messages of a failed data copy, as each copy form reports it.
OSErr reportDataCopyFailure(CopyFailure failure, OSErr err, CopyForm form) {
    // The chunked form answers -1 for each failed stage. The whole form passes on the code for
    // opening the source, creating the copy and reading, answers userCanceledErr for a stop, and
    // gives -1 for the rest.
    const bool whole = form == CopyForm::whole;
    switch (failure) {
    case CopyFailure::noBuffer:
        // The caller's failure may have left no code in MemError, so memFullErr stands in for it.
        checkMyMemError(MemError() != noErr ? MemError() : OSErr(memFullErr));
        showCopyMessage(kNoBuffer);
        return -1;
    case CopyFailure::openSource:
        showCopyMessage(kSourceNotOpened);
        return whole ? err : OSErr(-1);
    case CopyFailure::createCopy:
        showCopyMessage(kCopyNotCreated);
        if (whole)
            DisplayNormalMessage(("Problem with creating file: " + writeResultInWords(err) + ".").c_str());
        return whole ? err : OSErr(-1);
    case CopyFailure::openCopy:
        showCopyMessage(kCopyNotOpened);
        return -1;
    case CopyFailure::read:
        showCopyMessage(kSourceNotRead);
        return whole ? err : OSErr(-1);
    case CopyFailure::shortRead:
        showCopyMessage(kSourceNotRead);
        return -1;
    case CopyFailure::diskFull:
        // The chunked form has its own words for a full disk; the whole form reports it as an
        // ordinary write failure.
        if (!whole) {
            DisplayNormalMessage("Disk is full!");
            return -1;
        }
        [[fallthrough]];
    case CopyFailure::write:
        showCopyMessage(kCopyNotWritten);
        return -1;
    case CopyFailure::cancelled:
        return whole ? OSErr(userCanceledErr) : OSErr(-1);
    case CopyFailure::none:
        break;
    }
    return err;
}

// Settles the name, copies data and side file to a temporary, commits it, then flushes the folder.
// macName is taken by value because the search for a free name may change it, and `copy`, which
// may be null, receives the path finally used.
OSErr runCopy(const std::filesystem::path& source, const std::filesystem::path& folder, std::string macName,
              bool replace, CopyForm form, std::filesystem::path* copy) {
    std::filesystem::path target;
    // noErr means that an item has the name already and fnfErr that it is free. Both let the copy
    // go on, while other codes end it before any data is written.
    if (OSErr err = pathForChild(folder, macName, &target); err == noErr) {
        // Replacing a file by itself needs no work: it counts as done, and the caller still gets
        // the path.
        if (replace && isSameFile(source, target)) {
            DisplayNormalMessage("Source directory is the same as destination directory");
            if (copy)
                *copy = target;
            return noErr;
        }
    } else if (err != fnfErr) {
        checkFileError(err);
        showCopyMessage(kCopyNotCreated);
        return form == CopyForm::whole ? err : OSErr(-1);
    }
    if (OSErr err = chooseCopyName(folder, macName, replace, form)) {
        reportNoFreeName(macName);
        return form == CopyForm::whole ? err : OSErr(-1);
    }

    CTemporaryFile temporary;
    CopyFailure failure = CopyFailure::none;
    if (OSErr err = copyDataForkToTemporaryFile(source, folder, temporary, &failure))
        return reportDataCopyFailure(failure, err, form);
    // The side file is put beside the temporary before the commit, so that a failure here still
    // leaves the target untouched.
    if (copySideFile(source, temporary.path()) != noErr)
        return reportDataCopyFailure(CopyFailure::write, ioErr, form);

    // Starting from dupFNErr lets the first round run; later rounds run only if the commit
    // reported the name as taken. If "a.jpg" was free at the start but appeared during the
    // copying, round 1 picks a copy name and commits the same temporary there, without copying the
    // data again.
    OSErr err = dupFNErr;
    for (int round = 0; round < kCommitRounds && err == dupFNErr; ++round) {
        if (round > 0 && chooseCopyName(folder, macName, replace, form) != noErr) {
            reportNoFreeName(macName);
            return form == CopyForm::whole ? OSErr(dupFNErr) : OSErr(-1);
        }
        err = pathForChild(folder, macName, &target);
        // fnfErr is the usual answer for a free name, and target is used as the path to create in
        // that case too.
        if (err == noErr || err == fnfErr)
            err = temporary.commit(target, replace);
        // Replacing is tied to the wanted name, so there is no other name to try.
        if (replace)
            break;
    }
    if (err != noErr) {
        checkFileError(err);
        showCopyMessage(kCopyNotCreated);
        return form == CopyForm::whole ? err : OSErr(-1);
    }
    // Syncing the file does not by itself make its new name durable; the folder holding the entry
    // has to be flushed as well. The copy is already in place, so a failure is shown but the
    // result stays noErr.
    if (OSErr synced = syncItemToDisk(folder)) {
        DisplayNormalMessage(kFileErrorsList, kFlushFailedEntry);
        checkFileError(synced);
    }
    if (copy)
        *copy = target;
    return noErr;
}

// Translates file specifications into paths for runCopy and the resulting path back into the
// destination. After a copy under a free name the destination therefore names that copy, not the
// name asked for.
OSErr copyBetweenSpecs(const FSSpec* source, FSSpec* destination, bool replace, CopyForm form) {
    if (!source || !destination)
        return paramErr;
    tCatalogEntry entry;
    std::filesystem::path sourcePath, folder;
    OSErr err = noErr;
    // The two forms look up the source by different calls. The chunked one yields only yes or no,
    // so fnfErr is set to mark the failure; its caller gets -1 in the end.
    if (form == CopyForm::chunked) {
        if (!getXFileInfoStuff(source, &entry))
            err = fnfErr;
    } else {
        err = getCatalogEntry(source->vRefNum, source->parID, source->name, &entry);
    }
    if (err == noErr)
        err = pathFromFSSpec(source, &sourcePath);
    if (err != noErr) {
        showCopyMessage(kNoSourceInfo);
        return form == CopyForm::whole ? err : OSErr(-1);
    }
    if (err = pathForFolder(destination->vRefNum, destination->parID, &folder); err != noErr) {
        checkFileError(err);
        showCopyMessage(kCopyNotCreated);
        return form == CopyForm::whole ? err : OSErr(-1);
    }
    std::filesystem::path copy;
    err = runCopy(sourcePath, folder, destinationName(destination, source, sourcePath), replace, form, &copy);
    if (err == noErr)
        err = myMakeFSSpecFromPath(copy, destination); // the destination must name the copy
    return err;
}

// Works out the name a copy would get and writes it into the specification, without creating or
// reserving anything. Another process can still take the name before it is used.
OSErr uniqueDestination(FSSpec* destination, bool replace, CopyForm form) {
    if (!destination)
        return paramErr;
    std::filesystem::path folder;
    if (OSErr err = pathForFolder(destination->vRefNum, destination->parID, &folder))
        return err;
    std::string macName = destinationName(destination);
    if (OSErr err = chooseCopyName(folder, macName, replace, form)) {
        // Only the whole form adds the message about the name here, showing it as the caller gave
        // it.
        if (form == CopyForm::whole)
            reportNoFreeName(std::string(destination->name.text()));
        return err;
    }
    std::filesystem::path item;
    // An existing item, as when replacing, gets its specification from its path. A free name has
    // no item behind it to build one from, so it is stored directly and must fit within
    // kSpecNameLimit.
    if (pathForChild(folder, macName, &item) == noErr)
        return myMakeFSSpecFromPath(item, destination);
    if (macName.size() > kSpecNameLimit)
        return bdNamErr;
    destination->name.assign(macName);
    return noErr;
}

} // namespace

long doCopyTheFileInChunks(const FSSpec* source, FSSpec* destination, bool replace) {
    return copyBetweenSpecs(source, destination, replace, CopyForm::chunked) == noErr ? 0 : -1;
}

OSErr doCopyTheFile(const FSSpec* source, FSSpec* destination, bool replace) {
    return OSErr(doCopyTheFileInChunks(source, destination, replace));
}

OSErr copyTheFile(const FSSpec* source, FSSpec* destination, bool replace) {
    return copyBetweenSpecs(source, destination, replace, CopyForm::whole);
}

OSErr CreateUniqueFSSpec(FSSpec* destination, bool replace) {
    return uniqueDestination(destination, replace, CopyForm::chunked);
}

OSErr CreateUniqueFSSpecNew(FSSpec* destination, bool replace) {
    return uniqueDestination(destination, replace, CopyForm::whole);
}

namespace vorn {

OSErr copyFileIntoFolder(const std::filesystem::path& source, const std::filesystem::path& folder,
                         std::string_view macName, bool replace, std::filesystem::path* copy) {
    // The entry serves only to check that the source can be looked up before any work starts; its
    // contents are not used.
    tCatalogEntry entry;
    if (OSErr err = getCatalogEntryForPath(source, &entry)) {
        showCopyMessage(kNoSourceInfo);
        return err;
    }
    return runCopy(source, folder, std::string(macName), replace, CopyForm::whole, copy);
}

// After a successful commit the path is empty, so this deletes the file only when it was not
// committed.
CTemporaryFile::~CTemporaryFile() { discard(); }

// A name already in use leads to a new one, up to 100 times, while any other error ends the
// attempts. fPath is set only once the file was created here, so discard cannot delete an item
// that belongs to someone else.
OSErr CTemporaryFile::create(const std::filesystem::path& folder) {
    OSErr err = dupFNErr;
    for (int tries = 0; tries < 100 && err == dupFNErr; ++tries) {
        // Named after this process, so that a later start sweeps what a crash leaves.
        const std::string name = newOwnedTemporaryName(".vorn-copy-");
        err = createFileAtPath(folder / name, 0, 0);
        if (err == noErr)
            fPath = folder / name;
    }
    return err;
}

// Gives the temporary its final name and gives up ownership of it. If the file itself cannot be
// moved, the path is kept, so runCopy can commit again under another name or let the destructor
// clean up.
OSErr CTemporaryFile::commit(const std::filesystem::path& target, bool replace) {
    if (fPath.empty())
        return paramErr;
    if (!replace) {
        const OSErr err = moveItemAtPath(fPath, target);
        if (err == noErr)
            fPath.clear();
        return err;
    }
    // rename puts the new file in place of an old one in a single step, so the target name does
    // not vanish in between. It refuses to replace a folder with a file, which is reported as a
    // duplicate name.
    if (::rename(fPath.c_str(), target.c_str()) != 0)
        return errno == EISDIR ? OSErr(dupFNErr) : osErrFromErrno(errno);
    // The file now stands under the target's name, so ownership ends before the side file is
    // handled; an error after this point must not lead to deletion.
    const std::filesystem::path moved = std::exchange(fPath, {});
    // The direct rename call changes the folder, so its listing is forgotten under the path as
    // given and under the one with links resolved.
    forgetFolderListing(target.parent_path());
    forgetFolderListing(resolvedPath(target.parent_path()));
    const OSErr err = renameSideFile(moved, target);
    if (err != noErr)
        (void)deleteSideFile(moved); // the rename's failure is what the caller hears; a stray side file is harmless
    return err;
}

void CTemporaryFile::discard() {
    // The hidden temporary name keeps a copy that stays out of every scan.
    if (!fPath.empty())
        (void)deleteItemAtPath(fPath);
    fPath.clear();
}

// Copies the data through one buffer and syncs it, recording in `failure` the stage that went
// wrong so that the caller can choose its message. On success the temporary stays owned by `copy`,
// ready for commit; on failure it has been removed.
OSErr copyDataForkToTemporaryFile(const std::filesystem::path& source, const std::filesystem::path& folder,
                                  CTemporaryFile& copy, CopyFailure* failure) {
    CopyFailure ignored;
    CopyFailure& stage = failure ? *failure : ignored;
    stage = CopyFailure::none;
    CDataCopyResources held;
    // The buffer, the source and its length are obtained before the temporary is created, so
    // failures up to there leave nothing on disk.
    held.fBuffer = NewPtr(size_t(kCopyBufferSize));
    if (!held.fBuffer) {
        stage = CopyFailure::noBuffer;
        return memFullErr;
    }
    if (OSErr err = openDataForkAtPath(source, fsRdPerm, &held.fSourceRef)) {
        stage = CopyFailure::openSource;
        return err;
    }
    long length = 0;
    if (OSErr err = GetEOF(held.fSourceRef, &length)) {
        stage = CopyFailure::read;
        return err;
    }
    if (OSErr err = copy.create(folder)) {
        stage = CopyFailure::createCopy;
        return err;
    }
    // From here on a temporary exists, so each failure goes through this: the copy is closed first
    // and then deleted.
    auto fail = [&](CopyFailure where, OSErr err) {
        stage = where;
        held.closeCopy();
        copy.discard();
        return err;
    };
    if (OSErr err = openDataForkAtPath(copy.path(), fsRdWrPerm, &held.fCopyRef))
        return fail(CopyFailure::openCopy, err);
    // The length was fixed at the start, so data added to the source meanwhile is not followed.
    // With a buffer of 4 and a length of 10 the chunks are 4, 4 and 2; a length of 0 skips the
    // loop and gives an empty copy.
    for (long copied = 0; copied < length;) {
        // A stop asked for in an earlier run must not cancel copies made outside any run.
        if (gProgressIndicator && gProgressIndicator->IsRunning() && gProgressIndicator->Continue(0))
            return fail(CopyFailure::cancelled, userCanceledErr);
        const long chunk = std::min(kCopyBufferSize, length - copied);
        long count = chunk;
        OSErr err = FSRead(held.fSourceRef, &count, held.fBuffer);
        // An end-of-file code is let through here because the count decides: a source that became
        // shorter is caught as a short read just below.
        if (err != noErr && err != eofErr)
            return fail(CopyFailure::read, err);
        if (count != chunk)
            return fail(CopyFailure::shortRead, eofErr);
        err = FSWrite(held.fCopyRef, &count, held.fBuffer);
        if (err == dskFulErr)
            return fail(CopyFailure::diskFull, err);
        if (err != noErr)
            return fail(CopyFailure::write, err);
        // A write that reports success but took fewer bytes would leave a gap, so it counts as an
        // input/output error.
        if (count != chunk)
            return fail(CopyFailure::write, ioErr);
        copied += chunk;
    }
    held.closeSource();
    // Closed here and not left to the destructor, which would throw the result away.
    if (OSErr err = held.closeCopy())
        return fail(CopyFailure::write, err);
    // The data has to reach the disk before the commit gives it the final name. Otherwise a crash
    // could leave that name on a file with missing contents.
    if (OSErr err = syncItemToDisk(copy.path()))
        return fail(CopyFailure::write, err);
    return noErr;
}

OSErr syncItemToDisk(const std::filesystem::path& item) {
    // Opening for reading is enough for fsync and also works for folders, which cannot be opened
    // for writing.
    const int fd = open(item.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return osErrFromErrno(errno);
    // errno is turned into a result before close, which may change it.
    const OSErr err = fsync(fd) == 0 ? OSErr(noErr) : osErrFromErrno(errno);
    close(fd);
    return err;
}

bool isSameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    struct stat first, second;
    // An inode number is unique only within its device, so both are compared. Two hard links to
    // one file count as the same, and if either item cannot be examined the answer is false.
    return statItem(a, &first) == noErr && statItem(b, &second) == noErr && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

} // namespace vorn

/*
 * Polls one folder and turns what lands there into captures of the sitting. Check4NewFiles
 * compares the folder's date and stamp with the remembered ones and runs scanHotFolder, which
 * passes each settled file to takeFile to be checked, copied or listed where it lies, and added to
 * the image list. fSeenFiles keeps a name from being taken twice, while fSettler follows files
 * still being written. A scan that passed over an unfinished file invalidates the remembered date
 * so that a later poll looks again. A folder that cannot be read goes to hotFolderGone, which
 * either keeps polling for its return or stops.
 */
#include "capture/DummyCameraHandler.h"

#include "utilities/copying/FileCopy.h"

#include "capture/CameraTempFile.h"
#include "capture/CaptureCounts.h"
#include "capture/CaptureStatus.h"
#include "capture/FileFilters.h"
#include "capture/HotFolderCleanUp.h"
#include "capture/HotFolderRefusals.h"
#include "capture/InputHandlerSelection.h"
#include "platform/files/Catalogue.h"
#include "platform/files/DirectoryIds.h"
#include "platform/files/DirectoryIndex.h"
#include "platform/files/FileOperations.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/FolderListing.h"
#include "platform/files/VolumeTable.h"
#include "platform/framework/KeyEvents.h"
#include "platform/toolbox/MacRoman.h"
#include "platform/toolbox/ResultCodes.h"
#include "platform/toolbox/ResultReasons.h"
#include "preferences/general/BarcodeAppSettings.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/StartSittingSettings.h"
#include "sittings/ChangeCodes.h"
#include "sittings/ImageFileList.h"
#include "sittings/InputHandlerShell.h"
#include "sittings/SittingFolderNames.h"
#include "sittings/SittingFolders.h"
#include "utilities/copying/FileCopy.h"
#include "utilities/files/CatalogHelpers.h"
#include "utilities/files/Volumes.h"
#include "utilities/operator/FolderTrouble.h"
#include "utilities/operator/LogFile.h"
#include "utilities/operator/ProgressIndicator.h"
#include "utilities/operator/UserMessages.h"

#include <sys/stat.h>
#include <set>
#include <unordered_set>

namespace fs = std::filesystem;

namespace {

constexpr const char* kDesktopStoreName = ".DS_Store";
constexpr short kGettingFilesWindow = 9016;
// A folder changed this recently may change again within its file system's timestamp tick.
constexpr std::int64_t kFolderStampTrust = 2000000000;

// Joins seconds and nanoseconds into one number: 5 s and 250 ns give 5000000250. A folder that
// cannot be examined gives 0, which folderChanged reads as a very old stamp.
std::int64_t modificationNanoseconds(const fs::path& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0)
        return 0;
    return std::int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

// Subtracted from a file system stamp in folderChanged, so captureNow() has to count from the same
// epoch as the file times.
std::int64_t nowNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(captureNow().time_since_epoch()).count();
}

// Four-character codes are compared as numbers, so the two spellings are different types and both
// must be tested.
bool isApplication(OSType type) { return type == fourCC("appl") || type == fourCC("APPL"); }

// Printing each capture as it arrives takes one per poll. The barcode mode prints nothing before
// the barcode program sorted the images, and no poll follows its one scan.
bool onePerPoll() {
    const tBarcodeAppPrefs& barcode = *getMyBarcodeAppPrefs();
    return (barcode.autoPrintCanvas != 0 || barcode.autoPrintPackage != 0) && !isHotFolderBarcodeMode();
}

} // namespace

// The settle delay is read once, here, in seconds that may have a fraction: 1.5 becomes 1500000000
// ns. A negative setting counts as 0.
TDummyCameraHandler::TDummyCameraHandler() {
    // Zero differs from a real folder date, so the first poll finds the folder changed and scans
    // it.
    fFolderModDate = 0;
    fSettler.SetSettleTime(std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::duration<double>(std::max(0.0f, getMyInputPrefs()->settleDelay))));
}

TDummyCameraHandler::~TDummyCameraHandler() { ClearDummyFileList(); }

bool TDummyCameraHandler::isCameraSource() const { return getMyInputPrefs()->sourceKind == kCameraSourceKind; }

bool TDummyCameraHandler::isCardInput() const { return getMyInputPrefs()->usePCCard != 0; }

bool TDummyCameraHandler::IsValidImageFile(CFileObject* file) {
    if (file == nullptr)
        return false;
    // The program's own text files; the file object's type is only what it would be created with.
    FInfo info;
    // Both type and creator must match for a refusal. A file whose information cannot be read is
    // not refused here but left to the inherited test.
    if (FSpGetFInfo(&file->GetFileSpec(), &info) == noErr && info.fdType == CFileObject::kDefaultFileType &&
        info.fdCreator == CFileObject::kDefaultCreator)
        return false;
    return TAllFilesHandler::IsValidImageFile(file);
}

// The key, not the text, decides what counts as a repeat, so two files of the same name in
// different folders are each logged. The set is shared with the unreadable-folder message of
// scanHotFolder; the prefixes "temp " and "unreadable " keep their keys apart.
void TDummyCameraHandler::reportOnce(const std::string& key, const std::string& text) {
    if (fReported.insert(key).second)
        writeToLogFile(text.c_str());
}

// Tells the list only about a change of state, so a scan that finds the same files still being
// written stays silent. For sources other than a camera the remembered state is not touched.
void TDummyCameraHandler::announceWriting(bool writing) {
    if (writing == fAnnouncedWriting || !isCameraSource())
        return;
    fAnnouncedWriting = writing;
    fFileList->Changed(writing ? cCameraStillWriting : cInputReady, nullptr);
}

// Ends in one of two ways: a camera's folder with a known path is recorded as missing and polling
// stays on, since the poll is what looks for it; in the other cases polling stops and the operator
// or the file list is told.
void TDummyCameraHandler::hotFolderGone(OSErr why) {
    fSettler.ForgetAll();
    // A camera's hot folder removed is waited for where it was: polling goes on, looking for it.
    const std::vector<std::string> paths = vorn::directoryIndex().paths(fHotFolderFSSpec.vRefNum, fHotFolderFSSpec.parID);
    // Without a path there is nowhere to look for the folder's return, so even a camera source
    // then stops polling.
    const bool waitedFor = isCameraSource() && !isCardInput() && !paths.empty();
    // A folder still there that refuses its listing is not said to be gone.
    const bool notFound = why == dirNFErr || why == fnfErr || why == nsvErr || why == volGoneErr;
    const std::string told = notFound || paths.empty()
                                 ? std::string("Hot Folder no longer exists")
                                 : folderTroubleText("The hot folder cannot be read", paths.front(), osErrReason(why),
                                                     waitedFor ? "It is taken up again once it can be read."
                                                               : "No capture is taken from it.");
    if (waitedFor) {
        // The volume and folder number are kept beside the path so that hotFolderMissing can tell
        // when the sitting has moved to another folder.
        fMissingHotFolder = {fHotFolderFSSpec.vRefNum, fHotFolderFSSpec.parID, paths.front()};
        fFileList->Changed(cInputReady, nullptr);
        DisplayNormalMessage(told.c_str());
        return;
    }
    inputHandlerShell().SetInputPolling(false);
    // The folder (or card) cannot be read: nothing in it is deleted, whatever the reason.
    if (isCardInput()) {
        // Seen files are matched by volume, folder number and name, all of which another card can
        // repeat; left in the list, they would make its new files pass for ones already taken.
        ClearDummyFileList();
        fFileList->Changed(cCardUnmounted, nullptr);
    } else if (isCameraSource()) {
        DisplayNormalMessage(told.c_str());
    } else {
        fFileList->Changed(cCardUnmounted, nullptr);
    }
}

bool TDummyCameraHandler::hotFolderMissing() const {
    // A hot folder set since (a sitting started on another) is no longer waited for.
    if (fMissingHotFolder.path.empty() || fMissingHotFolder.volume != fHotFolderFSSpec.vRefNum ||
        fMissingHotFolder.folderID != fHotFolderFSSpec.parID)
        return false;
    // Nor is one that took the missing folder's number (its inode, freed, given again) elsewhere.
    const std::vector<std::string> paths =
        vorn::directoryIndex().paths(fHotFolderFSSpec.vRefNum, fHotFolderFSSpec.parID);
    // Still missing when the number leads nowhere, or leads to the recorded path, as with a folder
    // that is there but refuses its listing. If folder 812 went missing at /in/hot and 812 now
    // resolves to /other, the answer is false.
    return paths.empty() || fs::path(paths.front()) == fMissingHotFolder.path;
}

// Looks at the recorded path once. The record is cleared only after the folder exists, can be
// listed and has a number, so a failure at any of these steps leaves the wait as it was.
bool TDummyCameraHandler::takeHotFolderBack() {
    std::error_code error;
    SInt16 volume = 0;
    SInt32 folder = 0;
    const fs::path& path = fMissingHotFolder.path;
    // A folder that is there but cannot be listed yet stays missing: taken now, it would fail the
    // next scan again.
    OSErr unreadable = noErr;
    if (!fs::is_directory(path, error) || !vorn::listFolder(path, &unreadable) ||
        directoryIdForPath(path, &volume, &folder) != noErr)
        return false;
    // A folder made again at the same path can have a new number, so the specification is rebuilt
    // from the path instead of being reused.
    fHotFolderFSSpec.vRefNum = volume;
    fHotFolderFSSpec.parID = folder;
    fHotFolderFSSpec.name = Str63(utf8ToMacRoman(path.filename().string()));
    // Must come after the last use of path, which is a reference into this record.
    fMissingHotFolder = {};
    // Whatever the folder holds is new to the sitting, as at its start.
    fFolderModDate = 0;
    fFolderStamp = 0;
    fFileList->Changed(cInputReady, nullptr);
    return true;
}

// Decides whether a scan is worth its cost. When the folder's path cannot be found, the coarse
// date alone decides.
bool TDummyCameraHandler::folderChanged(UInt32 date) {
    fs::path folder;
    if (pathForFolder(fHotFolderFSSpec.vRefNum, fHotFolderFSSpec.parID, &folder) != noErr)
        return date != fFolderModDate;
    const std::int64_t stamp = modificationNanoseconds(folder);
    // The date counts whole seconds, so files landing at 10.2 s and 10.7 s can share it while the
    // nanosecond stamp differs. A stamp under two seconds old counts as changed even when equal:
    // one 1.5 s old means another scan, one 3 s old does not.
    return date != fFolderModDate || stamp != fFolderStamp || nowNanoseconds() - stamp < kFolderStampTrust;
}

// Called before a scan, not after it, so that a file landing during the scan leaves a stamp newer
// than the remembered one. If the path cannot be found, the former stamp stays.
void TDummyCameraHandler::rememberFolderStamp() {
    fs::path folder;
    if (pathForFolder(fHotFolderFSSpec.vRefNum, fHotFolderFSSpec.parID, &folder) == noErr)
        fFolderStamp = modificationNanoseconds(folder);
}

// Asking uses up the answer: the new date is remembered, so a second call without a further change
// gives false. The nanosecond stamp is left alone, so folderChanged can still notice the same
// change.
bool TDummyCameraHandler::Check4NewFilesOnly() {
    UInt32 date = fFolderModDate;
    if (GetFolderModificationDate(date, &fHotFolderFSSpec) != noErr) {
        inputHandlerShell().SetInputPolling(false);
        if (isCameraSource())
            DisplayNormalMessage("Hot Folder no longer exists");
        else
            fFileList->Changed(cCardUnmounted, nullptr);
        return false;
    }
    if (date == fFolderModDate)
        return false;
    fFolderModDate = date;
    return true;
}

bool isHotFolderBarcodeMode() {
    return getMyInputPrefs()->sourceKind == kFileSourceKind &&
           getMyStartSittingPrefs()->sittingFolderMode == kSittingFolderTemporary;
}

// One poll. It answers true on every path, so the result says nothing about whether a capture
// came; the file list and the capture count are told that instead.
bool TDummyCameraHandler::Check4NewFiles() {
    if (isHotFolderBarcodeMode() || !inputHandlerShell().TakesCaptures())
        return true;
    // Comes before the date is read, because reading the date of a folder known to be missing
    // would report it gone again at each poll.
    if (hotFolderMissing() && !takeHotFolderBack())
        return true;
    UInt32 date = fFolderModDate;
    if (const OSErr err = GetFolderModificationDate(date, &fHotFolderFSSpec); err != noErr) {
        hotFolderGone(err);
        return true;
    }
    // Writing into an existing file need not change its folder's date, so files still pending call
    // for a scan even when the folder looks unchanged. Only a poll with neither reason trims the
    // hot folder.
    if (!folderChanged(date) && fSettler.PendingCount() == 0) {
        if (isCameraSource() && getMyInputPrefs()->trimPendingHotFolderFiles != 0)
            DeleteAllandRestartSitting();
        return true;
    }
    // The scan lets events through while it takes files, and an idle pass in the middle could
    // start a second scan of the same folder. No path returns between here and the line that
    // restores the frequency.
    inputHandlerShell().SetIdleFrequency(kNeverIdle);
    // Date and stamp are stored before the scan: stored afterwards, they would hide files that
    // landed meanwhile and overwrite the invalidation a scan leaves for unfinished files.
    fFolderModDate = date;
    rememberFolderStamp();
    short count = 0;
    // The folder can go between the look at its date and its listing (removed while a capture
    // is taken): that is the folder gone, as when its date cannot be read.
    OSErr unreadable = noErr;
    if (isCardInput()) {
        TMyProgressIndicator* progress = getTMyProgressIndicator();
        progress->Start(-1, kGettingFilesWindow, Str255::fromUtf8("Getting Files…"), 0);
        // AddAllFilesInSubFoldersToList points fHotFolderFSSpec at each subfolder in turn, so the
        // card's own folder is kept here and put back.
        const FSSpec hotFolder = fHotFolderFSSpec;
        count = scanHotFolder(true, false, tScanKind::poll, &unreadable);
        // A stop by the operator comes back as -99; the test for more than 0 keeps it out of the
        // sum, so 3 files followed by a stop still count as 3.
        if (const short more = unreadable == noErr ? AddAllFilesInSubFoldersToList(hotFolder) : 0; more > 0)
            count = short(count + more);
        fHotFolderFSSpec = hotFolder;
        progress->Stop();
    } else {
        count = scanHotFolder(true, false, tScanKind::poll, &unreadable);
        // Taking a capture takes time: whatever landed meanwhile is looked at now, so that no
        // settled capture waits for a later change of the folder.
        for (short more = count;
             more > 0 && unreadable == noErr && !onePerPoll() && inputHandlerShell().TakesCaptures();) {
            // Wipes the invalidation left by the pass before; the next pass sets it again if
            // something is still unfinished, so the last pass decides. Passes that add 4, 1 and 0
            // files end the loop with a count of 5.
            fFolderModDate = date;
            rememberFolderStamp();
            more = scanHotFolder(true, false, tScanKind::poll, &unreadable);
            count = short(count + more);
        }
    }
    inputHandlerShell().SetIdleFrequency(GetIdleFreq());
    // Told once per poll, with the last image, however many were added. This precedes the check
    // for a failed listing, so captures taken before the folder went are still announced and
    // counted.
    if (count > 0) {
        TImageFileObject* last = LastAddedImage();
        fFileList->Changed(cAcquiringImage, nullptr);
        fFileList->Changed(cImageAdded, last);
        fFileList->Changed(cNewFileSaved, last);
        countCaptures(count);
    }
    if (unreadable != noErr) {
        hotFolderGone(unreadable);
        return true;
    }
    // The card is cleaned up and unmounted only once nothing on it is still being written.
    if (isCardInput() && count > 0 && fSettler.SettlingCount() == 0)
        getSittingFolders().DeletePCCardAndUnmount();
    return true;
}

short TDummyCameraHandler::AddFilesToList3(bool add, bool progress, bool) {
    return scanHotFolder(add, progress, tScanKind::poll);
}

short TDummyCameraHandler::AddFilesToList4(bool add, bool progress, bool) {
    return scanHotFolder(add, progress, tScanKind::largeFolder);
}

// One pass over a single folder level. It returns the files added to the image list, which can be
// fewer than those found: whole images also raise fFoundCount when add is false.
short TDummyCameraHandler::scanHotFolder(bool add, bool progress, tScanKind kind, OSErr* unreadable) {
    const SInt16 volume = fHotFolderFSSpec.vRefNum;
    const SInt32 folderID = fHotFolderFSSpec.parID;
    fs::path folder;
    OSErr err = pathForFolder(volume, folderID, &folder);
    std::shared_ptr<const vorn::tFolderListing> listing;
    if (err == noErr)
        listing = vorn::listFolder(folder, &err);
    // Here 0 is returned as for an empty folder, so the caller has to test the code to tell the
    // two apart.
    if (!listing && unreadable) {
        *unreadable = err;
        return 0;
    }
    if (!listing) {
        inputHandlerShell().SetInputPolling(false);
        // Which folder and why, once: the sitting's start and its first poll both meet it.
        const std::string shown = folder.empty() ? std::string(fHotFolderFSSpec.name.text()) : folder.string();
        if (fReported.insert("unreadable " + shown).second)
            DisplayNormalMessage(folderTroubleText("The hot folder cannot be read", shown, osErrReason(err),
                                                   "No capture is taken from it.")
                                     .c_str());
        return 0;
    }
    // Only names from this very folder are gathered, since the seen list also holds files of a
    // card's other folders, where the same name may occur. The set saves walking the whole list
    // for each item.
    std::unordered_set<std::string> seen;
    for (long n = 1; n <= fSeenFiles.GetSize(); ++n) {
        const FSSpec& spec = fSeenFiles.At(n)->file->GetFileSpec();
        if (spec.vRefNum == volume && spec.parID == folderID)
            seen.insert(std::string(spec.name.text()));
    }

    // Set when an item was passed over that may be ready later without the folder's date changing;
    // it makes the next poll scan again.
    bool troubled = false;
    short added = 0;
    fScanStopped = false;
    std::set<fs::path> listed;
    bool wholeListing = true;
    for (const vorn::tListedItem& item : *listing) {
        // The program began to quit (an alert of this scan let the quit in): the rest waits in
        // the hot folder for the next start.
        if (!inputHandlerShell().TakesCaptures()) {
            wholeListing = false;
            break;
        }
        // Recorded before any test can skip the item, because ForgetMissing treats what is absent
        // from this set as gone from the folder.
        listed.insert(folder / item.posixName);
        if (!item.macName)
            continue;
        tCatalogEntry entry;
        if (getCatalogEntry(volume, folderID, Str255(*item.macName), &entry) != noErr) {
            troubled = true;
            continue;
        }
        const std::string name(entry.name.text());
        if (seen.contains(name))
            continue;
        const FSSpec spec{volume, folderID, entry.name};
        const fs::path path = folder / item.posixName;
        if (isFolderEntry(entry)) {
            // Subfolders are remembered so that later scans skip them; going into them is left to
            // AddAllFilesInSubFoldersToList.
            fSeenFiles.InsertLast(std::make_unique<CFileObject>(spec));
            continue;
        }
        FInfo info;
        info.fdType = entry.type;
        info.fdCreator = entry.creator;
        // A temporary file is not put into the seen list, so it can still be taken once it no
        // longer counts as temporary.
        if (isCanonCameraTempFile(*item.macName) || myFSSpecIsTempFSSpec(info)) {
            reportOnce("temp " + path.string(), "Hot folder: passed over the temporary file " + item.posixName);
            troubled = true;
            continue;
        }
        if (isInvisibleEntry(entry)) {
            if (item.posixName == kDesktopStoreName) {
                (void)deleteItemAtPath(path); // the Finder's store is passed over whether it goes or not
                // The deletion changed the folder, so the kept listing would still show the
                // removed file.
                vorn::forgetFolderListing(folder);
            } else {
                fSeenFiles.InsertLast(std::make_unique<CFileObject>(spec));
            }
            continue;
        }
        const tSettleState state = fSettler.Observe(path);
        if (state == tSettleState::settling || state == tSettleState::gone) {
            troubled = true;
            continue;
        }
        // Refused earlier by takeFile. It does not count as troubled, as a file that stays broken
        // would otherwise cause a scan at every poll.
        if (state == tSettleState::rejected)
            continue;
        if (progress && getTMyProgressIndicator()->Continue(1)) {
            fScanStopped = true;
            wholeListing = false;
            break;
        }
        myApplicationPollEvent();
        if (takeFile(spec, path, kind, add))
            ++added;
        // Stops after the first settled file, even one that takeFile refused. The invalidated date
        // brings the rest in later: three settled files need three polls.
        if (kind == tScanKind::poll && onePerPoll()) {
            InvalidateFolderModDate(true);
            wholeListing = false;
            break;
        }
    }
    // After a scan cut short, files not reached are absent from the set and would lose their
    // settling progress.
    if (wholeListing)
        fSettler.ForgetMissing(folder, listed);
    announceWriting(fSettler.SettlingCount() > 0);
    if (troubled)
        InvalidateFolderModDate(true);
    return added;
}

// Answers true only when the file reached the image list. A refused file, a failed copy and a mere
// look (add false) all give false.
bool TDummyCameraHandler::takeFile(const FSSpec& spec, const fs::path& path, tScanKind kind, bool add) {
    std::unique_ptr<CFileObject> file = makeFileObject(spec);
    if (!file)
        return false;
    // A file that settled but is not a whole image is reported once and waits until it changes.
    const bool valid = (!fValidityCheck || IsValidImageFile(file.get())) && isCompleteImageFile(path);
    if (!valid) {
        fSettler.Reject(path);
        DisplayNormalMessage(hotFolderRefusal(path).c_str());
        return false;
    }
    // From here the seen list remembers the file, so the settler no longer has to.
    fSettler.Forget(path);
    // The list gets a file object of its own, because the one above may be handed on to the image
    // list. The position returned is used to mark the entry's state below.
    const long position = fSeenFiles.InsertLast(makeFileObject(spec));
    // Counted before add is looked at, since GetNewFileSavedInHotFolder scans with add false and
    // reads just this count and the last specification.
    ++fFoundCount;
    fLastFound = spec;
    if (!add)
        return false;
    std::unique_ptr<CFileObject> taken;
    if (getMyStartSittingPrefs()->copyImages.copyToSittingFolder != 0) {
        FSSpec copy = spec;
        // With fValidityCheck on, the image test was already passed above; it runs here only when
        // that check is off.
        if (isValidFenlarkFile(Str255::fromPascal(spec.name)) && (fValidityCheck || IsValidImageFile(file.get())) &&
            SaveCopyInSittingFolder(&copy)) {
            tSeenFile& entry = *fSeenFiles.At(position);
            // Only entries in this state count towards trimming in DeleteAllandRestartSitting. A
            // file listed where it lies gets the other state, as the sitting then uses the hot
            // folder's own file.
            entry.state = tSeenFileState::copied;
            entry.copy = copy;
            AddToSavedFileList(makeFileObject(copy));
            taken = makeFileObject(copy);
        } else if (FInfo info; FSpGetFInfo(&spec, &info) == noErr && isApplication(info.fdType)) {
            DisplayNormalMessage("You pointed to a folder that contains an application!!!");
        }
    } else {
        fSeenFiles.At(position)->state = tSeenFileState::listed;
        taken = std::move(file);
    }
    if (!taken)
        return false;
    const bool listed = kind == tScanKind::largeFolder ? AddFileToList(std::move(taken)) : AddToList(std::move(taken));
    if (!listed) {
        SysBeep(1);
        InvalidateFolderModDate(true);
        return false;
    }
    ++fAddedCount;
    return true;
}

// Goes depth first through the subfolders; the files lying directly in the given folder are not
// counted, as the caller scans those itself. A folder A with 2 files and A/B with 1 gives 3.
short TDummyCameraHandler::AddAllFilesInSubFoldersToList(const FSSpec& folder) {
    const FSSpec saved = fHotFolderFSSpec;
    short added = 0;
    UInt32 count = 0;
    if (getFolderItemCount(folder.vRefNum, folder.parID, &count) != noErr)
        return 0; // a folder that cannot be listed adds nothing
    for (SInt32 index = 1; index <= SInt32(count); ++index) {
        tCatalogEntry entry;
        if (getCatalogEntryAtIndex(folder.vRefNum, folder.parID, index, &entry) != noErr || !isFolderEntry(entry) ||
            isInvisibleEntry(entry))
            continue;
        FSSpec sub;
        sub.vRefNum = folder.vRefNum;
        // The folder form: parID holds the folder's own number, not its parent's, as the scan
        // expects of fHotFolderFSSpec.
        sub.parID = entry.dirID;
        sub.name = entry.name;
        fHotFolderFSSpec = sub;
        added = short(added + AddFilesToList3(true, false, true));
        const short deeper = AddAllFilesInSubFoldersToList(sub);
        // Tested before the sum, since 5 files and -99 would make -94, which no caller could
        // recognise as a stop.
        if (deeper == -99) {
            fHotFolderFSSpec = saved;
            return -99;
        }
        added = short(added + deeper);
        myApplicationPollEvent();
        if (getTMyProgressIndicator()->Continue(0)) {
            fHotFolderFSSpec = saved;
            return -99;
        }
    }
    fHotFolderFSSpec = saved;
    return added;
}

short TDummyCameraHandler::GetIconAndStatusText(Str255& text) {
    const tInputPrefs& input = *getMyInputPrefs();
    const tStartSittingPrefStruct& start = *getMyStartSittingPrefs();
    if (hotFolderMissing()) {
        // The status text is MacRoman, so the UTF-8 path is converted; \r separates its lines and
        // \xC9 further down is the ellipsis in that encoding.
        text.assign("HOT FOLDER IS MISSING!\r\"" + utf8ToMacRoman(fMissingHotFolder.path.string()) + "\"");
        return kCaptureAlertIcon;
    }
    std::string status = isCameraSource() ? "Polling " + std::string(input.cameraName.text()) + " Hot Folder\xC9"
                                          : std::string("Polling Hot Folder\xC9");
    // The folder polled: the one the sitting took, chosen at its start or kept in the settings. A
    // volume's top folder (a card's, chosen at the start) is named by the volume.
    std::string place = std::string(start.cardVolumeName.text()) + "/\xC9/" + std::string(start.cardFolderName.text());
    Str255 volumeName;
    if (fHotFolderFSSpec.vRefNum != 0 && fHotFolderFSSpec.vRefNum != kUnsetVolumeRefNum &&
        GetVolumeNameFromVRefNum(volumeName, fHotFolderFSSpec.vRefNum) == noErr) {
        // A folder 100 on volume CARD shows as CARD/…/100, the top folder simply as CARD. The
        // names from the settings remain when the volume is unset or its name cannot be read.
        const bool topFolder = fHotFolderFSSpec.parID == fsRtDirID || fHotFolderFSSpec.name.empty();
        place = topFolder ? std::string(volumeName.text())
                                              : std::string(volumeName.text()) + "/\xC9/" +
                                                    std::string(fHotFolderFSSpec.name.text());
    }
    status += "\r\"" + place + "\"";
    text.assign(status);
    return kHotFolderStatusIcon;
}

// Once forgotten here, a file still lying in the hot folder is new to the next scan and can be
// taken again. Positions count from 1, so a smaller one means the file was not in the list.
void TDummyCameraHandler::RemoveFromOtherLists(CFileObject* file) {
    const long position = fSeenFiles.GetFilePosition(file);
    if (position < 1)
        return;
    fSeenFiles.AtDelete(position);
    InvalidateFolderModDate(true);
}

void TDummyCameraHandler::DeleteAllandRestartSitting() {
    long candidates = 0;
    // Files the clean-up has already decided to keep are not counted; otherwise they could hold
    // the count above the limit and start a clean-up at each quiet poll.
    for (long n = 1; n <= fSeenFiles.GetSize(); ++n)
        if (fSeenFiles.At(n)->state == tSeenFileState::copied && !fSeenFiles.At(n)->keptByCleanUp)
            ++candidates;
    if (candidates <= kTrimSeenFilesAbove)
        return;
    // With 40 files seen and 31 of them candidates, entries 1 to 30 are offered for clearing and
    // the last 10 stay. Exactly 30 candidates clear nothing.
    reportHotFolderCleanUp(deleteCopiedHotFolderFiles(fSeenFiles, 1, fSeenFiles.GetSize() - kTrimKeepsNewest));
}

short TDummyCameraHandler::GetNewFileSavedInHotFolder(FSSpec* spec) {
    // takeFile only ever adds to this count, so it is reset here. When nothing is found, the
    // caller's specification is left unchanged.
    fFoundCount = 0;
    (void)scanHotFolder(false, false, tScanKind::poll);
    if (fFoundCount > 0 && spec)
        *spec = fLastFound;
    return fFoundCount;
}

GWorldPtr TDummyCameraHandler::GetImageFromCamera(bool deleteAfter, bool fullSize) {
    FSSpec temp;
    if (!GetTempFileSpec(&temp)) {
        FSSpec found;
        if (GetNewFileSavedInHotFolder(&found) > 0) {
            // Relies on GetTempFileSpec having filled in the temporary folder's volume and number
            // even though it answered false. Only a successful copy becomes the temporary file.
            FSSpec copy{temp.vRefNum, temp.parID, found.name};
            if (doCopyTheFile(&found, &copy, true) == noErr)
                SetTempFileSpec(copy);
        }
    }
    return temporaryFileImage(*this, *this, deleteAfter, fullSize);
}

void TDummyCameraHandler::DeleteTempFiles() { deleteTemporaryFile(*this); }

namespace {

tInputHandlerPair makeHotFolderHandler() {
    auto handler = std::make_unique<TDummyCameraHandler>();
    // Taken before the move, which leaves handler empty. Both members of the pair lead to the same
    // object: the first owns it, the second is its camera side and is valid only as long as the
    // first lives.
    TCameraHandler* camera = handler.get();
    return {std::move(handler), camera};
}

} // namespace

void registerHotFolderHandlerMaker() {
    registerInputHandlerMaker(tInputHandlerKind::hotFolderAndCard, makeHotFolderHandler);
}

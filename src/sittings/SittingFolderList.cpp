/*
 * Lists the folders inside the main images folder or the upload folder, newest first, and carries
 * out the operator's actions on the selected rows: backing up, converting, emptying and deleting.
 * Rows count from 1 into fFolders and fSelected holds such row numbers, so the two must change
 * together. Deleting a listed folder first checks that it is still the one listed and that nothing
 * inside would survive, then removes the upload log, the files and the folder in that order. The
 * free functions do similar work for callers without a list, down to removing old sitting folders
 * by age.
 */
#include "sittings/SittingFolderList.h"

#include "platform/files/Catalogue.h"
#include "platform/files/FileOperations.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/SideFiles.h"
#include "platform/framework/Alerts.h"
#include "platform/framework/EventThread.h"
#include "platform/toolbox/Clock.h"
#include "platform/toolbox/ResultCodes.h"
#include "platform/toolbox/ResultReasons.h"
#include "preferences/general/InternetUploadSettings.h"
#include "preferences/general/StartSittingSettings.h"
#include "sittings/CompanionPrograms.h"
#include "sittings/InternetUploadFolder.h"
#include "sittings/MainImagesFolder.h"
#include "sittings/SittingFolderNames.h"
#include "sittings/SittingHooks.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/files/FolderEmptying.h"
#include "utilities/files/FolderLookup.h"
#include "utilities/operator/LogFile.h"
#include "utilities/operator/ProgressIndicator.h"
#include "utilities/operator/UserMessages.h"

#include <algorithm>
#include <string>
#include <sys/stat.h>

namespace {

constexpr short kDeleteOldFoldersProgressWindow = 9003;
constexpr short kDeleteFoldersProgressWindow = 9003;
constexpr short kChooseFolderToDeletePrompt = 31;

// When the upload folder is not found, the result is a form with volume 0 and kNoFolderDirID,
// never a half-filled one.
FSSpec uploadFolder() {
    FSSpec folder;
    return findInternetUploadFolder(folder) ? folder : folderForm(0, kNoFolderDirID);
}

// A symbolic link shows in the catalogue as what it points to; these walks never follow one.
bool isLink(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name) {
    // lstat describes the link itself, where stat would describe its target. The answer is also
    // false when the path cannot be formed or the item is not there, so false does not prove that
    // the item exists.
    std::filesystem::path path;
    struct stat st;
    return pathForItem(vRefNum, dirID, pascalText(name), &path) == noErr && lstat(path.c_str(), &st) == 0 &&
           S_ISLNK(st.st_mode);
}

// The name is compared without regard to letter case. The lambda takes unsigned char because
// tolower is undefined for negative values, which bytes above 127 would give where char is signed.
bool isDSStore(const tCatalogEntry& entry) {
    std::string name(entry.longName.text());
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return name == ".ds_store";
}

// Deletes the files of a folder, last entry first; links go as links, never unlocking their
// targets. Folders stay; errors of single files are passed over, as the folder's deletion
// afterwards tells whether anything was left.
void deleteFilesOfFolder(SInt16 vRefNum, SInt32 dirID, bool withDSStore) {
    tCatalogEntry self;
    if (getCatalogEntry(vRefNum, dirID, nullptr, &self) != noErr)
        return;
    // Counting down keeps the remaining indexes valid: deleting entry 3 of 3 leaves 1 and 2 where
    // they were, while counting up would skip the entry that moves into the freed place.
    for (SInt32 index = SInt32(self.valence); index >= 1; --index) {
        tCatalogEntry entry;
        if (getCatalogEntryAtIndex(vRefNum, dirID, index, &entry) != noErr || isFolderEntry(entry))
            continue;
        // Invisible files stay, except ".DS_Store" when the caller asks for it. A file that stays
        // makes the later deletion of the folder fail.
        if (isInvisibleEntry(entry) && !(withDSStore && isDSStore(entry)))
            continue;
        FSSpec file;
        file.vRefNum = vRefNum;
        file.parID = dirID;
        file.name = entry.name;
        // Passed over: the folder's deletion afterwards tells whether anything was left.
        if (!isLink(vRefNum, dirID, entry.name))
            (void)FSpRstFLock(&file);
        (void)FSpDelete(&file);
    }
}

// Deletes a folder given in the ordinary form, unlocking it first.
OSErr deleteFolderItself(const FSSpec& folder) {
    FSSpec self = folder;
    (void)FSpRstFLock(&self); // a lock that stays shows in the deletion
    // The folder has to be empty by now: one that still holds something is refused with fBsyErr,
    // which the callers' order of steps relies on.
    return FSpDelete(&self);
}

Str255 numberText(long number) { return Str255(std::to_string(number)); }

// Whether deleting the folder's files, its upload log and then the folder itself would take it
// whole: only visible files, ".DS_Store" and an "Upload Log Folder" of visible files. Anything
// else would stop the folder's own deletion after its images were gone.
bool deletesWhole(SInt16 vRefNum, SInt32 dirID, bool isLogFolder) {
    // Nothing is changed here; the contents are only read. An entry that cannot be read counts as
    // an obstacle, so doubt stops the deletion before the first file is gone.
    tCatalogEntry self;
    if (getCatalogEntry(vRefNum, dirID, nullptr, &self) != noErr)
        return false;
    for (SInt32 index = 1; index <= SInt32(self.valence); ++index) {
        tCatalogEntry entry;
        if (getCatalogEntryAtIndex(vRefNum, dirID, index, &entry) != noErr)
            return false;
        if (isLink(vRefNum, dirID, entry.name))
            return false;
        // The recursion goes one level down at most: the log folder is checked with isLogFolder
        // set, and any folder inside it then gives false.
        if (isFolderEntry(entry)) {
            if (isLogFolder || entry.longName.text() != kUploadLogFolderName ||
                !deletesWhole(vRefNum, entry.dirID, true))
                return false;
        } else if (isInvisibleEntry(entry) && (isLogFolder || !isDSStore(entry))) {
            // A ".DS_Store" is accepted in the sitting folder but not in the log folder, because
            // DeleteInternetSubFolder empties the log folder without deleting invisible files.
            // This test and the deleting functions must be changed together.
            return false;
        }
    }
    return true;
}

void tellNotDeleted(const Str255& name, const char* why) {
    const std::string text = "The folder \"" + name.toUtf8() + "\" was not deleted: " + why;
    DisplayNormalMessage(text.c_str());
}

// Deletes the listed folder `name` (own id `dirID`) with its upload log, off the event thread so
// that the progress window's Stop keeps answering. fBsyErr, with nothing touched, when it holds
// anything the deletion would leave; else the result of the folder's own deletion.
OSErr deleteWholeFolder(const FSSpec& listed, SInt32 dirID, const Str255& name) {
    // The lambda writes its result here by reference, and it is read straight after the call, so
    // the call must not return before the work is done.
    OSErr err = noErr;
    vorn::runOffEventThread([&] {
        FSSpec folder = listed;
        if (!deletesWhole(listed.vRefNum, dirID, false))
            err = fBsyErr;
        else if (!formDesiredFolderName(folder, name))
            err = dirNFErr;
        if (err != noErr)
            return;
        // The order matters: the log folder and the files have to go before the folder itself.
        // Failures on single files are not reported here but show up in the result of the last
        // step.
        DeleteInternetSubFolder(folder);
        deleteFilesOfFolder(listed.vRefNum, dirID, true);
        err = deleteFolderItself(folder);
    });
    return err;
}

} // namespace

void TSittingFolderList::DoPostCreate() {
    // A placeholder kind is set first so that SwitchFolder does not take the main folder as
    // already listed and return without reading it.
    fKind = fourCC("????");
    ClearFolderList();
    SwitchFolder(kMainFolderList);
}

// Asking for the kind already shown does nothing, so this does not serve to refresh the list. Any
// kind other than kMainFolderList lists the upload folder.
void TSittingFolderList::SwitchFolder(OSType kind) {
    if (kind == fKind)
        return;
    fKind = kind;
    ClearFolderList();
    fListedFolder = kind == kMainFolderList ? mainImagesFolder() : uploadFolder();
    InitializeFileList();
}

// Appends to fFolders without clearing it, so ClearFolderList has to run first, as SwitchFolder
// does; otherwise folders would be listed twice.
long TSittingFolderList::InitializeFileList() {
    tCatalogEntry self;
    if (getCatalogEntry(fListedFolder.vRefNum, fListedFolder.parID, nullptr, &self) != noErr)
        return 0;
    for (SInt32 index = 1; index <= SInt32(self.valence); ++index) {
        tCatalogEntry entry;
        if (getCatalogEntryAtIndex(fListedFolder.vRefNum, fListedFolder.parID, index, &entry) != noErr ||
            !isFolderEntry(entry) || isInvisibleEntry(entry) ||
            isLink(fListedFolder.vRefNum, fListedFolder.parID, entry.name))
            continue;
        // The folder's own id is kept beside its name so that DeleteSelectedFolders can tell when
        // the name has since come to stand for another folder.
        fFolders.push_back({entry.longName, entry.dirID, entry.createDate});
    }
    // Newest first; the stable sort leaves folders with equal creation dates in catalogue order.
    std::stable_sort(fFolders.begin(), fFolders.end(),
                     [](const tListedFolder& a, const tListedFolder& b) { return a.created > b.created; });
    return GetSize();
}

// The selection consists of row numbers and means nothing without the rows, so both are emptied
// together.
void TSittingFolderList::ClearFolderList() {
    fFolders.clear();
    fSelected.clear();
}

Str255 TSittingFolderList::GetItemText(long row) const {
    // Row 1 is fFolders[0]. A row outside the list gives an empty name, which isPlainChildName
    // later refuses.
    if (row < 1 || row > GetSize())
        return {};
    return fFolders[size_t(row - 1)].name;
}

void TSittingFolderList::SelectRow(long row, bool extend) {
    // Without `extend` the old selection goes even when the row is outside the list, so such a row
    // simply leaves nothing selected.
    if (!extend)
        fSelected.clear();
    if (row >= 1 && row <= GetSize())
        fSelected.insert(row);
}

void TSittingFolderList::SelectAll() {
    for (long row = 1; row <= GetSize(); ++row)
        fSelected.insert(row);
}

void TSittingFolderList::DeselectRow(long row) { fSelected.erase(row); }

// Gives the folder's own id, or -1 when there is no such folder. The catalogue's long name must
// equal the one asked for exactly, so a lookup that matched another spelling, such as different
// letter case, counts as not found.
SInt32 TSittingFolderList::FindFolder(const Str255& name) const {
    tCatalogEntry entry;
    if (getCatalogEntry(fListedFolder.vRefNum, fListedFolder.parID, name, &entry) != noErr || !isFolderEntry(entry) ||
        entry.longName.text() != name.text())
        return -1;
    return entry.dirID;
}

// A link is refused without a question and a recognised sitting folder accepted without one. For
// anything else the operator decides, and only answer 2 accepts it.
bool TSittingFolderList::ValidName(const Str255& name) const {
    if (isLink(fListedFolder.vRefNum, fListedFolder.parID, name))
        return false;
    if (isSittingFolderEntry(fListedFolder.vRefNum, fListedFolder.parID, name))
        return true;
    ParamText(name, nullptr, nullptr, nullptr);
    return Alert(kNotASittingFolderAlert) == 2;
}

// Removes the files of the named folder, ".DS_Store" included, but leaves its subfolders, other
// invisible files and the folder itself. A name that FindFolder does not confirm changes nothing.
void TSittingFolderList::DeleteFilesInFolder(const FSSpec& folder, const Str255& name) const {
    (void)folder; // the listed folder, as the view passes it
    const SInt32 dirID = FindFolder(name);
    if (dirID != -1)
        deleteFilesOfFolder(fListedFolder.vRefNum, dirID, true);
}

void TSittingFolderList::BackupSelectedFolders() {
    if (fSelected.empty())
        return;
    OSErr last = noErr;
    // The list is sorted newest first, so going from the highest row down hands over the oldest
    // selected folder first.
    for (auto row = fSelected.rbegin(); row != fSelected.rend(); ++row) {
        // A fresh copy for each row, since formDesiredFolderName overwrites the spec it is given.
        FSSpec folder = fListedFolder;
        if (!formDesiredFolderName(folder, GetItemText(*row)))
            continue;
        last = myJumpToBackupAppWithFile(folder);
    }
    if (last == noErr)
        runCompanionProgram(kWriteToCDProgramName, {});
}

void TSittingFolderList::ConvertSelectedFolders() {
    TVORNFileHandler* handler = getCurrentInputHandler();
    if (fSelected.empty() || handler == nullptr)
        return;
    for (auto row = fSelected.rbegin(); row != fSelected.rend(); ++row) {
        handler->PutFilesInList(fListedFolder.vRefNum, fFolders[size_t(*row - 1)].dirID, false);
        SaveAllToInternetUploadFolder(*handler);
        // Emptied after each folder so that the next one's images are not saved together with
        // these.
        handler->ClearFileList();
    }
}

Str255 TSittingFolderList::SelectedNamesText() const {
    std::string text;
    for (long row : fSelected) {
        const std::string line = std::string(text.empty() ? "" : "\n") + std::string(GetItemText(row).text());
        // The limit leaves room for the two bytes of the closing mark: 253 + 2 = 255, the most a
        // Str255 holds. With 240 bytes gathered and a line of 14 the sum is 254, so the mark is
        // added and the remaining names are left out.
        if (text.size() + line.size() > 253) {
            text += "\n\xC9"; // "…" in Mac OS Roman
            break;
        }
        text += line;
    }
    return Str255(text.substr(0, 255));
}

void TSittingFolderList::DeleteSelectedFilesInFolders() {
    if (fSelected.empty())
        return;
    const Str255 count = numberText(long(fSelected.size()));
    const Str255 names = SelectedNamesText();
    // The count fills ^0 and the names ^1 in the alert's text, so both have to be set before Alert
    // is called.
    ParamText(count, names, nullptr, nullptr);
    if (Alert(kDeleteFilesInFoldersAlert) != 2)
        return;
    for (auto row = fSelected.rbegin(); row != fSelected.rend(); ++row)
        DeleteFilesInFolder(fListedFolder, GetItemText(*row));
}

tFolderRunResult TSittingFolderList::DeleteSelectedFolders() {
    // A folder that the operator chooses to keep counts neither as done nor as failed, so the two
    // numbers may add up to less than the selection.
    tFolderRunResult result;
    if (fSelected.empty())
        return result;
    const Str255 count = numberText(long(fSelected.size()));
    const Str255 names = SelectedNamesText();
    ParamText(count, names, nullptr, nullptr);
    if (Alert(kDeleteFoldersAlert) != 2)
        return result;
    TMyProgressIndicator* progress = getTMyProgressIndicator();
    progress->Start(long(fSelected.size()), kDeleteFoldersProgressWindow, Str255("Deleting Sitting Folders\xC9"), 0);
    // A copy, because fSelected is replaced inside the loop. The highest row comes first, so that
    // erasing it leaves the rows still to come in place: with 2 and 5 selected, removing 5 does
    // not move 2.
    const std::vector<long> rows(fSelected.rbegin(), fSelected.rend());
    for (long row : rows) {
        const Str255 name = GetItemText(row);
        progress->SetText1(name);
        // The row names a real folder of the listed folder, the one that was listed.
        if (!isPlainChildName(name.text()) || FindFolder(name) != fFolders[size_t(row - 1)].dirID ||
            isLink(fListedFolder.vRefNum, fListedFolder.parID, name)) {
            // Reached when the name no longer leads to the folder id stored at listing time, for
            // instance after a rename or a replacement, or when it is now a link. Nothing has been
            // touched.
            tellNotDeleted(name, "it is no longer in the listed folder.");
            ++result.failed;
        } else if (!ValidName(name)) {
            // Kept by the operator's answer.
        } else if (const OSErr err = deleteWholeFolder(fListedFolder, fFolders[size_t(row - 1)].dirID, name);
                   err == fBsyErr) {
            // fBsyErr comes either from the check beforehand, with the contents intact, or from
            // the folder's own deletion after its files were removed.
            tellNotDeleted(name, "it is busy or not empty; it may contain invisible file(s)\xE2\x80\xA6");
            ++result.failed;
        } else if (err != noErr) {
            const std::string why = resultInWords(err) + ".";
            tellNotDeleted(name, why.c_str());
            ++result.failed;
        } else {
            ++result.done;
            fFolders.erase(fFolders.begin() + (row - 1));
            // Rows below the erased one move up by one, and the selection has to follow. If row 7
            // failed and stayed selected and row 5 is now deleted, {2, 5, 7} becomes {2, 6}.
            std::set<long> shifted;
            for (long selected : fSelected)
                if (selected != row)
                    shifted.insert(selected > row ? selected - 1 : selected);
            fSelected = std::move(shifted);
        }
        if (progress->Continue(1)) {
            // Stop is noticed only between folders, so none is abandoned halfway; rows not reached
            // stay listed and selected.
            result.stopped = true;
            break;
        }
    }
    progress->Stop();
    return result;
}

SInt32 FindFolder(const FSSpec& folder, const Str255& name) {
    return findFolder(folderForm(folder.vRefNum, folder.parID), name);
}

bool isPlainChildName(std::string_view name) {
    // The length 2 is needed to include the zero byte, at which a plain literal would end. The
    // colon is refused because it separates the parts of a classic Mac path, and "." and ".."
    // because they lead to the folder itself or its parent.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view(":\0", 2)) == std::string_view::npos;
}

// On entry spec.parID is the id of the folder to look in. False leaves the spec unchanged; true
// means that the name could be formed there, not that an item of that name exists.
bool formDesiredFolderName(FSSpec& spec, const Str255& name) {
    if (!isPlainChildName(name.text()))
        return false;
    tCatalogEntry self;
    if (getCatalogEntry(spec.vRefNum, spec.parID, nullptr, &self) != noErr || !isFolderEntry(self))
        return false;
    // The name is put in by hand first, so that the spec is still filled when FSMakeFSSpec finds
    // no such item; when it does find one, its resolved form replaces the whole spec.
    spec.name = Str63(name.text());
    FSSpec resolved;
    if (FSMakeFSSpec(spec.vRefNum, spec.parID, name, &resolved) == noErr)
        spec = resolved;
    return true;
}

// Unlike the member of the same name, this takes the spec of the folder itself and leaves every
// invisible file, ".DS_Store" included.
void DeleteFilesInFolder(const FSSpec& folder) {
    if (const std::optional<FSSpec> inside = FolderInside(folder))
        deleteFilesOfFolder(inside->vRefNum, inside->parID, false);
}

void DeleteInternetSubFolder(const FSSpec& sittingFolder) {
    const std::optional<FSSpec> inside = FolderInside(sittingFolder);
    if (!inside)
        return;
    const Str255 name(kUploadLogFolderName);
    tCatalogEntry entry;
    // A log folder that is really a link is left alone, since emptying it would delete files in
    // the folder it points to.
    if (getCatalogEntry(inside->vRefNum, inside->parID, name, &entry) != noErr || !isFolderEntry(entry) ||
        isLink(inside->vRefNum, inside->parID, name))
        return;
    FSSpec logFolder;
    logFolder.vRefNum = inside->vRefNum;
    logFolder.parID = inside->parID;
    logFolder.name = entry.name;
    DeleteFilesInFolder(logFolder);
    deleteFolderItself(logFolder);
}

// A folder is recognised by its Finder comment or, failing that, by a date-and-time name in the
// form of the current sitting folder mode. A comment that cannot be read is no refusal; the name
// then decides.
bool isSittingFolderEntry(SInt16 vRefNum, SInt32 dirID, const Str255& name) {
    tCatalogEntry entry;
    if (getCatalogEntry(vRefNum, dirID, name, &entry) != noErr || !isFolderEntry(entry) || isLink(vRefNum, dirID, name))
        return false;
    std::filesystem::path path;
    std::string comment;
    if (pathForItem(vRefNum, dirID, name.text(), &path) == noErr && readFinderComment(path, &comment) == noErr &&
        comment == kSittingFolderComment)
        return true;
    return isDateTimeSittingFolderName(entry.longName.text(), getMyStartSittingPrefs()->sittingFolderMode);
}

void chooseAndDeleteFolder(OSType kind) {
    const FSSpec start = kind == kMainFolderList ? mainImagesFolder() : uploadFolder();
    const std::optional<FSSpec> chosen = sittingQuestions().ChooseFolder(kChooseFolderToDeletePrompt, start);
    if (!chosen)
        return;
    const Str255 name = getFolderName(*chosen);
    ParamText(name, nullptr, nullptr, nullptr);
    // Answer 3 deletes here, where the alerts of the list take 2; any other answer leaves the
    // folder alone.
    if (Alert(kDeleteChosenFolderAlert) == 3)
        DeleteFolderAndContents(folderForm(chosen->vRefNum, chosen->parID));
}

long deleteOldSittingFolders(short days, bool ask) {
    UInt32 now = 0;
    GetDateTime(&now);
    return deleteOldSittingFolders(days, ask, now);
}

// The time is passed in, so the whole run measures age against one moment, however long the
// questions take.
long deleteOldSittingFolders(short days, bool ask, UInt32 now) {
    const FSSpec directory = mainImagesFolder();
    tCatalogEntry self;
    if (getCatalogEntry(directory.vRefNum, directory.parID, nullptr, &self) != noErr)
        return 0;
    const UInt32 cutOff = oldSittingFolderCutOff(now, days);
    TMyProgressIndicator* progress = getTMyProgressIndicator();
    // The progress window opens only for a run without questions; otherwise the alerts lead the
    // operator through the folders.
    if (!ask)
        progress->Start(long(self.valence), kDeleteOldFoldersProgressWindow, Str255("Deleting Old Sitting Folders\xC9"),
                        0);
    long deleted = 0;
    // Last entry first, because each deletion would shift the indexes of the entries behind it.
    for (SInt32 index = SInt32(self.valence); index >= 1; --index) {
        tCatalogEntry entry;
        // The entry's fields are looked at only after it was read successfully. A creation date of
        // 0 counts as unknown and keeps the folder, and the cut-off itself is not old enough: with
        // a cut-off of 1000, a folder of 999 qualifies and one of 1000 does not.
        const bool candidate = getCatalogEntryAtIndex(directory.vRefNum, directory.parID, index, &entry) == noErr &&
                               isFolderEntry(entry) && !isInvisibleEntry(entry) && entry.createDate != 0 &&
                               entry.createDate < cutOff &&
                               isSittingFolderEntry(directory.vRefNum, directory.parID, entry.longName);
        if (candidate) {
            bool remove = true;
            if (ask) {
                ParamText(entry.longName, nullptr, nullptr, nullptr);
                const short answer = Alert(kDeleteOldFolderAlert);
                // Answer 3 ends the whole run, 2 keeps this folder and goes on, and any other
                // answer deletes it. Folders deleted earlier stay deleted and are still counted.
                if (answer == 3)
                    break;
                remove = answer != 2;
            }
            if (remove) {
                const OSErr err = DeleteFolderAndContents(folderForm(directory.vRefNum, entry.dirID));
                if (err == noErr) {
                    ++deleted;
                } else {
                    // A failure goes to the log instead of an alert, and the run continues with
                    // the next folder; the count returned covers only folders really deleted.
                    const std::string line = "The old sitting folder \"" + entry.longName.toUtf8() +
                                             "\" was not deleted: " + resultInWords(err) + ".";
                    writeToLogFile(line.c_str());
                }
            }
        }
        // Every entry moves the progress on, candidate or not, because the total given at the
        // start was the number of all entries in the directory.
        if (!ask && progress->IsRunning())
            progress->Continue(1);
    }
    progress->Stop();
    return deleted;
}

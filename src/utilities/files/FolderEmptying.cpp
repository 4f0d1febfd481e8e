/*
 * Empties and deletes folders, and finds or deletes files by the start of their names. Folders
 * come in the folder form, with the folder's own id in the directory field; readFolderItself
 * checks that id against any name given before the folder walks start. Each item is then read by
 * index into a tFolderItem, which decides whether it may be unlocked or walked into. Walks that
 * delete entries of the folder run from the highest index down. Their result is that of the last
 * step that set it, so messages, where shown, are the record of earlier failures.
 */
#include "utilities/files/FolderEmptying.h"

#include "platform/files/Catalogue.h"
#include "platform/files/FileOperations.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/PosixFiles.h"
#include "platform/files/VolumeTable.h"
#include "platform/framework/Alerts.h"
#include "platform/toolbox/MacRoman.h"
#include "platform/toolbox/ResultCodes.h"
#include "platform/toolbox/ResultReasons.h"
#include "utilities/files/FileErrors.h"
#include "utilities/files/FolderCounting.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/operator/UserMessages.h"
#include "utilities/text/PascalStrings.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <utility>

using namespace vorn;

namespace {

constexpr short kFileErrorsList = 4100;
constexpr short kDuplicateOnDeleteEntry = 12;

const char* const kProtectedFolderNames[] = {
    "NODES FOLDER ƒ",         "TEMPLATES FOLDER ƒ",          "CHROMAKEY TEMPLATES FOLDER ƒ",
    "VORN GRAPHICS FOLDER ƒ", "VORN MISCELLANEOUS FOLDER ƒ", "VORN-SPOOLER FOLDER ƒ",
    "Vorn OS-X SpoolFolder",  "VORN-PROCESSOR FOLDER",
};

std::string upperCased(std::string_view macRoman) {
    std::string text(macRoman);
    // The cast to unsigned char matters where char is signed: Mac OS Roman bytes above 127 would
    // otherwise be negative.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return char(upperMacRoman(static_cast<unsigned char>(c))); });
    return text;
}

bool isDSStore(const tCatalogEntry& entry) { return upperCased(entry.longName.text()) == ".DS_STORE"; }

// Both codes concern the whole volume rather than one file, so trying further files would only
// repeat the failure.
bool isVolumeStop(OSErr err) { return err == vLckdErr || err == wPrErr; }

// One item of a folder walk. A link is never unlocked (that would change its target) and a
// link to a folder is never walked into.
struct tFolderItem {
    tCatalogEntry entry;
    FSSpec spec;
    bool link = false;

    bool isFile() const { return !isFolderEntry(entry); }
    bool isFolderToWalk() const { return isFolderEntry(entry) && !link; }
    bool visible() const { return !isInvisibleEntry(entry); }
    // The directory field takes the entry's own id, not its parent's: a subfolder with id 57
    // inside folder 40 gives parID 57, so a walk started from it lists the subfolder's contents.
    FSSpec folderForm() const {
        FSSpec folder;
        folder.vRefNum = entry.vRefNum;
        folder.parID = entry.dirID;
        folder.name = entry.name;
        return folder;
    }
};

// Fills the entry, a specification that names the item in its parent, and the link mark. The lstat
// call looks at the link itself rather than its target, and st is read only after both calls
// before it succeed.
OSErr readItem(const FSSpec& folder, SInt32 index, tFolderItem* item) {
    if (OSErr err = getCatalogEntryAtIndex(folder.vRefNum, folder.parID, index, &item->entry))
        return err;
    item->spec.vRefNum = item->entry.vRefNum;
    item->spec.parID = item->entry.parID;
    item->spec.name = item->entry.name;
    std::filesystem::path path;
    struct stat st;
    // What cannot be checked is taken for a link: it is then neither followed nor unlocked.
    item->link = pathFromFSSpec(&item->spec, &path) != noErr || lstatItem(path, &st) != noErr || S_ISLNK(st.st_mode);
    return noErr;
}

// The number of items to walk: the folder's count, or the count of its visible items when it
// reports none.
SInt32 itemsToWalk(const FSSpec& folder, UInt32 valence) {
    // The fallback also sets gUsedSpecialGetNumOfFiles, as a side effect of the count.
    return valence != 0 ? SInt32(valence) : GetSpecialNumberOfFiles(folder.vRefNum, folder.parID);
}

// The folder itself, without a name: how the file layer deletes a folder given by its own id.
FSSpec folderByID(const FSSpec& folder) {
    FSSpec spec;
    spec.vRefNum = folder.vRefNum;
    spec.parID = folder.parID;
    return spec;
}

// The text must end with a colon and a space, since the code's words and a full stop are joined
// straight on.
void showWithCode(const char* text, OSErr code) { DisplayNormalMessage((text + resultInWords(code) + ".").c_str()); }

// Unlocks (unless a link) and deletes without messages.
OSErr quietlyDelete(const tFolderItem& item) {
    if (!item.link)
        (void)FSpRstFLock(&item.spec); // a lock that stays shows in the deletion
    return FSpDelete(&item.spec);
}

// True for the volume of the templates folder or of the main images. Unset values are ruled out
// first, so an unset reference cannot match by chance; with no source installed, only the
// templates volume counts.
bool asksBeforeEmptying(SInt16 vRefNum) {
    if (!isUnsetFolderSpec(gTemplateFSSpec) && gTemplateFSSpec.vRefNum == vRefNum)
        return true;
    if (const MainImagesVolumeSource source = gMainImagesVolumeSource.get()) {
        const SInt16 mainImages = source();
        return mainImages != kUnsetVolumeRefNum && mainImages == vRefNum;
    }
    return false;
}

enum class Reach { visibleFiles, allFiles };

// The walk of deleteAllFilesInFolder and deleteAllVisAndInvisFilesInFolder.
OSErr deleteFilesOf(const FSSpec& folder, Reach reach) {
    tCatalogEntry self;
    if (OSErr err = readFolderItself(folder, &self)) {
        if (reach == Reach::visibleFiles) {
            DisplayNormalMessage("Inside deleteAllFilesInFolder!\rUnable to PBGetCatInfoSync on folder FSSpec");
            char text[400];
            std::snprintf(text, sizeof text, "FSSpec MAY NOT Exist for:\rvRefNum: %i\rDirID: %i\rfilename: %s",
                          int(folder.vRefNum), int(folder.parID), macRomanToUtf8(folder.name.text()).c_str());
            DisplayNormalMessage(text);
        } else {
            DisplayNormalMessage(
                "Inside deleteAllVisAndInvisFilesInFolder!\rUnable to PBGetCatInfoSync on folder FSSpec");
        }
        return err;
    }
    OSErr last = noErr;
    // Deleting from the top leaves the lower indexes unchanged. Going up, deleting item 2 of 5
    // would move item 3 into its place and the next step would miss it.
    for (SInt32 index = itemsToWalk(folder, self.valence); index >= 1; --index) {
        tFolderItem item;
        if (readItem(folder, index, &item) != noErr || !item.isFile())
            continue;
        // Invisible files are kept in this mode, except .DS_Store, which goes without messages.
        if (reach == Reach::visibleFiles && !item.visible()) {
            if (isDSStore(item.entry))
                last = quietlyDelete(item);
            continue;
        }
        if (!item.link) {
            last = FSpRstFLock(&item.spec);
            checkFileError(last);
            if (last != noErr)
                DisplayNormalMessage("Unable to FSpRstFLock");
            // Only a locked volume ends the walk. After any other unlocking failure the deletion
            // is still tried, and its result replaces the unlocking code.
            if (isVolumeStop(last)) {
                DisplayNormalMessage("err==vLckdErr || err==wPrErr");
                return last;
            }
        }
        last = FSpDelete(&item.spec);
        checkFileError(last);
        if (last != noErr)
            DisplayNormalMessage("Unable to FSpDelete");
    }
    return last;
}

// Walks the files of the folder whose names begin with the file specification's name (ignoring
// case); `act` answers false to end the walk.
template <typename Act> void forEachMatchingFile(const FSSpec& spec, bool fromTop, Act act) {
    // An empty name gives an empty prefix, which every name starts with, so it matches every
    // visible file.
    const std::string prefix = upperCased(spec.name.text());
    UInt32 count = 0;
    if (getFolderItemCount(spec.vRefNum, spec.parID, &count) != noErr)
        return;
    // The count is taken once, before anything is deleted; a callback that deletes therefore needs
    // the walk from the top.
    const SInt32 last = SInt32(count);
    for (SInt32 step = 0; step < last; ++step) {
        // With 3 items, fromTop visits 3, 2, 1; otherwise the order is 1, 2, 3.
        const SInt32 index = fromTop ? last - step : step + 1;
        tFolderItem item;
        if (readItem(spec, index, &item) != noErr || !item.isFile() || !item.visible())
            continue;
        if (upperCased(item.entry.longName.text()).starts_with(prefix) && !act(item))
            return;
    }
}

} // namespace

namespace vorn {

// Index -1 asks for the folder itself instead of an item in it. A name, when given, must match the
// short or long name on disk, ignoring case; otherwise the id belongs to a different folder than
// the caller meant and dirNFErr stops the work. An empty name skips that check.
OSErr readFolderItself(const FSSpec& folder, tCatalogEntry* self) {
    if (OSErr err = getCatalogEntryAtIndex(folder.vRefNum, folder.parID, -1, self))
        return err;
    const std::string given = upperCased(folder.name.text());
    if (!given.empty() && given != upperCased(self->name.text()) && given != upperCased(self->longName.text()))
        return dirNFErr;
    return noErr;
}

} // namespace vorn

constinit vorn::Installed<MainImagesVolumeSource> gMainImagesVolumeSource;

bool isProtectedWorkFolderName(ConstStr255Param name) {
    const std::string wanted = upperCased(pascalText(name));
    // The names are written in UTF-8 here, so they are converted before the comparison; "ƒ" takes
    // several bytes in UTF-8 but one in Mac OS Roman.
    return std::any_of(std::begin(kProtectedFolderNames), std::end(kProtectedFolderNames),
                       [&](const char* protectedName) { return upperCased(utf8ToMacRoman(protectedName)) == wanted; });
}

OSErr myFSpDelete(const FSSpec* spec) {
    const OSErr err = FSpDelete(spec);
    checkFileError(err);
    // A dupFNErr shows three messages in turn: its ordinary entry, this extra one and the sentence
    // with the code's words.
    if (err == dupFNErr)
        DisplayNormalMessage(kFileErrorsList, kDuplicateOnDeleteEntry);
    if (err != noErr)
        showWithCode("The item could not be deleted: ", err);
    return err;
}

// Deletes visible files here and in all subfolders it can enter, but leaves the folders
// themselves. Refusal and a declined question both answer -1, before anything in this folder is
// touched. Because it calls itself, each subfolder passes the same name checks and question.
OSErr specialDeleteAllFilesInFolder(const FSSpec& folder) {
    static constexpr const char* kRefusal =
        "Attempting to delete files from a folder created by VORN-2000; this in NOT allowed, please call Orlendax!!!";
    if (isProtectedWorkFolderName(folder.name)) {
        DisplayNormalMessage(kRefusal);
        return -1;
    }
    tCatalogEntry self;
    if (OSErr err = readFolderItself(folder, &self))
        return err;
    // The name given may be empty or shortened; the one on disk decides as well.
    if (isProtectedWorkFolderName(self.longName)) {
        DisplayNormalMessage(kRefusal);
        return -1;
    }
    if (asksBeforeEmptying(self.vRefNum)) {
        ParamText(self.longName, nullptr, nullptr, nullptr);
        // Item 1 of the alert declines; any other answer goes on to the deletion.
        if (Alert(kConfirmEmptyingAlert) == 1)
            return -1;
    }
    OSErr last = noErr;
    for (SInt32 index = itemsToWalk(folder, self.valence); index >= 1; --index) {
        tFolderItem item;
        if (readItem(folder, index, &item) != noErr)
            continue;
        if (item.isFolderToWalk()) {
            // A refused or failed subfolder does not end this walk: its code is kept and the next
            // item follows, so a protected folder nested here keeps its files.
            last = specialDeleteAllFilesInFolder(item.folderForm());
            continue;
        }
        if (!item.isFile() || !item.visible())
            continue;
        if (!item.link) {
            last = FSpRstFLock(&item.spec);
            checkFileError(last);
            if (isVolumeStop(last))
                return last;
        }
        last = FSpDelete(&item.spec);
        checkFileError(last);
    }
    return last;
}

// Empties the visible subfolders and leaves files lying directly in the folder alone. Counting up
// works because specialDeleteAllFilesInFolder removes no folders, so the indexes at this level do
// not move.
OSErr deleteAllFilesInSubFolders(const FSSpec& folder) {
    tCatalogEntry self;
    OSErr last = readFolderItself(folder, &self);
    if (last != noErr)
        return last;
    for (SInt32 index = 1; index <= SInt32(self.valence); ++index) {
        tFolderItem item;
        if (readItem(folder, index, &item) == noErr && item.isFolderToWalk() && item.visible())
            last = specialDeleteAllFilesInFolder(item.folderForm());
    }
    return last;
}

OSErr deleteAllFilesInFolder(const FSSpec& folder) { return deleteFilesOf(folder, Reach::visibleFiles); }

void deleteAllVisAndInvisFilesInFolder(const FSSpec& folder) { deleteFilesOf(folder, Reach::allFiles); }

OSErr deleteFileInFolder(const FSSpec& spec) {
    // Without this check an empty name would match, and so delete, every visible file of the
    // folder.
    if (spec.name.empty())
        return paramErr;
    OSErr last = noErr;
    forEachMatchingFile(spec, true, [&](const tFolderItem& item) {
        if (!item.link) {
            last = FSpRstFLock(&item.spec);
            checkFileError(last);
            // Returning false ends the walk, and the volume's code stays in last as the answer.
            // When no file matches, the answer is noErr.
            if (isVolumeStop(last))
                return false;
        }
        last = FSpDelete(&item.spec);
        checkFileError(last);
        return true;
    });
    return last;
}

bool findFileInFolder(FSSpec* spec) {
    if (!spec)
        return false;
    bool found = false;
    // The walk holds a reference to this same specification, so overwriting it is in order only
    // because the callback then ends the walk. The match with the lowest index wins.
    forEachMatchingFile(*spec, false, [&](const tFolderItem& item) {
        *spec = item.spec;
        found = true;
        return false;
    });
    return found;
}

OSErr DeleteFolderIfEmpty(const FSSpec& folder) {
    tCatalogEntry entry;
    if (OSErr err = readFolderItself(folder, &entry))
        return err;
    // A folder that still holds items is left alone, and that counts as success.
    if (entry.valence != 0)
        return noErr;
    const FSSpec self = folderByID(folder);
    return FSpDelete(&self);
}

// Clears only visible files and .DS_Store, ignoring single failures. Subfolders and other
// invisible files are passed over and are still there when the folder's own deletion is tried;
// that deletion gives the result.
OSErr DeleteFolderAndContents(const FSSpec& folder) {
    tCatalogEntry entry;
    if (OSErr err = readFolderItself(folder, &entry))
        return err;
    for (SInt32 index = SInt32(entry.valence); index >= 1; --index) {
        tFolderItem item;
        if (readItem(folder, index, &item) == noErr && item.isFile() && (item.visible() || isDSStore(item.entry)))
            quietlyDelete(item);
    }
    const FSSpec self = folderByID(folder);
    return FSpDelete(&self);
}

// Works from the inside out: a subfolder's own subfolders are handled first, so one that held only
// empty folders can be empty when its turn comes. The folder passed in is not deleted.
OSErr DeleteEmptyFoldersInFolder(const FSSpec& folder) {
    tCatalogEntry entry;
    OSErr last = readFolderItself(folder, &entry);
    if (last != noErr)
        return last;
    for (SInt32 index = SInt32(entry.valence); index >= 1; --index) {
        tFolderItem item;
        // An unreadable entry ends this walk, where the other walks pass over it; last keeps the
        // result so far.
        if (readItem(folder, index, &item) != noErr)
            break;
        if (!item.isFolderToWalk() || !item.visible())
            continue;
        const FSSpec subfolder = item.folderForm();
        if (item.entry.valence != 0)
            DeleteEmptyFoldersInFolder(subfolder);
        const FSSpec self = folderByID(subfolder);
        // The count is not read again after the inner call, so keeping a subfolder that still
        // holds items rests on FSpDelete refusing it.
        last = FSpDelete(&self);
    }
    return last;
}

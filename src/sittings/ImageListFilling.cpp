// Putting image files into the list: one file, a folder, the hot folder when it changed, a
// dialog's selection and a folder tree. Everything funnels into AddToList.

#include "sittings/VORNFileHandler.h"

#include "imaging/PreviewPictureFiles.h"
#include "platform/files/Catalogue.h"
#include "platform/files/FileSpecs.h"
#include "platform/framework/LocalizedTextOrder.h"
#include "preferences/general/InputSettings.h"
#include "sittings/ChangeCodes.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "sittings/ImageHandlerQuestions.h"
#include "sittings/InputHandlerShell.h"
#include "sittings/MainImagesFolder.h"
#include "utilities/files/CatalogHelpers.h"
#include "utilities/files/FileErrors.h"
#include "utilities/files/FileObject.h"
#include "utilities/operator/ProgressIndicator.h"
#include "utilities/operator/UserMessages.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

namespace {

constexpr const char* kNoFilesAddedMessage = "No files were added to the list\xC9"; // "…"
constexpr short kChooseFilesPrompt = 12;
constexpr short kChooseFolderTreePrompt = 27;
// Returned by the folder-tree walk when the operator stops it. Images added up to then stay in the
// list.
constexpr short kWalkStopped = -99;

// A folder entry that can be an image: a file, visible, and (where asked) no temporary file.
bool isCandidate(const tCatalogEntry& entry, bool skipTemporary) {
    if (isFolderEntry(entry) || isInvisibleEntry(entry))
        return false;
    // The temporary-file test takes an FInfo, so one is filled from the catalogue entry, with no
    // second read from disk.
    if (skipTemporary) {
        FInfo info;
        info.fdType = entry.type;
        info.fdCreator = entry.creator;
        info.fdFlags = entry.finderFlags;
        if (myFSSpecIsTempFSSpec(info))
            return false;
    }
    return true;
}

std::unique_ptr<CFileObject> fileObjectFor(short volume, long folder, const Str63& name) {
    FSSpec spec;
    spec.vRefNum = volume;
    spec.parID = SInt32(folder);
    spec.name = name;
    return makeFileObject(spec);
}

// Ends an adding run the list's dependents saw start: `after` is negative when the operator chose
// nothing. Answers whether files were added.
bool announceAddedFiles(TImageFileList& list, long before, long after) {
    list.Changed(cAddingFilesStarted, nullptr);
    if (after < 0) {
        list.Changed(cAddingFilesEndedEmpty, nullptr);
        return false;
    }
    // A choice was made but every file was refused, as invalid or already listed. Only this case
    // shows the message; a cancelled choice ends quietly.
    if (after == before) {
        list.Changed(cAddingFilesEndedEmpty, nullptr);
        DisplayNormalMessage(kNoFilesAddedMessage);
        return false;
    }
    list.Changed(cAddingFilesEndedWithFiles, &list);
    inputHandlerShell().UpdateActiveWindow();
    return true;
}

} // namespace

// False for a null file or one already in the list, and the file object is then destroyed with the
// parameter. That refusal is what lets the folder scans below run again over files they have
// already added.
bool TVORNFileHandler::AddToList(std::unique_ptr<CFileObject> file) {
    if (!file || fFileList->CheckIfFileExistsInList(file.get()))
        return false;
    // Copied now because the file moves into the image below, while the specification is still
    // needed after that.
    const FSSpec spec = file->GetFileSpec();
    const tInputPrefs* input = getMyInputPrefs();
    auto image = std::make_unique<TImageFileObject>();
    SetRotation(input->defaultRotation);
    image->IImageFileObject(std::move(file), fRotation);
    // The sitting state comes from the current input handler, which may be another than this one;
    // this handler stands in when there is none.
    const TVORNFileHandler* current = getCurrentInputHandler() ? getCurrentInputHandler() : this;
    if (current->IsStartSitting() && input->markNewImages != 0)
        image->MarkImage(true);
    // The list holds a plain pointer, so ownership passes out of the unique_ptr here;
    // ClearFileList takes it back to delete the image.
    fFileList->Insert(image.release());
    fCurrentFileSpec = spec;
    fLastAddedFile = spec;
    // The print preview's picture of it, made in the background while the operator works.
    std::filesystem::path path;
    // A specification that gives no path only loses the background picture; the image is already
    // in the list and the result stays true.
    if (pathFromFSSpec(&spec, &path) == noErr)
        vorn::queuePreviewPicture(path);
    return true;
}

// Looks the image up by its file each time instead of keeping a pointer, so an image since removed
// gives null. Positions start at 1.
TImageFileObject* TVORNFileHandler::LastAddedImage() const {
    const short position = FindImageByFile(fLastAddedFile);
    return position > 0 ? GetImage(position) : nullptr;
}

bool TVORNFileHandler::AddFileToList(std::unique_ptr<CFileObject> file) {
    if (!file || !IsValidFile(file.get()))
        return false;
    return AddToList(std::move(file));
}

// Shows a message when the file cannot be opened or is not valid. A file already in the list also
// gives false, but without a message.
bool TVORNFileHandler::AddFileToList(const FSSpec& spec) {
    std::unique_ptr<CFileObject> file = makeFileObject(spec);
    if (!file || !IsValidFile(file.get())) {
        DisplayNormalMessage(("Unable to open image file: " + std::string(spec.name.text())).c_str());
        return false;
    }
    return AddToList(std::move(file));
}

// Takes the name to be in the folder of fCurrentFileSpec, which AddToList moves to each file it
// adds. It goes through the overload taking a file object, so a failure is not reported here.
bool TVORNFileHandler::AddFileToList(const Str31& name) {
    return AddFileToList(fileObjectFor(fCurrentFileSpec.vRefNum, fCurrentFileSpec.parID, Str63(name.text())));
}

// Returns an error code, 0 when there was nothing to do, or else the size of the whole list, not
// the number of files added.
short TVORNFileHandler::PutFilesInList(short volume, long folder, bool onlyWhenCountDiffers) {
    tCatalogEntry folderEntry;
    // Index -1 asks for the folder's own entry, which carries its entry count; its contents are
    // read from index 1 up.
    if (const OSErr error = getCatalogEntryAtIndex(volume, SInt32(folder), -1, &folderEntry); error != noErr) {
        inputHandlerShell().SetInputPolling(false);
        checkFileError(error);
        return error;
    }
    const long valence = long(folderEntry.valence);
    // The valence counts entries of every kind, subfolders included. With onlyWhenCountDiffers, a
    // folder of 10 entries and a list of 10 images returns here without reading any of them.
    if (valence == 0 || (onlyWhenCountDiffers && valence == GetNumberOfFiles()))
        return 0;
    // The list cannot hold more images than the folder has entries: stop reading once it does.
    for (long i = 1; i <= valence && GetNumberOfFiles() < valence; ++i) {
        tCatalogEntry entry;
        if (getCatalogEntryAtIndex(volume, SInt32(folder), SInt32(i), &entry) != noErr || !isCandidate(entry, true))
            continue;
        AddFileToList(fileObjectFor(volume, folder, entry.name));
    }
    return short(GetNumberOfFiles());
}

// Scans only when the folder's modification date differs from the one last seen. An unreadable
// folder turns input polling off and returns the error without reporting it, unlike
// PutFilesInList. The last parameter is ignored.
short TVORNFileHandler::PutFilesInList4Check(short volume, long folder, bool) {
    tCatalogEntry folderEntry;
    if (const OSErr error = getCatalogEntryAtIndex(volume, SInt32(folder), -1, &folderEntry); error != noErr) {
        inputHandlerShell().SetInputPolling(false);
        return error;
    }
    if (folderEntry.modifyDate == fFolderModDate)
        return 0;
    // Keeps the date read before the scan, so a change during the scan that moves the folder's
    // date makes the next check scan again.
    fFolderModDate = folderEntry.modifyDate;
    bool added = false;
    for (long i = long(folderEntry.valence); i >= 1; --i) {
        tCatalogEntry entry;
        if (getCatalogEntryAtIndex(volume, SInt32(folder), SInt32(i), &entry) != noErr || !isCandidate(entry, true))
            continue;
        // The call must stay left of the ||: the other way round, the first file added would
        // short-circuit the rest and they would never be tried.
        added = AddFileToList(fileObjectFor(volume, folder, entry.name)) || added;
    }
    // One announcement of the finished transfer for any file the scan added, not only when the
    // file scanned last happened to be new.
    if (added) {
        fFileList->Changed(cAcquiringImage, nullptr);
        fFileList->Changed(cImageAdded, LastAddedImage());
        fFileList->Changed(cNewFileSaved, nullptr);
    }
    return short(GetNumberOfFiles());
}

bool TVORNFileHandler::Check4NewFiles() {
    PutFilesInList4Check(fHotFolderFSSpec.vRefNum, fHotFolderFSSpec.parID);
    return true;
}

// Makes the next check scan, since that compares the dates for equality: with 5000 stored,
// decrementing gives 4999, which no longer matches a folder still dated 5000. Without decrement
// the date becomes 0. Files already listed are refused again, so a forced scan adds no duplicates.
UInt32 TVORNFileHandler::InvalidateFolderModDate(bool decrement) {
    fFolderModDate = decrement ? fFolderModDate - 1 : 0;
    return fFolderModDate;
}

// Only gathers valid files into `files`, in catalogue order; sorting and adding are left to the
// caller. Subfolders are not entered. The count returned is that of the list, which this does not
// change.
short TVORNFileHandler::AddFilesSortedList(short volume, long folder,
                                           std::vector<std::unique_ptr<CFileObject>>& files) {
    tCatalogEntry folderEntry;
    if (const OSErr error = getCatalogEntryAtIndex(volume, SInt32(folder), -1, &folderEntry); error != noErr) {
        inputHandlerShell().SetInputPolling(false);
        checkFileError(error);
        return error;
    }
    const long count = long(folderEntry.valence);
    TMyProgressIndicator* progress = gProgressIndicator;
    if (progress)
        progress->Start(count, 9007, Str255("Loading Images\xC9"), 0);
    for (long i = 1; i <= count; ++i) {
        tCatalogEntry entry;
        // Temporary files are not filtered out here, so IsValidFile alone decides about them.
        if (getCatalogEntryAtIndex(volume, SInt32(folder), SInt32(i), &entry) == noErr && isCandidate(entry, false)) {
            std::unique_ptr<CFileObject> file = fileObjectFor(volume, folder, entry.name);
            if (file && IsValidFile(file.get()))
                files.push_back(std::move(file));
        }
        // Counts skipped entries too, because the total given to Start was the number of all
        // entries. The answer is not looked at, so the reading runs to the end.
        if (progress)
            progress->Continue(1);
        myApplicationPollEvent();
    }
    if (progress)
        progress->Stop();
    return short(GetNumberOfFiles());
}

void TVORNFileHandler::InsertFilesFromReplyRecord(const std::vector<FSSpec>& selection) {
    std::vector<std::unique_ptr<CFileObject>> files;
    for (const FSSpec& item : selection) {
        // An empty name marks a folder given by its own id in parID. A named item may be a file or
        // a folder, so its catalogue entry decides, and a folder is then read by its dirID.
        if (item.name.empty()) {
            AddFilesSortedList(item.vRefNum, item.parID, files);
            continue;
        }
        tCatalogEntry entry;
        if (getCatalogEntry(item.vRefNum, item.parID, Str255(item.name.text()), &entry) != noErr)
            continue;
        if (isFolderEntry(entry)) {
            AddFilesSortedList(item.vRefNum, entry.dirID, files);
        } else if (std::unique_ptr<CFileObject> file = makeFileObject(item); file && IsValidFile(file.get())) {
            files.push_back(std::move(file));
        }
    }
    // Sorts across the whole selection, so files from different folders are added in one name
    // order; equal names keep the order they were gathered in. The comparison dereferences both
    // pointers, which holds because only non-null files were pushed.
    std::stable_sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
        return compareLocalizedText(longFileName(a->GetFileSpec()).text(), longFileName(b->GetFileSpec()).text()) < 0;
    });
    // A file chosen both by itself and through its folder is in `files` twice; the second is
    // refused as already listed.
    for (auto& file : files)
        AddFileToList(std::move(file));
}

void TVORNFileHandler::AddFilesFromOtherFolder(bool) {
    const long before = GetNumberOfFiles();
    fFileList->Changed(cAddingFilesStarted, nullptr);
    // Stays -1 when the operator cancels, which announceAddedFiles tells apart from a choice that
    // added nothing, where the two counts are equal.
    long after = -1;
    if (const auto chosen = imageHandlerQuestions().ChooseFilesOrFolders(kChooseFilesPrompt, mainImagesFolder())) {
        InsertFilesFromReplyRecord(*chosen);
        after = GetNumberOfFiles();
    }
    announceAddedFiles(*fFileList, before, after);
}

void TVORNFileHandler::AddFilesFromFolderAndSubFolder(bool showSummary) {
    const long before = GetNumberOfFiles();
    fFileList->Changed(cAddingFilesStarted, nullptr);
    long after = -1;
    if (const auto folder = imageHandlerQuestions().ChooseFolder(kChooseFolderTreePrompt, mainImagesFolder())) {
        TMyProgressIndicator* progress = gProgressIndicator;
        if (progress)
            progress->Start(-1, 9012, Str255("Getting Files\xC9"), 0);
        // The result is not needed: after a stop, the list's size still tells how many images were
        // added, and they are announced like those of a full walk.
        getAllFilesInFolder(*folder);
        if (progress)
            progress->Stop();
        after = GetNumberOfFiles();
    }
    // The images in the list now, those added, and those there before.
    if (announceAddedFiles(*fFileList, before, after) && showSummary)
        imageHandlerQuestions().ShowAddSummary(after, after - before, before);
}

short TVORNFileHandler::getAllFilesInFolder(const FSSpec& folder) {
    // Folder ids already walked: a linked folder must not send the walk round in circles.
    std::set<SInt32> walked;
    // Used as a stack, so the folder found last is walked next: if the start holds folders 20 and
    // 30, in that order, 30 and everything below it come before 20.
    std::vector<SInt32> pending{folder.parID};
    while (!pending.empty()) {
        const SInt32 id = pending.back();
        pending.pop_back();
        if (!walked.insert(id).second)
            continue;
        tCatalogEntry folderEntry;
        // A folder that cannot be read is left out and the walk goes on, so noErr at the end does
        // not mean that every folder was read.
        if (getCatalogEntryAtIndex(folder.vRefNum, id, -1, &folderEntry) != noErr)
            continue;
        std::vector<std::unique_ptr<CFileObject>> files;
        for (long i = 1; i <= long(folderEntry.valence); ++i) {
            tCatalogEntry entry;
            if (getCatalogEntryAtIndex(folder.vRefNum, id, SInt32(i), &entry) != noErr || isInvisibleEntry(entry))
                continue;
            if (isFolderEntry(entry))
                pending.push_back(entry.dirID);
            else
                AddFileToList(fileObjectFor(folder.vRefNum, id, entry.name));
            // Adds nothing to the progress and only asks whether to stop, after each visible
            // entry.
            if (gProgressIndicator && gProgressIndicator->Continue(0))
                return kWalkStopped;
        }
    }
    return noErr;
}

void TVORNFileHandler::ClearFileList() {
    while (fFileList->GetSize() > 0) {
        // The image is held here until its entry is gone from the list and destroyed at the end of
        // the pass, so the list never points to a deleted image.
        std::unique_ptr<TImageFileObject> image(fFileList->At(1));
        fFileList->AtDelete(1);
    }
}

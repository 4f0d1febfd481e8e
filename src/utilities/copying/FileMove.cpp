/*
 * Moves files by copy, check and delete, in that order. The four myTFileMoveFile overloads lead to
 * moveFile, which turns the specification and folder into paths, has the copy made, compares it
 * with a catalogue entry read beforehand, and deletes the source last. The folder sweep sends its
 * files through the same route and counts on each deletion closing the gap in the catalogue's
 * numbering. Moving to the trash takes a separate route through moveToTrash.
 */
#include "utilities/copying/FileMove.h"

#include "platform/files/Catalogue.h"
#include "platform/files/FileOperations.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/MacNames.h"
#include "platform/files/PosixFiles.h"
#include "platform/files/Trash.h"
#include "platform/toolbox/ResultCodes.h"
#include "platform/toolbox/ResultReasons.h"
#include "utilities/copying/FileCopy.h"
#include "utilities/files/FileErrors.h"
#include "utilities/files/FileObject.h"
#include "utilities/files/FolderEmptying.h"
#include "utilities/operator/ProgressIndicator.h"
#include "utilities/operator/UserMessages.h"

#include <string>
#include <sys/stat.h>

using namespace vorn;

namespace {

void showCodeMessage(const char* text, OSErr code) {
    DisplayNormalMessage((std::string(text) + resultInWords(code) + ".").c_str());
}

// The copy is complete when it is another file than the source and carries the source's data
// length, type, creator and resource fork length.
bool copyMatchesSource(const std::filesystem::path& source, const tCatalogEntry& sourceEntry,
                       const std::filesystem::path& copy) {
    tCatalogEntry copyEntry;
    // The identity test guards the deletion that follows: if both paths were one file, deleting
    // the source would destroy the only data.
    if (isSameFile(source, copy) || getCatalogEntryForPath(copy, &copyEntry) != noErr)
        return false;
    // Fork contents are not compared, only their lengths. A 5000-byte source whose copy has 4096
    // bytes is refused here.
    return copyEntry.dataLength == sourceEntry.dataLength && copyEntry.resourceLength == sourceEntry.resourceLength &&
           copyEntry.type == sourceEntry.type && copyEntry.creator == sourceEntry.creator;
}

OSErr moveFile(const FSSpec* file, SInt16 vRefNum, SInt32 folderID) {
    if (!file)
        return paramErr;
    doApplicationPollEvent();
    std::filesystem::path source, folder;
    OSErr err = pathFromFSSpec(file, &source);
    if (err == noErr)
        err = pathForFolder(vRefNum, folderID, &folder);
    // Read before the copy starts, so a source that grows from 1000 to 1200 bytes meanwhile no
    // longer matches its copy and is kept.
    tCatalogEntry sourceEntry;
    if (err == noErr)
        err = getCatalogEntryForPath(source, &sourceEntry);
    if (err != noErr) {
        showCodeMessage("Cannot Copy and Move File!\r", err);
        return err;
    }
    // Without this exit the file would find its own name taken, be copied under a copy name and
    // then lose its original.
    if (isSameFile(source.parent_path(), folder))
        return noErr;
    const auto macName = macNameFromPosixName(source.filename().string());
    if (!macName) {
        showCodeMessage("Cannot Copy and Move File!\r", bdNamErr);
        return bdNamErr;
    }

    // Receives the path really used, which differs from the source's name when that name was taken
    // in the folder.
    std::filesystem::path copy;
    err = copyFileIntoFolder(source, folder, *macName, false, &copy);
    if (err == noErr && !copyMatchesSource(source, sourceEntry, copy))
        err = ioErr;
    if (err != noErr) {
        showCodeMessage("Cannot Copy and Move File!\r", err);
        return err;
    }
    // If this fails, both files exist and the caller gets the deletion's error although the copy
    // is complete.
    err = deleteItemAtPath(source);
    if (err != noErr)
        showCodeMessage("The file was copied but its original could not be deleted: ", err);
    else
        syncItemToDisk(source.parent_path());
    return err;
}

} // namespace

// The pointer is tested here because vRefNum is read before moveFile can make its own test.
OSErr myTFileMoveFile(const FSSpec* file, SInt32 folderID) {
    return file ? moveFile(file, file->vRefNum, folderID) : OSErr(paramErr);
}

OSErr myTFileMoveFile(const FSSpec* file, SInt16 vRefNum, SInt32 folderID) { return moveFile(file, vRefNum, folderID); }

OSErr myTFileMoveFile(CFileObject* file, SInt32 folderID) {
    if (!file)
        return paramErr;
    (void)file->CloseFile(); // the move that follows reports
    return myTFileMoveFile(&file->GetFileSpec(), folderID);
}

OSErr myTFileMoveFile(CFileObject* file, SInt16 vRefNum, SInt32 folderID) {
    if (!file)
        return paramErr;
    (void)file->CloseFile(); // the move that follows reports
    return myTFileMoveFile(&file->GetFileSpec(), vRefNum, folderID);
}

OSErr moveFileToTrash(const FSSpec& spec) {
    std::filesystem::path item;
    OSErr err = pathFromFSSpec(&spec, &item);
    if (err == noErr)
        err = moveToTrash(item);
    checkFileError(err);
    return err;
}

OSErr moveAllFilesInFoldertoDestFolder(const FSSpec& source, const FSSpec& destination) {
    tCatalogEntry from, to;
    // The same-folder test also keeps the loop below finite: moveFile returns noErr there without
    // removing anything, so the index would never advance.
    if (readFolderItself(source, &from) != noErr || readFolderItself(destination, &to) != noErr ||
        (from.vRefNum == to.vRefNum && from.dirID == to.dirID))
        return noErr;
    // The valence is read once, and the walk usually ends at the break. With three movable files
    // the index stays 1 for three moves, then the fourth read fails.
    for (SInt32 index = 1; index <= SInt32(from.valence);) {
        tCatalogEntry entry;
        if (getCatalogEntryAtIndex(source.vRefNum, source.parID, index, &entry) != noErr)
            break;
        std::filesystem::path item;
        struct stat st;
        // lstat does not follow links, so a symbolic link fails S_ISREG and stays where it is.
        const bool movable = !isFolderEntry(entry) && !isInvisibleEntry(entry) &&
                             pathForItem(source.vRefNum, source.parID, entry.name.text(), &item) == noErr &&
                             lstatItem(item, &st) == noErr && S_ISREG(st.st_mode);
        FSSpec file;
        file.vRefNum = entry.vRefNum;
        file.parID = entry.parID;
        file.name = entry.name;
        // A moved file leaves its index to the next one.
        if (!movable || myTFileMoveFile(&file, destination.vRefNum, destination.parID) != noErr)
            ++index;
    }
    return noErr;
}

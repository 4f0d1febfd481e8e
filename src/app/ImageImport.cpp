/*
 * Images wait in the current input handler's file list until they are copied as one batch into a
 * folder made for them. Nothing is stored here: each call asks for the current handler again, so
 * the gathered list belongs to that handler, and without one there is nothing to add, show or
 * import. The import checks everything it can before it touches the disk, and it empties the list
 * only when the number of copies matches the number of images.
 */
#include "app/ImageImport.h"

#include "app/CurrentInputHandler.h"
#include "platform/files/DirectoryIds.h"
#include "platform/files/FileSpecs.h"
#include "platform/toolbox/PascalString.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "sittings/MainImagesFolder.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/operator/UserMessages.h"

#include <filesystem>
#include <memory>
#include <system_error>

namespace {

constexpr size_t kLongestFolderName = 31;

// The name must stay a single visible entry directly inside the main images folder: separators
// would lead elsewhere, and the leading-dot rule also shuts out "." and "..". Length is counted in
// bytes, so a letter stored in two bytes counts twice. A name of spaces alone is refused.
bool isFolderName(const std::string& name) {
    return !name.empty() && name.size() <= kLongestFolderName && name.front() != '.' &&
           name.find_first_of("/:") == std::string::npos && name.find_first_not_of(' ') != std::string::npos;
}

} // namespace

void addImagesToImport(const std::vector<std::string>& paths) {
    TVORNFileHandler* handler = getCurrentInputHandler();
    if (!handler)
        return;
    std::vector<FSSpec> chosen;
    for (const std::string& path : paths) {
        FSSpec spec;
        // A path that yields no file spec is passed over without a message; the others are still
        // added.
        if (myMakeFSSpecFromPath(std::filesystem::path(path), &spec) == noErr)
            chosen.push_back(spec);
    }
    handler->InsertFilesFromReplyRecord(chosen);
}

std::vector<std::string> imagesToImport() {
    std::vector<std::string> names;
    const TVORNFileHandler* handler = getCurrentInputHandler();
    const TImageFileList* list = handler ? handler->GetFileList() : nullptr;
    // Positions in the list start at 1, and a position without an image is skipped.
    for (long position = 1; list && position <= list->GetSize(); ++position)
        if (const TImageFileObject* image = list->At(position))
            names.push_back(pascalToUtf8(image->GetFileSpec().name));
    return names;
}

tImportResult importImagesIntoNewFolder(const std::string& folderName) {
    TVORNFileHandler* handler = getCurrentInputHandler();
    const long count = handler ? handler->GetNumberOfFiles() : 0;
    if (count < 1) {
        DisplayFailureMessage("Please add the images to import first.");
        return tImportResult::noImages;
    }
    if (!isFolderName(folderName)) {
        DisplayFailureMessage("Please name the new folder: at most 31 characters, without / or :.");
        return tImportResult::badName;
    }
    const std::filesystem::path folder = folderFormPath(mainImagesFolder()) / folderName;
    std::error_code error;
    if (std::filesystem::exists(folder, error)) {
        DisplayFailureMessage(("The main images folder already holds a folder \"" + folderName + "\".").c_str());
        return tImportResult::folderExists;
    }
    SInt16 volume = 0;
    SInt32 folderID = 0;
    // The ID is asked for only after the folder was really made; create_directory also answers
    // false when something of that name appeared since the test above.
    if (!std::filesystem::create_directory(folder, error) || directoryIdForPath(folder, &volume, &folderID) != noErr) {
        DisplayFailureMessage(("The folder \"" + folderName + "\" could not be made: " + error.message()).c_str());
        return tImportResult::failed;
    }
    std::vector<std::unique_ptr<CFileObject>> copies;
    handler->SaveAllToFolder(volume, folderID, true, &copies);
    // With 12 images gathered and 11 copies returned, the import counts as failed and the list
    // stays. Another try needs a different name while this folder stands.
    if (long(copies.size()) != count) {
        DisplayFailureMessage(("Not every image could be copied into \"" + folderName + "\".").c_str());
        return tImportResult::failed;
    }
    handler->ClearFileList();
    return tImportResult::imported;
}

void clearImagesToImport() {
    if (TVORNFileHandler* handler = getCurrentInputHandler())
        handler->ClearFileList();
}

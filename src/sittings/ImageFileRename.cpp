// Renaming an image file at the operator's request.

#include "sittings/ImageFileObject.h"

#include "platform/files/FileOperations.h"
#include "platform/files/FileSpecs.h"
#include "sittings/ChangeCodes.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageObjectHost.h"
#include "sittings/ImageObjectQuestions.h"
#include "sittings/ImageOrderFiles.h"
#include "utilities/naming/FileNameComponents.h"
#include "utilities/operator/UserMessages.h"

#include <cctype>
#include <string>

namespace {

constexpr const char* kDuplicateNameMessage = "Duplicate File Name\xC9"; // "…" in Mac OS Roman
constexpr const char* kRenameFailedMessage = "An error occurred while renaming the file";

bool endsWithNoCase(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size())
        return false;
    for (size_t i = 0; i < suffix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[text.size() - suffix.size() + i])) !=
            std::toupper(static_cast<unsigned char>(suffix[i])))
            return false;
    return true;
}

// A Kodak raw file keeps its extension, whatever the operator typed.
std::string withRawExtensionKept(std::string_view oldName, std::string_view newName) {
    std::string name(newName);
    if (endsWithNoCase(oldName, ".dcr") && !endsWithNoCase(newName, ".DCR"))
        name += ".DCR";
    return name;
}

// The order file's name as the operator knows it: the image's long name and the suffix it has.
std::string orderFileName(const Str255& imageName, const FSSpec& orderFile) {
    return std::string(imageName.text()) + (endsWithNoCase(orderFile.name.text(), ".info") ? ".info" : ".i");
}

std::string imageKeptItsNameMessage(const std::string& orderFile) {
    return "The student order file " + orderFile +
           " could not take the new name, so the image keeps its name and its order.";
}

} // namespace

bool TImageFileObject::RenameFile() {
    if (!fFile)
        return false;
    MImageObjectQuestions* questions = getImageObjectQuestions();
    for (;;) {
        Str255 answer;
        if (!questions->AskNewFileName(fLongName, &answer))
            return false;
        const std::string newName = withRawExtensionKept(fLongName.text(), answer.text());
        const RenameResult result =
            newName.size() > Str255::kCapacity ? RenameResult{bdNamErr, {}} : renameTo(Str255(newName));
        if (result.error == noErr)
            break;
        if (!result.orderFileStayed.empty())
            DisplayFailureMessage(imageKeptItsNameMessage(result.orderFileStayed).c_str());
        else
            DisplayFailureMessage(result.error == dupFNErr ? kDuplicateNameMessage : kRenameFailedMessage);
    }
    MImageObjectHost* host = getImageObjectHost();
    if (TImageFileList* list = host ? host->GetImageList() : nullptr; list && list->GetIdentityItemNo(this) > 0)
        list->Changed(cImageStateChanged, this);
    return true;
}

TImageFileObject::RenameResult TImageFileObject::renameTo(const Str255& newName) {
    // The operator's text names a file in the image's own folder and nothing else.
    if (!isSafeFileNameComponent(newName.text()))
        return {bdNamErr, {}};
    if (newName == fLongName)
        return {noErr, {}};
    const FSSpec oldSpec = fFile->GetFileSpec();
    // The student's order file goes with its image, whichever of its names it has.
    MImageOrderFiles* orders = getImageOrderFiles();
    FSSpec orderFile = oldSpec;
    const bool ordered = orders && orders->DoesStudentOrderFileExist(orderFile);
    const Str255 oldName = fLongName;
    (void)fFile->CloseFile(); // only read; the rename that follows reports
    // FSpRename carries the side file, and with it the per-image records.
    if (const OSErr error = FSpRename(&oldSpec, newName); error != noErr)
        return {error, {}};
    FSSpec newSpec;
    if (const OSErr error = FSMakeFSSpec(oldSpec.vRefNum, oldSpec.parID, newName, &newSpec); error != noErr)
        return {error, {}};
    if (ordered) {
        // An order file already under the new name would be read as this image's order: the
        // image keeps its name rather than take another's order or lose its own.
        FSSpec already = newSpec;
        const std::string orderName = std::string(newName.text()) + ".i";
        const OSErr error = orderName.size() > Str255::kCapacity ? OSErr(bdNamErr)
                            : orders->DoesStudentOrderFileExist(already) ? OSErr(dupFNErr)
                                                                         : FSpRename(&orderFile, Str255(orderName));
        if (error != noErr) {
            if (FSpRename(&newSpec, oldName) == noErr)
                return {error, orderFileName(oldName, orderFile)};
            // The image cannot go back: it keeps the new name and says where its order stayed.
            DisplayFailureMessage(("The image was renamed, but its order stayed in the student order file " +
                                   orderFileName(oldName, orderFile) + ".")
                                      .c_str());
        }
    }
    const OSType type = fFile->GetFileType();
    const OSType creator = fFile->GetFileCreator();
    const SInt8 permission = fFile->GetDataPermission();
    SetFile(std::make_unique<CFileObject>(newSpec, type, creator, permission));
    keepYearbookPhotoThroughRename(oldSpec, oldName);
    return {noErr, {}};
}

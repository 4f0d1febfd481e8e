// Renaming an image file at the operator's request.

#include "sittings/ImageFileObject.h"

#include "platform/files/FileOperations.h"
#include "platform/files/FileSpecs.h"
#include "sittings/ChangeCodes.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageObjectHost.h"
#include "sittings/ImageObjectQuestions.h"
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
        const OSErr error = newName.size() > Str255::kCapacity ? OSErr(bdNamErr) : renameTo(Str255(newName));
        if (error == noErr)
            break;
        DisplayFailureMessage(error == dupFNErr ? kDuplicateNameMessage : kRenameFailedMessage);
    }
    MImageObjectHost* host = getImageObjectHost();
    if (TImageFileList* list = host ? host->GetImageList() : nullptr; list && list->GetIdentityItemNo(this) > 0)
        list->Changed(cImageStateChanged, this);
    return true;
}

OSErr TImageFileObject::renameTo(const Str255& newName) {
    // The operator's text names a file in the image's own folder and nothing else.
    if (!isSafeFileNameComponent(newName.text()))
        return bdNamErr;
    if (newName == fLongName)
        return noErr;
    const FSSpec oldSpec = fFile->GetFileSpec();
    (void)fFile->CloseFile(); // only read; the rename that follows reports
    // FSpRename carries the side file, and with it the per-image records.
    if (const OSErr error = FSpRename(&oldSpec, newName); error != noErr)
        return error;
    FSSpec newSpec;
    if (const OSErr error = FSMakeFSSpec(oldSpec.vRefNum, oldSpec.parID, newName, &newSpec); error != noErr)
        return error;
    const OSType type = fFile->GetFileType();
    const OSType creator = fFile->GetFileCreator();
    const SInt8 permission = fFile->GetDataPermission();
    SetFile(std::make_unique<CFileObject>(newSpec, type, creator, permission));

    // The student's order file follows its image; a failure there is not the operator's concern.
    MImageObjectHost* host = getImageObjectHost();
    FSSpec orderFile = oldSpec;
    if (host && host->DoesStudentOrderFileExist(orderFile)) {
        const std::string orderName = std::string(newName.text()) + ".i";
        if (orderName.size() <= Str255::kCapacity)
            (void)FSpRename(&orderFile, Str255(orderName));
    }
    return noErr;
}

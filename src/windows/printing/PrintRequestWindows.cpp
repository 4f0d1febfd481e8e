/*
 * Answers the questions of a print request by opening dialogs and windows, and turns each outcome
 * into a plain value or a yes or no. ChooseOutputFile and FindRemovableVolume write their
 * reference argument only on success, so the caller's old value survives a cancel or a failure.
 * The longest path is ChooseOutputFile: stored folder, save dialog, then file specification, with
 * one message for whatever fails after the dialog.
 */
#include "windows/printing/PrintRequestWindows.h"

#include "capture/CardSearch.h"
#include "imaging/OwnedOffscreen.h"
#include "windows/layout/GraphicCategoryWindows.h"
#include "platform/files/DirectoryIds.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/VolumeTable.h"
#include "platform/framework/FileDialogs.h"
#include "platform/toolbox/MacRoman.h"
#include "platform/toolbox/PascalString.h"
#include "preferences/general/OutputFileSettings.h"
#include "preferences/printers/PrintToFileSettings.h"
#include "settings/FolderRecordAliases.h"
#include "utilities/naming/FileTypeExtension.h"
#include "windows/printing/NumberEntryWindow.h"
#include "windows/printing/PrintPreview.h"
#include "utilities/operator/UserMessages.h"

namespace {

constexpr long kMostCopies = 9999;
// Flash drives and card readers (a request for either takes both).
constexpr SInt32 kFlashDriveVolume = 102;

} // namespace

bool TPrintRequestWindows::AskNumber(const char* prompt, SInt32& value) {
    return askNumberInWindow(prompt ? prompt : "", value, 1, kMostCopies);
}

short TPrintRequestWindows::ShowPreview(GWorldPtr page) {
    // The owning wrapper takes the page over, so the caller must not dispose of it afterwards;
    // there is no second page.
    return DoPrintPreviewWithSlideWindow(vorn::tOwnedOffscreen(page), nullptr, 1, 1, nullptr, nullptr);
}

bool TPrintRequestWindows::ChooseOutputFile(FSSpec& file) {
    tSaveFileRequest request;
    request.title = "Print to File";
    request.proposedName = "Untitled";
    // In the print-to-file folder, not wherever the last dialog was.
    const FSSpec folder = folderRecordSpec(getMyPrintToFilePrefs()->folder);
    std::filesystem::path folderPath;
    // The error-code form of the folder test keeps an unreachable folder from throwing; the dialog
    // is then given no start folder.
    std::error_code ignored;
    if (pathFromFSSpec(&folder, &folderPath) == noErr && std::filesystem::is_directory(folderPath, ignored))
        request.startFolder = folderPath;
    // The request takes the extension without its first character, so ".jpg" would be passed as
    // "jpg"; a lone dot sets no requirement.
    const std::string_view extension = fileTypeExtension(getMyOutputPrefs()->printToFileType);
    if (extension.size() > 1)
        request.requiredExtension = std::string(extension.substr(1));
    const tFileDialogAnswer answer = chooseWhereToSave(request);
    if (!answer)
        return false;
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    OSErr error = directoryIdForPath(answer->parent_path(), &vRefNum, &dirID);
    FSSpec chosen{};
    // A file specification carries a Mac OS Roman name: one without that form would name another file.
    const std::string name = answer->filename().string();
    if (error == noErr && macRomanToUtf8(utf8ToMacRoman(name)) != name)
        error = bdNamErr;
    if (error == noErr) {
        // For a new file fnfErr is the expected answer: the specification is filled in even so,
        // and only the file itself is absent.
        error = FSMakeFSSpec(vRefNum, dirID, Str255::fromUtf8(name), &chosen);
        if (error == fnfErr)
            error = noErr;
    }
    if (error != noErr) {
        Str255 message(
            "The page cannot be saved under that name there. Please choose a shorter name or another folder.");
        DisplayNormalMessage(static_cast<StringPtr>(message), nullptr);
        return false;
    }
    file = chosen;
    return true;
}

bool TPrintRequestWindows::ChooseOverlayCategory() { return promptForOverlayCategoryBeforePrinting(); }

bool TPrintRequestWindows::FindRemovableVolume(std::filesystem::path& volume) {
    Str255 name;
    short vRefNum = kNoCardVolumeRefNum;
    if (myCheckForFlashCard(kFlashDriveVolume, name, &vRefNum) != kCardSearchFound)
        return false;
    // The reference number must still belong to a mounted volume, since its mount point is what
    // the caller gets.
    const std::optional<tMountedVolume> mounted = volumeByRefNum(vRefNum);
    if (!mounted)
        return false;
    volume = mounted->mountPoint;
    return true;
}

/*
 * Carries out popup menu choices on one image of the current input handler's list and makes the
 * working copy for the image editor. DoImagePopupMenuChoice first declines what the view does
 * itself, then checks the position, then passes the choice to the image or the handler. A true
 * answer means the choice was taken, not that it succeeded: the results of the file commands are
 * dropped, and this code itself shows a message only for unsupported colour balance and a failed
 * editor copy.
 */
#include "review/ImagePopupCommands.h"

#include "capture/AllFilesHandler.h"
#include "platform/files/FileSpecs.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/SittingFolderSettings.h"
#include "sittings/ChangeCodes.h"
#include "sittings/CompanionAliases.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "sittings/PerImageRecordFiles.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/copying/FileCopy.h"
#include "utilities/naming/ImageFileNames.h"
#include "utilities/operator/UserMessages.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

vorn::Installed<tImageEditorStart> gImageEditorStart(&myJumpToImageEditorWithFile);

namespace {

// The page zoom items are not listed; they reach the default case of DoImagePopupMenuChoice, which
// declines them too.
bool isViewsOwnItem(short item) {
    switch (item) {
    case kImageItemRotate90:
    case kImageItemRotate180:
    case kImageItemRotate270:
    case kImageItemDefaultRotation:
    case kImageItemFullScreen:
    case kImageItemFullScreenAtFileSize:
    case kImageItemOneToOne:
    case kImageItemSideBySide:
    case kImageItemSideBySideAlso:
    case kImageItemCropMarks:
        return true;
    default:
        return false;
    }
}

bool isKodakProImageFile(const FSSpec& file) {
    std::string name(file.name.text());
    // The parameter is an unsigned char because tolower is undefined for most negative values;
    // "A.DCR" becomes "a.dcr" and matches.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return name.ends_with(".dcr");
}

} // namespace

// The record is read from the original, the copy is made, the record is written for the copy, and
// the editor starts last so that it finds both. A record that cannot be saved or an editor that
// does not start still gives true.
bool convertFileAndJump2ImageEditor(TVORNFileHandler& handler, TImageFileObject& image) {
    const FSSpec source = image.GetFileSpec();
    // The copy shows the file as it is: its record starts from no turn.
    std::optional<tImageProperties> record;
    if (tImageProperties read; loadPropertiesFromFile(source, &read)) {
        read.rotation = 0;
        record = read;
    }
    handler.SetRotationFloat(image.GetRotation());
    FSSpec working = source;
    bool made = false;
    if (isKodakProImageFile(source)) {
        // With another kind of handler nothing is converted, so `made` stays false and the editor
        // is not started.
        if (auto* allFiles = dynamic_cast<TAllFilesHandler*>(&handler))
            made = allFiles->ConvertFile(&working, !record.has_value());
    } else {
        // `working` names the original until getUniqueNameWithCopyBeforeExtension changes it, so
        // the file is copied only after a name was found.
        made =
            getUniqueNameWithCopyBeforeExtension(&working) == noErr && doCopyTheFile(&source, &working, false) == noErr;
    }
    // Without a copy the record would land on the original, turning it back for good.
    if (!made)
        return false;
    if (record)
        (void)savePropertiesToFile(working, &*record);
    if (const tImageEditorStart start = gImageEditorStart.get())
        (void)start(working);
    return true;
}

bool DoImagePopupMenuChoice(short item, long position) {
    if (isViewsOwnItem(item))
        return false;
    TVORNFileHandler* handler = getCurrentInputHandler();
    TImageFileList* list = handler ? handler->GetFileList() : nullptr;
    // Positions start at 1. With no handler, no list or a position outside it the choice is
    // declined; a null entry inside the list counts as taken.
    if (position < 1 || !list || position > list->GetSize())
        return false;
    TImageFileObject* image = list->At(position);
    if (!image)
        return true;
    const short at = short(std::min<long>(position, 32767));
    switch (item) {
    case kImageItemMark:
        image->MarkImage();
        // Sent after the image was altered, so listeners read the new state.
        list->Changed(cImageStateChanged, image);
        return true;
    case kImageItemColourBalance:
        // DoColorBalance takes no position, so the image is made the current file first. Only
        // "done" announces changed settings; results other than "unkn" and "done" pass silently.
        handler->SetCurrentFile(at);
        switch (handler->DoColorBalance()) {
        case fourCC("unkn"):
            DisplayFailureMessage("Color Balance not supported for this Image File!");
            break;
        case fourCC("done"):
            list->Changed(cImageSettingsChanged, image);
            break;
        default:
            break;
        }
        return true;
    case kImageItemMoveToTop:
        handler->MoveToTop(at);
        return true;
    case kImageItemMoveToBottom:
        handler->MoveToBottom(at);
        return true;
    case kImageItemRename:
        (void)image->RenameFile();
        return true;
    case kImageItemSaveIntoSitting:
        // When IsStartSitting is false the choice is still taken, but nothing is saved.
        if (handler->IsStartSitting()) {
            const FSSpec& sitting = handler->GetStartSittingFSSpec();
            (void)handler->SaveToFolder(sitting.vRefNum, sitting.parID, at, true);
        }
        return true;
    case kImageItemSaveIntoSpecialFolder: {
        const tSittingDirectoryStruct& folders = *getMySittingDirectoryPrefs();
        (void)handler->SaveToFolder(folders.specialFolderVolume, folders.specialFolderID, at, true);
        return true;
    }
    case kImageItemSaveAs:
        (void)handler->SaveAs(at);
        return true;
    case kImageItemRemove:
        (void)handler->RemoveImageFromList(at);
        return true;
    case kImageItemTrash:
        (void)handler->MoveImageToTrash(at, false);
        return true;
    case kImageItemDelete:
        (void)handler->DeleteImage(at, true);
        return true;
    case kImageItemImageEditor:
        if (!convertFileAndJump2ImageEditor(*handler, *image))
            DisplayFailureMessage("The image could not be copied for the image editor.");
        return true;
    case kImageItemGroupPhoto:
        (void)image->MarkAsStaticImage(0);
        list->Changed(cImageStateChanged, image);
        return true;
    case kImageItemYearbook:
        image->MarkAsSpecialImage(true);
        return true;
    default:
        return false;
    }
}

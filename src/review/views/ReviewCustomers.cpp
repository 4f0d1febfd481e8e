// Customers in the review window: in school photography outside a running sitting (the station's
// special database mode, whose list holds one customer's images) the operator steps to the next or
// previous customer of the folder's customer files.

#include "review/views/PreviewImageWindow.h"

#include "capture/CameraHandler.h"
#include "platform/framework/Alerts.h"
#include "preferences/general/InputSettings.h"
#include "review/views/ThumbnailStripWindow.h"
#include "sittings/ChangeCodes.h"
#include "sittings/CustomerOrderFiles.h"
#include "sittings/ImageFileList.h"
#include "sittings/VORNFileHandler.h"

namespace {

constexpr short kNoNextCustomerAlert = 1069;

// The folder the list was filled from (folder form): the current file's.
FSSpec shownFolder(TVORNFileHandler& handler) {
    FSSpec current;
    handler.GetCurrentFolderFSSpec(current);
    FSSpec folder;
    folder.vRefNum = current.vRefNum;
    folder.parID = current.parID;
    return folder;
}

// Clears a flag on every way out.
class CBusy {
public:
    explicit CBusy(bool& flag) : fFlag(flag) { fFlag = true; }
    ~CBusy() { fFlag = false; }
    CBusy(const CBusy&) = delete;
    CBusy& operator=(const CBusy&) = delete;

private:
    bool& fFlag;
};

} // namespace

bool TPreviewImageWindow::GetNextCustomer() { return StepCustomer(true); }

bool TPreviewImageWindow::GetPreviousCustomer() { return StepCustomer(false); }

bool TPreviewImageWindow::StepCustomer(bool next) {
    if (fCustomerBusy)
        return false;
    const CBusy busy(fCustomerBusy);
    TVORNFileHandler* handler = getCurrentInputHandler();
    TCameraHandler* camera = getCurrentCameraHandler();
    if (!IsSchoolPhotographyMode() || !handler || handler->IsStartSitting() || !camera)
        return false;
    const FSSpec folder = shownFolder(*handler);
    const Str255 current = camera->GetCurrentStudent();
    const Str255 found = next ? getNextCustomerFromInfoFile(current.bytes, folder)
                              : getPreviousCustomerFromInfoFile(current.bytes, folder);
    if (found.length() > 0)
        return SetForNewCustomer(found.toUtf8());
    if (next && Alert(kNoNextCustomerAlert) == 1) {
        // Round to the first customer of the folder: the one after no name.
        const Str255 first = getNextCustomerFromInfoFile(Str255().bytes, folder);
        if (first.length() > 0)
            (void)SetForNewCustomer(first.toUtf8());
    }
    return false;
}

bool TPreviewImageWindow::SetForNewCustomer(const std::string& name) {
    TVORNFileHandler* handler = getCurrentInputHandler();
    if (!handler)
        return true;
    const FSSpec folder = shownFolder(*handler);
    if (TCameraHandler* camera = getCurrentCameraHandler())
        camera->SetCurrentStudent(Str255::fromUtf8(name));
    if (IsSchoolPhotographyMode()) {
        EndSchoolPreview();
        fSchool.SetStudent(name);
    }
    // The images go with the list: the window forgets the one it showed before they do.
    fShownImage = nullptr;
    handler->ClearFileList();
    handler->PutFilesInList(folder.vRefNum, folder.parID, false);
    if (TThumbnailStripWindow* strip = findThumbnailStrip())
        strip->Reload(false);
    if (fWatchedList && fWatchedList->GetSize() > 0)
        fWatchedList->Changed(cJumpToImage, fWatchedList->At(1));
    else
        LoadPictures();
    UpdateBar();
    return true;
}

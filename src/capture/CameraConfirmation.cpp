// The two confirmations of the camera handler: of a capture, and of a hot-folder file about to
// be copied into the sitting.

#include "capture/CameraHandler.h"
#include "capture/CaptureConfirmation.h"

#include "imaging/ImageCache.h"
#include "imaging/OwnedOffscreen.h"
#include "platform/files/FileSpecs.h"
#include "preferences/general/ExternalDisplaySettings.h"
#include "preferences/general/InputSettings.h"
#include "sittings/ChangeCodes.h"
#include "sittings/ImageFileList.h"
#include "sittings/InputHandlerShell.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/files/FolderLookup.h"

namespace {

// The preference is read afresh on each call, so a change takes effect at the next capture.
bool confirmEachImage() { return getMyInputPrefs()->confirmEachImage != 0; }
bool showOnExternalDisplays() { return getMyExternalVideoPref()->use != 0; }

// Does nothing without a current input handler or when that handler has no file list, so callers
// need not test for either.
void announce(long change) {
    if (TVORNFileHandler* input = getCurrentInputHandler())
        if (TImageFileList* list = input->GetFileList())
            list->Changed(change, nullptr);
}

// With 12 files in the list the answer is 13; without an input handler it is 1.
long nextImageNumberOfList() {
    const TVORNFileHandler* input = getCurrentInputHandler();
    return (input ? input->GetNumberOfFiles() : 0) + 1;
}

// Any answer other than save or print, an unknown command included, drops the image.
bool keeps(OSType answer) { return answer == kConfirmSave || answer == kConfirmPrint; }

void printWhenAsked(OSType answer) {
    if (answer == kConfirmPrint)
        if (TVORNFileHandler* input = getCurrentInputHandler())
            input->SetNeedToPrint(true);
}

} // namespace

// The capture is dropped only when the operator was asked and the answer was neither save nor
// print. The other ways out keep it: both preferences off, no preview, or external displays
// without confirmation.
bool TCameraHandler::ConfirmSaveImage(bool&, FSSpec* spec) {
    if (!confirmEachImage() && !showOnExternalDisplays())
        return true;
    inputHandlerShell().SetIdleFrequency(kNeverIdle);
    announce(cAcquiringImage);
    // The owner frees the preview on each way out below. The base class answers null here, so a
    // handler that does not override the call keeps its captures unasked.
    vorn::tOwnedOffscreen preview(GetPreviewImageFromCameraNew(spec));
    if (!preview)
        return true;
    announce(cInputReady);
    if (!confirmEachImage())
        return true;

    tCaptureConfirmRequest request;
    if (spec)
        request.fileName = GetFullFileName(spec);
    if (TVORNFileHandler* input = getCurrentInputHandler()) {
        Str63 volumeName;
        input->GetFolderInfo(request.folderName, volumeName);
    }
    request.imageNumber = nextImageNumberOfList();
    // Lent for the call only; `preview` outlives the modal window and still owns the image.
    request.preview = preview.get();
    const OSType answer = captureConfirmation().ConfirmSave(request);
    if (keeps(answer)) {
        printWhenAsked(answer);
        return true;
    }
    // Reached only for a refused capture: the handler's current image goes first, then the list
    // hears that the input is ready, and last the handler's own cleanup hook runs, which is empty
    // in the base.
    DisposeCurrentImageGWorldPtr();
    announce(cInputReady);
    CleanupImageFromCameraBody();
    return false;
}

bool TCameraHandler::ConfirmSaveForHotFolder(FSSpec* source, FSSpec* target) {
    if (!confirmEachImage() && !showOnExternalDisplays())
        return true;
    // Files of another source kind are accepted without a question and without touching the idle
    // frequency.
    if (getMyInputPrefs()->sourceKind != kCameraSourceKind)
        return true;
    inputHandlerShell().SetIdleFrequency(kNeverIdle);
    if (!confirmEachImage() || !source || !target)
        return true;

    TVORNFileHandler* input = getCurrentInputHandler();
    vorn::tOwnedOffscreen preview;
    if (input) {
        // GetPreviewImage takes no file, so the source has to become the current file first.
        // Without an input handler the preview stays null and the question is still asked.
        input->SetCurrentFile(*source);
        preview.reset(input->GetPreviewImage());
    }
    tCaptureConfirmRequest request;
    request.fileName = Str255::fromPascal(target->name);
    // Emptying the name in a copy of the target leaves its volume and directory, which
    // getFolderName turns into the folder's name.
    FSSpec folder = *target;
    folder.name = Str63();
    request.folderName = getFolderName(folder);
    request.imageNumber = nextImageNumberOfList();
    request.preview = preview.get();
    const OSType answer = captureConfirmation().ConfirmSave(request);
    if (keeps(answer)) {
        // The displays get the source's full name, whereas the window was given the name of the
        // copy.
        captureConfirmation().ShowOnExternalDisplays(GetFullFileName(source), preview.get());
        printWhenAsked(answer);
    } else {
        announce(cInputReady);
    }
    // Released only after the window and the displays, which both borrow it, have returned.
    preview.reset();
    // Polling resumes at the handler's own rate; a handler that does not poll answers
    // kCameraNeverIdle and so stays quiet.
    inputHandlerShell().SetIdleFrequency(GetIdleFrequency());
    return keeps(answer);
}

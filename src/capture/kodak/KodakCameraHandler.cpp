/*
 * Drives tethered Kodak cameras through the family handlers that the base class holds. The idle
 * poll enters at Check4NewFiles, where takeNewPictureFlag consults the shared
 * gFolderContentChanged flag; once the flag is taken, SaveImage names, confirms, copies and lists
 * the picture. Camera operations ask withCamera afresh, so a camera that comes or goes is noticed
 * at the next call. Where several families have a camera, the last one's answer is the one
 * returned.
 */
#include "capture/kodak/KodakCameraHandler.h"

#include "capture/CaptureCounts.h"
#include "capture/CaptureMessages.h"
#include "capture/InputHandlerSelection.h"
#include "capture/SittingFolderListing.h"
#include "capture/kodak/KodakProCameraHandler.h"
#include "platform/files/FileOperations.h"
#include "platform/framework/KeyEvents.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/StartSittingSettings.h"
#include "sittings/ChangeCodes.h"
#include "sittings/ImageFileList.h"
#include "utilities/naming/ImageFileNames.h"
#include "utilities/operator/UserMessages.h"

namespace {

constexpr SInt16 kDcsSearchChoice = 5;
constexpr short kNoSuchFamily = -2;
constexpr short kLibrariesMissing = 104;

} // namespace

// Handlers are stored by position, so the numbers 1, 2 and 4 become 0, 1 and 2. Another number
// becomes 3, which is past the end of a list of three and gives null, as does an entry of another
// handler type.
TBaseKodakProCameraHandler* TKodakCameraHandler::family(std::int32_t number) const {
    const auto& families = GetFamilyHandlers();
    const std::size_t index = number == kFamilyPro3SLR   ? 0
                              : number == kFamilyProBack ? 1
                              : number == kFamilyPro4SLR ? 2
                                                         : 3;
    return index < families.size() ? dynamic_cast<TBaseKodakProCameraHandler*>(families[index].get()) : nullptr;
}

std::vector<TBaseKodakProCameraHandler*> TKodakCameraHandler::withCamera() const {
    std::vector<TBaseKodakProCameraHandler*> found;
    for (std::int32_t number : {kFamilyPro3SLR, kFamilyProBack, kFamilyPro4SLR})
        if (TBaseKodakProCameraHandler* handler = family(number); handler && handler->HasCamera())
            found.push_back(handler);
    return found;
}

// Entry 0 is a filler that FindCamera skips. With the DCS choice the numbers tried are 5, 1, 2, 4,
// otherwise 4, 2, 1, 5. Family 5 has no position of its own in family(), and the entries after the
// fifth stay 0.
short TKodakCameraHandler::GetFindCameraSortOrder() {
    fSortOrder = {};
    if (getMyInputPrefs()->kodakSearchOrder == kDcsSearchChoice)
        fSortOrder = {0, 5, 1, 2, 4};
    else
        fSortOrder = {0, 4, 2, 1, 5};
    return 0;
}

short TKodakCameraHandler::FindSpecificCamera(std::int32_t number) {
    TBaseKodakProCameraHandler* handler = family(number);
    if (!handler)
        return kNoSuchFamily;
    const short result = handler->FindCamera();
    // The operator is told here, but the code is still returned, so FindCamera goes on to the next
    // family.
    if (result == kLibrariesMissing)
        DisplayNormalMessage("The required libraries or system extensions are not installed on the system\xC9");
    return result;
}

short TKodakCameraHandler::FindCamera() {
    (void)GetFindCameraSortOrder();
    // The first family that answers 0 ends the search. The unused zeros at the end of the order
    // are tried too.
    for (std::size_t entry = 1; entry < fSortOrder.size(); ++entry)
        if (FindSpecificCamera(fSortOrder[entry]) == 0)
            return 0;
    return kNoSuchFamily;
}

// True means that a camera is present, not that a picture was saved. With files as the source the
// base class does the whole poll.
bool TKodakCameraHandler::Check4NewFiles() {
    if (getMyInputPrefs()->sourceKind == kFileSourceKind)
        return TAllFilesHandler::Check4NewFiles();
    const std::vector<TBaseKodakProCameraHandler*> cameras = withCamera();
    if (cameras.empty())
        return false;
    if (takeNewPictureFlag(cameras))
        SaveImage();
    return true;
}

// A new picture takes two polls: the first counts the memory, sets the flag and answers false, and
// the next one takes the flag and answers true.
bool TKodakCameraHandler::takeNewPictureFlag(const std::vector<TBaseKodakProCameraHandler*>& cameras) {
    if (gFolderContentChanged) {
        resetKPDCCheckFolderContent();
        gFolderContentChanged = false;
        return true;
    }
    // Without the camera's news the memory is counted; the last family decides.
    for (TBaseKodakProCameraHandler* camera : cameras)
        gFolderContentChanged = camera->CheckFor760MemoryBuffer() > 0;
    return false;
}

// A raised flag is taken here as well, but this call does not save the picture.
bool TKodakCameraHandler::Check4NewFilesOnly() {
    const std::vector<TBaseKodakProCameraHandler*> cameras = withCamera();
    if (cameras.empty())
        return false;
    (void)takeNewPictureFlag(cameras);
    return true;
}

void TKodakCameraHandler::SaveImage() {
    const FSSpec& sitting = GetStartSittingFSSpec();
    // With gaps filled the candidate name starts from number 1; otherwise it is one past the
    // count, so 12 files give 13. getUniqueNameFromExisting then works on that candidate.
    const long number = getMyStartSittingPrefs()->fillNumberGaps != 0 ? 1 : GetNumberOfFiles() + 1;
    Str255 name;
    TCameraHandler::GetFileName(number, name);
    FSSpec destination{sitting.vRefNum, sitting.parID, Str63(std::string(name.text()))};
    if (getUniqueNameFromExisting(&destination) != noErr || destination.name.empty())
        return;
    // When taken comes back true the picture needs no copy, and the steps after it run as usual.
    bool taken = false;
    if (!ConfirmSaveImage(taken, &destination))
        return;
    fFileList->Changed(cAcquiringImage, fFileList.get());
    const bool copied = taken || CopyImageToFolder(&destination, false);
    if (!copied) {
        reportCaptureFailed(*fFileList, "The picture could not be copied from the Kodak camera into the sitting; it "
                                        "stays on the camera's card.");
        return;
    }
    if (!AddFileToList(destination)) {
        reportCaptureFailed(*fFileList, "The picture " + std::string(destination.name.text()) +
                                            " is in the sitting folder but could not be listed.");
        return;
    }
    // Reached only once the file is copied and listed, so a failed capture neither uses up a
    // number nor counts.
    SetNextImageNumber(short(GetNextImageNumber() + 1));
    SysBeep(1);
    SysBeep(1);
    fFileList->Changed(cNewFileSaved, LastAddedImage());
    countCaptures(1);
}

bool TKodakCameraHandler::CopyImageToFolder(FSSpec* destination, bool replace) {
    if (!destination)
        return false;
    // The lock is cleared first because a locked file cannot be deleted. Both results are ignored,
    // since there may be no old file.
    if (replace) {
        (void)FSpRstFLock(destination);
        (void)FSpDelete(destination);
    }
    const std::vector<TBaseKodakProCameraHandler*> cameras = withCamera();
    bool copied = false;
    for (TBaseKodakProCameraHandler* camera : cameras)
        copied = camera->CopyImageToFolder(destination);
    return copied;
}

Str31 TKodakCameraHandler::GetExtension() { return Str31(withCamera().empty() ? ".TIF" : ".DCR"); }

GWorldPtr TKodakCameraHandler::GetPreviewImageFromCameraNew(FSSpec*) {
    GWorldPtr preview = nullptr;
    for (TBaseKodakProCameraHandler* camera : withCamera()) {
        // A later camera's preview replaces the earlier one, which must be disposed of first or
        // its memory would be lost.
        if (preview)
            preview = myDisposeGWorld(preview);
        preview = camera->GetImageFromCameraBody(2);
    }
    return preview ? RotateImage(preview) : nullptr;
}

void TKodakCameraHandler::CleanupImageFromCameraBody() {
    for (TBaseKodakProCameraHandler* camera : withCamera())
        camera->CleanupImageFromCameraBody();
}

short TKodakCameraHandler::GrabImage() {
    const std::vector<TBaseKodakProCameraHandler*> cameras = withCamera();
    if (cameras.empty())
        return kNoSuchFamily;
    short result = 0;
    for (TBaseKodakProCameraHandler* camera : cameras)
        result = camera->GrabMode();
    return result;
}

// Each family handler is offered the file whether or not it has a camera; files that are not Kodak
// pictures are left alone.
void TKodakCameraHandler::ApplyColorSettings(FSSpec* file) {
    if (!file || !isKodakProImageFile(*file))
        return;
    for (std::int32_t number : {kFamilyPro3SLR, kFamilyProBack, kFamilyPro4SLR})
        if (TBaseKodakProCameraHandler* handler = family(number))
            (void)handler->ApplyDefaultsToFile(*file);
}

short TKodakCameraHandler::ProcessFunction6() {
    listSittingFolderAtStart(*this);
    return 0;
}

// The space bar takes a picture only in a started sitting. The key counts as handled even when
// GrabImage fails.
bool TKodakCameraHandler::DoHandleMyKeys(UInt8 character) {
    if (character != ' ' || !IsStartSitting())
        return false;
    GrabImage();
    return true;
}

short TKodakCameraHandler::GetIconAndStatusText(Str255& text) {
    if (getMyInputPrefs()->inputType != kInputTypeKodakTethered)
        return TAllFilesHandler::GetIconAndStatusText(text);
    text.assign("Kodak Camera Ready\xC9");
    return 1210;
}

void registerKodakHandlerMaker() {
    installKodakFamilyHandlers();
    registerInputHandlerMaker(tInputHandlerKind::kodak, [] {
        auto handler = std::make_unique<TKodakCameraHandler>();
        // The plain pointer is taken before the move empties handler. Both halves of the pair
        // refer to the same object, and the first one owns it.
        TCameraHandler* camera = handler.get();
        return tInputHandlerPair{std::move(handler), camera};
    });
}

int setKodakCameraClocks() {
    auto* input = dynamic_cast<TAllFilesHandler*>(getCurrentInputHandler());
    if (!input)
        return 0;
    int set = 0;
    for (const auto& family : input->GetFamilyHandlers()) {
        auto* handler = dynamic_cast<TBaseKodakProCameraHandler*>(family.get());
        if (!handler || !handler->HasCamera())
            continue;
        handler->SetCameraTimeToThisMacTime();
        ++set;
    }
    return set;
}

/*
 * Keeps the images of the current input, the current file among them, and the state of a running
 * sitting. Each handler makes itself the image object host when constructed, while becoming the
 * current input handler is a separate call. The list holds plain pointers, so this class deletes
 * the images itself, both when one is removed and when the handler goes. Folder queries answer
 * from either the sitting folder or the current file, depending on the sitting flag and the
 * printing settings. Polling and printing go through the input handler shell.
 */
#include "sittings/VORNFileHandler.h"

#include "imaging/Rotation.h"
#include "platform/codecs/ImageCodecs.h"
#include "platform/files/Catalogue.h"
#include "platform/files/FileSpecs.h"
#include "platform/graphics/QuickDraw.h"
#include "preferences/printers/GeneralPrintingSettings.h"
#include "settings/ReviewWindowModes.h"
#include "sittings/ChangeCodes.h"
#include "sittings/CustomerOrderFiles.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "sittings/InputHandlerShell.h"
#include "utilities/files/FileExistence.h"
#include "utilities/files/FolderLookup.h"
#include "utilities/files/Volumes.h"
#include "utilities/operator/UserMessages.h"

#include <algorithm>

namespace {

TVORNFileHandler* gCurrentInputHandler = nullptr;

constexpr long kReviewPrintCommand = 178;
constexpr long kReviewPrintDelay = 60;
constexpr short kCustomStartIcon = 1216;

} // namespace

TVORNFileHandler* getCurrentInputHandler() { return gCurrentInputHandler; }

// Transfers no ownership: the former handler is returned undeleted, and the caller decides what
// becomes of it.
TVORNFileHandler* setCurrentInputHandler(TVORNFileHandler* handler) {
    TVORNFileHandler* before = gCurrentInputHandler;
    gCurrentInputHandler = handler;
    return before;
}

TVORNFileHandler::TVORNFileHandler() : fFileList(std::make_unique<TImageFileList>()) { gImageObjectHost.install(this); }

bool currentHostHandlerFile(FSSpec* currentFile) {
    // Asks whichever handler is the host at the time, so it never outlives a handler.
    const auto* handler = dynamic_cast<const TVORNFileHandler*>(getImageObjectHost());
    // The cast gives null when no host is installed or the host is another kind of object; the
    // answer is then false and `currentFile` stays untouched.
    return handler && currentFile && handler->GetCurrentFile(currentFile) == 0;
}

TVORNFileHandler::~TVORNFileHandler() {
    // Never hands back an earlier host: it may be a handler that is gone.
    if (getImageObjectHost() == this)
        gImageObjectHost.install(nullptr);
    // Clears the global pointer only if it still refers to this handler; a successor already set
    // stays current.
    if (gCurrentInputHandler == this)
        gCurrentInputHandler = nullptr;
    // The list only borrows its images.
    while (fFileList->GetSize() > 0) {
        // Positions count from 1. The image is destroyed at the end of each pass, after its entry
        // has left the list.
        std::unique_ptr<TImageFileObject> image(fFileList->At(1));
        fFileList->AtDelete(1);
    }
}

bool TVORNFileHandler::IsValidFile(CFileObject*) { return false; }

bool TVORNFileHandler::copiesPrintedIntoSitting() const { return getMyPrintingPrefs()->saveListDuringSitting != 0; }

void TVORNFileHandler::GetCurrentFolderFSSpec(FSSpec& spec) {
    // The sitting folder is given only while a sitting runs and printed images are saved into it;
    // otherwise it is the location of the current file.
    spec = fStartSitting && copiesPrintedIntoSitting() ? fSittingFSSpec : fCurrentFileSpec;
}

long TVORNFileHandler::GetNumberOfFiles() const { return fFileList ? fFileList->GetSize() : 0; }

void TVORNFileHandler::SetStartSitting(bool on) {
    fStartSitting = on;
    // Switching on leaves an installed handler alone. Switching off destroys it, so its
    // ProcessFunction2 has to be called before this.
    if (!on)
        fStartSittingHandler.reset();
}

short TVORNFileHandler::GetIconAndStatusText(Str255& text) {
    text.assign("Customized Start Sitting\xC9"); // "…" in Mac OS Roman
    return kCustomStartIcon;
}

OSType TVORNFileHandler::DoColorBalance() { return 0x63616E63; } // 'canc'

// --- The current image ---

TImageFileObject* TVORNFileHandler::GetImage(long position) const { return fFileList->At(position); }

void TVORNFileHandler::SetCurrentFile(short position) {
    // The index is stored even when no image is there; the file spec then keeps its earlier value.
    fCurrentIndex = position;
    if (const TImageFileObject* image = GetImage(position))
        fCurrentFileSpec = image->GetFileSpec();
}

short TVORNFileHandler::GetCurrentFile(FSSpec* spec) const {
    // Fails only on a null pointer. The spec may name the sitting folder when no image has been
    // made current since the sitting was set.
    if (!spec)
        return -1;
    *spec = fCurrentFileSpec;
    return 0;
}

Str255 TVORNFileHandler::GetFileName() const {
    const TImageFileObject* image = GetImage(fCurrentIndex);
    if (!image)
        return Str255();
    if (!image->GetFileName().empty())
        return image->GetFileName();
    return Str255(image->GetFileSpec().name.text());
}

long TVORNFileHandler::GetNumberOfNonStaticFiles() const {
    long count = 0;
    for (long i = 1; i <= fFileList->GetSize(); ++i)
        count += fFileList->At(i)->IsStaticImage() ? 0 : 1;
    return count;
}

// --- Rotation and scaling ---

void TVORNFileHandler::SetRotation(short code) {
    // Codes set an absolute angle and do not add to the present one. An unknown code changes
    // nothing, and 180 degrees can be set only through SetRotationFloat.
    switch (code) {
    case 2:
        fRotation = 90;
        break;
    case 3:
        fRotation = 0;
        break;
    case 1:
        fRotation = 270;
        break;
    default:
        break;
    }
}

// Corrects by one full turn at most: 450 becomes 90 and -90 becomes 270. The angle passed in must
// therefore lie within one turn of the range 0 to 360.
void TVORNFileHandler::SetRotationFloat(float degrees) {
    fRotation = degrees;
    if (fRotation >= 360)
        fRotation -= 360;
    if (fRotation < 0)
        fRotation += 360;
}

// Takes over the image and returns the one to use from then on. For 90 and 270 degrees that is a
// new world and the old one is disposed of; otherwise, and on failure, it is the same pointer.
// Callers must go on with the result only.
GWorldPtr TVORNFileHandler::RotateImage(GWorldPtr image) {
    if (!image)
        return nullptr;
    if (fRotation == 0)
        return image;
    if (fRotation == 180) {
        rotateImage180Degrees(image);
        return image;
    }
    Rect source;
    GetPortBounds(image, &source);
    // Rect lists top, left, bottom, right, so width and height change places: an image 1500 wide
    // and 1000 high gets a world 1000 wide and 1500 high.
    const Rect turned{0, 0, SInt16(source.right - source.left), SInt16(source.bottom - source.top)};
    GWorldPtr result = myNewGWorld(&turned);
    if (!result) {
        DisplayNormalMessage("Not enough memory to rotate image!");
        return image;
    }
    protectTheGworld(result);
    bool turnedOK = false;
    // The direction numbers match the codes of SetRotation: 2 for 90 degrees, 1 for 270.
    if (fRotation == 90)
        turnedOK = rotateImage90Degrees(2, image, result);
    else if (fRotation == 270)
        turnedOK = rotateImage90Degrees(1, image, result);
    // Also reached for angles other than quarter turns, which leave the image as it was. The old
    // world is disposed of only after the new one is filled.
    if (!turnedOK) {
        myDisposeGWorld(result);
        return image;
    }
    myDisposeGWorld(image);
    return result;
}

void TVORNFileHandler::SetScalingFactor(short factor) {
    fScalingFactor = factor;
    if (TImageFileObject* image = GetImage(fCurrentIndex))
        image->SetScalingFactor(factor);
}

short TVORNFileHandler::GetScalingFactor() const {
    if (inputHandlerShell().GetAppMode() == kDropPageReviewMode) {
        // In this mode an image's own factor wins if it is above 0; otherwise the handler's factor
        // applies.
        if (const TImageFileObject* image = GetImage(fCurrentIndex); image && image->GetScalingFactor() > 0)
            return image->GetScalingFactor();
    }
    return fScalingFactor;
}

// --- Folders and sitting ---

bool TVORNFileHandler::SetStartSittingHandler(std::unique_ptr<TStartSittingHandler> handler) {
    // A null handler is refused and the one in place stays. If ProcessFunction1 fails, the new
    // handler remains installed until SetStartSitting(false) removes it.
    if (!handler)
        return false;
    fStartSittingHandler = std::move(handler);
    return fStartSittingHandler->ProcessFunction1();
}

void TVORNFileHandler::SetStartSittingFSSpec(const FSSpec& spec) {
    fSittingFSSpec = spec;
    // Until an image is made current, the current file stands for the sitting folder, which
    // GetStartSittingFolderInfo relies on.
    fCurrentFileSpec = spec;
}

OSErr TVORNFileHandler::GetFolderInfo(Str255& folderName, Str63& volumeName) {
    FSSpec spec;
    GetCurrentFolderFSSpec(spec);
    tCatalogEntry entry;
    // Index -1 asks for the folder itself instead of an item in it. On an error both output names
    // stay unchanged.
    if (const OSErr error = getCatalogEntryAtIndex(spec.vRefNum, spec.parID, -1, &entry); error != noErr)
        return error;
    // The catalogue already carries the folder's long name beside its short one.
    folderName = entry.longName.empty() ? Str255(entry.name.text()) : entry.longName;
    Str255 volume;
    GetVolumeNameFromVRefNum(volume, spec.vRefNum);
    volumeName = Str63(volume.text());
    return noErr;
}

OSErr TVORNFileHandler::GetStartSittingFolderInfo(Str255& folderName, Str63& volumeName) {
    tCatalogEntry entry;
    if (const OSErr error = getCatalogEntryAtIndex(fCurrentFileSpec.vRefNum, fCurrentFileSpec.parID, -1, &entry);
        error != noErr)
        return error;
    folderName = Str255(entry.name.text());
    Str255 volume;
    GetVolumeNameFromVRefNum(volume, fCurrentFileSpec.vRefNum);
    volumeName = Str63(volume.text());
    return noErr;
}

void TVORNFileHandler::GetPathName(Str255& path) const {
    // `path` is left as it was when the file does not exist or has no path, so the caller should
    // set it beforehand.
    if (!IsExistingFile(&fCurrentFileSpec))
        return;
    std::filesystem::path file;
    if (pathFromFSSpec(&fCurrentFileSpec, &file) == noErr)
        path = Str255::fromUtf8(file.string());
}

// --- Idle polling and printing ---

void TVORNFileHandler::StartIdle() {
    const long frequency = GetIdleFreq();
    // A handler that never idles does not switch polling on, but its frequency is still passed to
    // the shell.
    if (frequency != kNeverIdle)
        inputHandlerShell().SetInputPolling(true);
    inputHandlerShell().SetIdleFrequency(frequency);
}

void TVORNFileHandler::StopIdle() { inputHandlerShell().SetIdleFrequency(kNeverIdle); }

void TVORNFileHandler::CheckIfNeedToPrint() {
    MInputHandlerShell& shell = inputHandlerShell();
    // The request stays pending while the review window is missing or inactive, and a later call
    // tries again. The flag is cleared once the command is posted, so one request prints once.
    if (!fNeedToPrint || !shell.ReviewWindowExists() || !shell.ReviewWindowIsActive())
        return;
    shell.PostReviewCommand(kReviewPrintCommand, kReviewPrintDelay);
    fNeedToPrint = false;
}

// --- MImageObjectHost ---

GWorldPtr TVORNFileHandler::GetThumbnail(Point* fileSize) {
    GWorldPtr thumbnail = GetThumbnailImage();
    // Read after GetThumbnailImage, so the caller gets the size as that call leaves it.
    if (fileSize)
        *fileSize = fFileSize;
    return thumbnail;
}

Point TVORNFileHandler::GetFileSize(const FSSpec& file) {
    std::filesystem::path path;
    vorn::tImageInfo info;
    if (pathFromFSSpec(&file, &path) != noErr || !vorn::readImageInfo(path, info))
        return Point{};
    // Point takes the vertical value first. Sizes are capped to fit 16 bits, so a width of 40000
    // is given as 32767; an unreadable file gives 0 by 0.
    return Point{SInt16(std::min(info.height, 32767)), SInt16(std::min(info.width, 32767))};
}

void TVORNFileHandler::RemoveImageFromList(TImageFileObject* image) {
    // An image that is not in the list is ignored and not deleted.
    if (const long position = fFileList->GetIdentityItemNo(image); position > 0)
        takeOutImage(position, cImageRemoved);
}

void TVORNFileHandler::takeOutImage(long position, long afterCode) {
    TImageFileObject* image = GetImage(position);
    if (!image)
        return;
    if (CFileObject* file = image->GetFile())
        RemoveFromOtherLists(file);
    // Sent while the image is still alive and listed, so dependents can let go of it. The notice
    // after the deletion carries the list instead, since the image pointer is no longer valid.
    fFileList->Changed(cImageAboutToLeave, image);
    // A dependent may have re-sorted the list while being told; take out this very image.
    fFileList->AtDelete(fFileList->GetIdentityItemNo(image));
    delete image;
    fFileList->Changed(afterCode, fFileList.get());
}

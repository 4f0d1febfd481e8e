// Images leaving the sitting: deleted (the file and its ".i" companion destroyed), moved to the
// trash, or only taken out of the list; one by one or by mark; and the end-of-sitting clean-up.
// An image whose file cannot be deleted or trashed stays in the list, and the failure is shown.

#include "sittings/VORNFileHandler.h"

#include "platform/files/FileOperations.h"
#include "platform/files/FileSpecs.h"
#include "platform/framework/Alerts.h"
#include "platform/toolbox/Failure.h"
#include "preferences/general/BarcodeAppSettings.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "preferences/general/StartSittingSettings.h"
#include "sittings/ChangeCodes.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "sittings/ImageHandlerQuestions.h"
#include "sittings/SittingHooks.h"
#include "utilities/copying/FileMove.h"
#include "utilities/files/FileCreation.h"
#include "utilities/files/FileErrors.h"
#include "utilities/files/FolderEmptying.h"
#include "utilities/operator/UserMessages.h"

#include <string>

namespace {

constexpr short kImageShownAlert = 1014;
constexpr short kDeleteImageAlert = 1045;
constexpr short kTrashImageAlert = 1080;
constexpr short kDeleteMarkedAlert = 1046;
constexpr short kDeleteUnmarkedAlert = 1047;
constexpr short kDeleteAllAlert = 1077;
constexpr long kStopCommandMessage = 0x00820000;
constexpr short kConfirmDeleteWindow = 1036;
constexpr short kConfirmDeleteAgainWindow = 1037;

// The ".i" companion of an image, when it exists.
bool companionFile(const TImageFileObject* image, FSSpec* companion) {
    *companion = image->GetFileSpec();
    // The suffix goes after the whole long name, extension included: "A12.JPG" gives "A12.JPG.i".
    const Str255 name(std::string(image->GetFileName().text()) + ".i");
    return GetValidFileFSSpec(name, companion, false, true) == noErr;
}

// A command that is neither of the two passed in selects the image whatever its mark, as
// cDeleteAllImages does. Deleting and removing have command codes of their own, so each caller
// passes its own pair.
bool selectedBy(long command, const TImageFileObject* image, long marked, long unmarked) {
    if (command == marked)
        return image->IsImageMarked();
    if (command == unmarked)
        return !image->IsImageMarked();
    return true;
}

// A deleted capture is no longer one for the end-of-sitting backup to copy.
void forgetDeletedFile(const FSSpec& file) {
    // The hooks can be absent; then there is no record of saved files to correct.
    if (MSittingStartHooks* camera = getSittingStartHooks())
        camera->ForgetSavedFile(file);
}

// Quotes in Mac OS Roman: "“" and "”".
Str255 quoted(std::string_view prefix, std::string_view text) {
    // quoted("::", "Smith") gives “::Smith”, with the prefix inside the quotes.
    return Str255(std::string("\xD2").append(prefix).append(text).append("\xD3"));
}

} // namespace

// An answer of 1 is a refusal, and a position without an image gives 1 too, so callers need no
// separate test. An image that is being shown takes two alerts, and refusing the first skips the
// second. The last alert's answer is returned as it is, because DeleteMarkedImages tells 2 from
// the higher answers.
short TVORNFileHandler::CheckIfDelete(short position, short alertID) {
    const TImageFileObject* image = GetImage(position);
    if (!image)
        return 1;
    const Str255 name = image->GetFileName();
    if (image->IsShown()) {
        ParamText(name, nullptr, nullptr, nullptr);
        if (CautionAlert(kImageShownAlert) == 1)
            return 1;
    }
    ParamText(name, nullptr, nullptr, nullptr);
    return CautionAlert(alertID);
}

bool TVORNFileHandler::DeleteImage(short position, bool ask) {
    TImageFileObject* image = GetImage(position);
    if (!image || !image->GetFile())
        return false;
    if (ask && CheckIfDelete(position, kDeleteImageAlert) <= 1)
        return false;
    // A copy, because takeOutImage destroys the image and its file object, and the spec is needed
    // around that step.
    const FSSpec spec = image->GetFileSpec();
    (void)image->GetFile()->CloseFile(); // only read; the deletion that follows reports
    (void)FSpRstFLock(&spec); // a lock that stays shows in the deletion
    // A file that is already gone counts as deleted, so its companion and its place in the list
    // are still cleared. After another error the method stops here, with the companion untouched.
    if (const OSErr error = FSpDelete(&spec); error != noErr && error != fnfErr) {
        checkFileError(error);
        return false;
    }
    // Must come before takeOutImage: the companion's name is built from the image, which no longer
    // exists afterwards.
    DeleteAssociatedFiles(image);
    forgetDeletedFile(spec);
    takeOutImage(position, cImageRemoved);
    return true;
}

bool TVORNFileHandler::MoveImageToTrash(short position, bool ask) {
    TImageFileObject* image = GetImage(position);
    if (!image || !image->GetFile())
        return false;
    if (ask && CheckIfDelete(position, kTrashImageAlert) <= 1)
        return false;
    const FSSpec spec = image->GetFileSpec();
    (void)image->GetFile()->CloseFile(); // only read; the deletion that follows reports
    // moveFileToTrash shows its own failures.
    if (moveFileToTrash(spec) != noErr)
        return false;
    // The companion follows only once the image file itself is in the trash. Its own failure does
    // not change the result: the image still leaves the list.
    if (FSSpec companion; companionFile(image, &companion))
        moveFileToTrash(companion);
    forgetDeletedFile(spec);
    takeOutImage(position, cImageRemoved);
    return true;
}

// A failure is shown but not returned, so the callers treat the image as deleted even when its
// companion stays on disk.
void TVORNFileHandler::DeleteAssociatedFiles(TImageFileObject* image) {
    FSSpec companion;
    if (!image || !companionFile(image, &companion))
        return;
    (void)FSpRstFLock(&companion); // a lock that stays shows in the deletion
    if (const OSErr error = FSpDelete(&companion); error != noErr)
        checkFileError(error);
}

// The disk is not touched: both the image file and its companion stay where they are.
bool TVORNFileHandler::RemoveImageFromList(short position) {
    const TImageFileObject* image = GetImage(position);
    if (!image || !image->GetFile())
        return false;
    takeOutImage(position, cImageRemoved);
    return true;
}

// Refusing an alert ends the whole command, but images deleted before that stay deleted. An image
// whose deletion fails is passed over and the walk goes on with the next.
void TVORNFileHandler::DeleteMarkedImages(long command) {
    const short alert = command == cDeleteMarkedImages ? kDeleteMarkedAlert
                        : command == cDeleteAllImages  ? kDeleteAllAlert
                                                       : kDeleteUnmarkedAlert;
    bool ask = true;
    // Backwards, because each deletion moves the later images down by one. With images 2 and 3 of
    // 4 marked, 3 goes first and 2 keeps its number; going forwards, the old 3 would become 2 and
    // be skipped.
    for (long position = GetNumberOfFiles(); position >= 1; --position) {
        TImageFileObject* image = GetImage(position);
        if (!image || !selectedBy(command, image, cDeleteMarkedImages, cDeleteUnmarkedImages))
            continue;
        if (ask) {
            const short answer = CheckIfDelete(short(position), alert);
            if (answer <= 1)
                return;
            // Answer 2 deletes this image and asks again at the next; a higher answer deletes all
            // the remaining selected ones without asking, including those being shown.
            ask = answer == 2;
        }
        DeleteImage(short(position), false);
    }
}

void TVORNFileHandler::RemoveMarkedImages(long command) {
    // From the end, for the same reason as in DeleteMarkedImages: a removal must not shift
    // positions still to be visited.
    for (long position = GetNumberOfFiles(); position >= 1; --position) {
        const TImageFileObject* image = GetImage(position);
        if (image && selectedBy(command, image, cRemoveMarkedImages, cRemoveUnmarkedImages))
            RemoveImageFromList(short(position));
    }
}

// Each image goes out under a code that marks it as part of an emptying, and one
// cManyImagesChanged follows for the whole list, even when nothing was taken out.
void TVORNFileHandler::RemoveAllImages() {
    for (long position = GetNumberOfFiles(); position >= 1; --position)
        if (const TImageFileObject* image = GetImage(position); image && image->GetFile())
            takeOutImage(position, cImageTakenOutWhileEmptying);
    fFileList->Changed(cManyImagesChanged, fFileList.get());
}

// Deletes files only and leaves the list as it is, so positions do not shift and the walk can go
// forwards. One file that cannot be deleted does not stop the others.
void TVORNFileHandler::EraseImages() {
    for (long position = 1; position <= GetNumberOfFiles(); ++position) {
        TImageFileObject* image = GetImage(position);
        if (!image || !image->GetFile())
            continue;
        const FSSpec spec = image->GetFileSpec();
        (void)image->GetFile()->CloseFile(); // only read; the deletion that follows reports
        (void)FSpRstFLock(&spec); // a lock that stays shows in the deletion
        if (const OSErr error = FSpDelete(&spec); error != noErr && error != fnfErr) {
            checkFileError(error);
            continue;
        }
        DeleteAssociatedFiles(image);
    }
}

// --- End of a sitting ---

Str255 TVORNFileHandler::OpenDeleteWindow() {
    // Stays empty when the list has no first image or its path cannot be made; the question is
    // asked all the same.
    Str255 path;
    if (const TImageFileObject* first = GetImage(1)) {
        const FSSpec spec = first->GetFileSpec();
        std::filesystem::path file;
        if (pathFromFSSpec(&spec, &file) == noErr)
            path = Str255::fromUtf8(file.string());
    }
    return path;
}

// The empty-folder check and ProcessFunction2 run at every call, before the early return for an
// empty list or a switched-off question. Only kAnswerDelete leads on to the erasing; an answer
// other than that or kAnswerStop leaves the files alone.
void TVORNFileHandler::CheckIfDeleteAllImages() {
    if (fStartSitting && getMyStartSittingPrefs()->deleteEmptySittingFolder != 0)
        DeleteFolderIfEmpty(fSittingFSSpec);
    if (fStartSittingHandler)
        fStartSittingHandler->ProcessFunction2();
    if (GetNumberOfFiles() == 0 || getMyBarcodeAppPrefs()->doDisplayMessageToUser == 0)
        return;
    const OSType answer = imageHandlerQuestions().AskEndOfSitting(OpenDeleteWindow());
    if (answer == kAnswerStop)
        Failure(0, kStopCommandMessage);
    if (answer != kAnswerDelete)
        return;
    // The double check runs only while noDeleteAllQuestion is 0. Failure must not return here,
    // since the erasing is the very next step.
    if (getMyPreviewPrefs()->noDeleteAllQuestion == 0 && DoubleCheckBeforeDeletingPreviewFolder() == kAnswerMain)
        Failure(0, kStopCommandMessage);
    EraseImages();
}

// The second window opens only after the first is confirmed, and both must be confirmed.
// Everything else is folded into kAnswerMain, the one value the caller tests for.
OSType TVORNFileHandler::DoubleCheckBeforeDeletingPreviewFolder() {
    Str255 folder;
    Str63 volume;
    if (fStartSitting)
        GetStartSittingFolderInfo(folder, volume);
    else
        GetFolderInfo(folder, volume);
    const Str255 volumeText = quoted("", volume.text());
    const Str255 folderText = quoted("::", folder.text());
    MImageHandlerQuestions& questions = imageHandlerQuestions();
    // Only a confirmation goes on: a window closed or cancelled keeps the images, as 'main' does.
    const auto confirmed = [](OSType answer) { return answer == kAnswerOK || answer == kAnswerDelete; };
    OSType answer = questions.ConfirmDeleteAll(kConfirmDeleteWindow, volumeText, folderText, GetNumberOfFiles());
    if (confirmed(answer))
        answer = questions.ConfirmDeleteAll(kConfirmDeleteAgainWindow, volumeText, folderText, GetNumberOfFiles());
    return confirmed(answer) ? answer : kAnswerMain;
}

/*
 * Backs up the images of a sitting into a destination folder, as plain copies or converted to
 * another file type. DoIt settles the destination first, applies the colour balance if asked,
 * collects the source files and passes them to copyOne one at a time. copyOne derives the backup
 * name and then copies the file or calls SaveAsCustomType, which gets the image from the current
 * input handler, crops and turns it as the record asks, and writes it. Conversion works through
 * the handler's current file and rotation, so both may differ after a run.
 */
#include "sittings/BackupCommand.h"

#include "sittings/MainImagesFolder.h"

#include "imaging/CropGeometry.h"
#include "imaging/ImageFileWriting.h"
#include "imaging/OwnedOffscreen.h"
#include "imaging/Resampling.h"
#include "imaging/Rotation.h"
#include "platform/files/Catalogue.h"
#include "platform/files/FileSpecs.h"
#include "platform/framework/Alerts.h"
#include "platform/toolbox/ResultCodes.h"
#include "preferences/general/BackupFolders.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/OutputFileSettings.h"
#include "preferences/general/ResizeSettings.h"
#include "preferences/general/StartSittingSettings.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "sittings/MainImagesFolder.h"
#include "sittings/SittingFolders.h"
#include "sittings/SittingHooks.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/copying/FileCopy.h"
#include "utilities/files/FileCreation.h"
#include "utilities/files/FileExistence.h"
#include "utilities/files/FolderLookup.h"
#include "utilities/naming/FileNameComponents.h"
#include "utilities/operator/LogFile.h"
#include "utilities/operator/ProgressIndicator.h"
#include "utilities/operator/UserMessages.h"

#include <string>

namespace {

// The target size when the record gives 0 for both crop sizes.
constexpr SInt16 kDefaultTargetWidth = 768;
constexpr SInt16 kDefaultTargetHeight = 512;
constexpr size_t kMaxBackupNameLength = 63;
// Counted without the dot. A longer ending is taken as part of the name, not as an extension.
constexpr size_t kMaxExtensionLength = 8;

// A square is not landscape, so the orientation rules below treat it like a portrait image.
bool isLandscape(const Rect& r) { return r.width() > r.height(); }

void reportFailure(const std::string& what, const Str255& name) {
    const std::string text = what + " \"" + name.toUtf8() + "\".";
    DisplayNormalMessage(text.c_str());
}

// The file in the destination folder (folder form) under the name.
FSSpec fileInFolder(const FSSpec& folder, const Str255& name) {
    // The fallback for when FSMakeFSSpec fails with something other than fnfErr. That error only
    // says that the file does not exist yet, which is normal for a new backup, and its spec is
    // usable.
    FSSpec file = folder;
    file.name = Str63(name.text());
    FSSpec made;
    const OSErr err = FSMakeFSSpec(folder.vRefNum, folder.parID, name, &made);
    return err == noErr || err == fnfErr ? made : file;
}

} // namespace

Str255 backupFileName(const Str255& sourceName, short saveFileType) {
    std::string name(sourceName.text());
    // A converted file gets the extension of its new type, while a plain copy keeps its name
    // unless that is too long.
    if (saveFileType != kSaveAsCopyOfFile) {
        const size_t dot = name.rfind('.');
        // Only a plausible extension is removed: 1 to 8 characters without a space, after a dot
        // that is not the first character. "IMG.0042.tif" becomes "IMG.0042", but "Roll 3. print"
        // and ".hidden" stay whole.
        if (dot != std::string::npos && dot != 0 && name.size() - dot - 1 >= 1 &&
            name.size() - dot - 1 <= kMaxExtensionLength && name.find(' ', dot) == std::string::npos)
            name.erase(dot);
        const short type = saveFileType == kSaveAsJPEG2 ? short(kSaveAsJPEG) : saveFileType;
        const std::string extension = getExtensionStringForSaveAsType(type);
        // The stem gives way, never the extension: 61 characters and an extension of 4 make 65, so
        // the stem is cut to 59.
        if (name.size() + extension.size() > kMaxBackupNameLength)
            name.resize(kMaxBackupNameLength - extension.size());
        name += extension;
    } else if (name.size() > kMaxBackupNameLength) {
        const size_t dot = name.rfind('.');
        // Here the length includes the dot, hence the + 1. A name of 70 characters ending in
        // ".tiff" keeps its first 58 and those 5, which makes 63.
        const std::string extension =
            dot != std::string::npos && name.size() - dot <= kMaxExtensionLength + 1 ? name.substr(dot) : std::string();
        name = name.substr(0, kMaxBackupNameLength - extension.size()) + extension;
    }
    return Str255(name);
}

std::string backupShortfallText(short backupNumber, long leftOut, long total, bool stopped) {
    // The noun follows the total and the verb the number left out: backup 2, stopped with 1 of 12
    // left out, gives "Backup 2 was stopped: 1 of 12 images was not backed up."
    const std::string images = std::to_string(leftOut) + " of " + std::to_string(total) +
                               (total == 1 ? " image" : " images") + (leftOut == 1 ? " was" : " were");
    return "Backup " + std::to_string(backupNumber) + (stopped ? " was stopped: " : ": ") + images + " not backed up.";
}

Rect backupTargetRect(const tBackupFilesStruct& record, const Rect& image) {
    Rect target{0, 0, record.cropHeight, record.cropWidth};
    if (record.cropHeight == 0 && record.cropWidth == 0)
        target = Rect{0, 0, kDefaultTargetHeight, kDefaultTargetWidth};
    // Swaps the target's sides when its orientation differs from the image's. Rect takes top,
    // left, bottom, right, so passing right before bottom turns 768 wide by 512 high into 512 wide
    // by 768 high for a portrait image.
    if (record.mtchOption != 0 && isLandscape(image) != isLandscape(target))
        target = Rect{0, 0, target.right, target.bottom};
    return target;
}

short backupResamplingMethod(const Rect& crop, const Rect& target) {
    const tResizePrefStruct& resize = *getMyResizePrefs();
    // Both sides must shrink or stay equal to count as a reduction. A crop of 3000 by 2000 for a
    // target of 768 by 512 does; one that shrinks in width but grows in height uses the enlarging
    // method.
    const bool reduction = crop.height() >= target.height() && crop.width() >= target.width();
    const short method = reduction ? resize.reduceResampling : resize.enlargeResampling;
    // The resizing settings are stored unchecked; a method the resampler does not know would
    // fail every backup, so it takes the factory method.
    return method >= 1 && method <= 4 ? method : short(2);
}

TBackupFilesCommand::TBackupFilesCommand(tBackupFilesStruct* record, TImageFileList* images, bool colorBalance,
                                         short backupNumber)
    : fRecord(record), fImages(images), fColorBalance(colorBalance), fBackupNumber(backupNumber) {}

std::vector<FSSpec> TBackupFilesCommand::sourcesToCopy() const {
    // Output kind 0 takes the files from the sitting's start hooks and gives an empty list without
    // them. Other kinds use the image list, which is read without a null test because DoIt checks
    // it first.
    if (fRecord->outputKind == 0) {
        MSittingStartHooks* camera = getSittingStartHooks();
        return camera ? camera->GetSaveFileList() : std::vector<FSSpec>();
    }
    std::vector<FSSpec> sources;
    // Positions in the image list begin at 1, so the last one equals the size.
    for (long position = 1; position <= fImages->GetSize(); ++position)
        if (TImageFileObject* image = fImages->At(position))
            sources.push_back(image->GetFileSpec());
    return sources;
}

bool TBackupFilesCommand::DoIt() {
    if (fRecord == nullptr)
        return false;
    // Comes before the destination is worked out, because ShowDestinationDialog reads the folder
    // from this record.
    myNewValidateBackupFolder(fRecord, fBackupNumber);
    FSSpec dest;
    if (!ShowDestinationDialog(&dest))
        return false;
    // An empty list counts as success, but only once the destination is settled, so a subfolder
    // may have been made by then.
    if (fImages == nullptr || fImages->GetSize() == 0)
        return true;
    TVORNFileHandler* handler = getCurrentInputHandler();
    if (fColorBalance && handler != nullptr) {
        // The balance is checked and carried out with file 1 as the current one; the conversions
        // below select their own file each time.
        handler->SetCurrentFile(1);
        if (handler->HasColorBalanceSettings()) {
            handler->DoColorBalance();
            sittingStation().UpdateActiveWindow();
        }
    }
    // Collected once, so the progress length, the loop and the final count share one total
    // although events are polled between images.
    const std::vector<FSSpec> sources = sourcesToCopy();
    TMyProgressIndicator* progress = getTMyProgressIndicator();
    progress->Start(long(sources.size()), kBackupProgressWindow, Str255("Copying Images To Backup Folder"), 0);
    bool stopped = false;
    for (const FSSpec& source : sources) {
        myApplicationPollEvent();
        // Each image is backed up on its own: one that fails leaves the others to copy.
        if (copyOne(source, dest))
            ++fCopied;
        else
            ++fFailed;
        // A stop is noticed only after the image in hand is finished, so no copy is broken off
        // halfway by it.
        if (progress->Continue(1)) {
            stopped = true;
            break;
        }
    }
    progress->Stop();
    // Counts again from the total so that images never reached after a stop are included: of 10
    // images, 2 copied and 1 failed before the stop gives 8, not 1. A stop after the last
    // successful image leaves 0 and no message.
    fFailed = long(sources.size()) - fCopied;
    if (fFailed != 0)
        DisplayFailureMessage(backupShortfallText(fBackupNumber, fFailed, long(sources.size()), stopped));
    return fFailed == 0;
}

bool TBackupFilesCommand::copyOne(const FSSpec& source, const FSSpec& destinationFolder) {
    // GetFullFileName takes a pointer to a spec that may be written to, so it gets a copy and the
    // source stays const.
    FSSpec current = source;
    const Str255 sourceName = GetFullFileName(&current);
    const Str255 name = backupFileName(sourceName, fRecord->saveFileType);
    // Tested before the name is joined to the destination folder, so a name that is no proper
    // single file name never becomes part of a path.
    if (!isSafeFileNameComponent(name.text())) {
        reportFailure("This image cannot be backed up under its name:", sourceName);
        return false;
    }
    FSSpec dest = fileInFolder(destinationFolder, name);
    const bool replace = fRecord->overwriteFiles != 0;
    if (fRecord->saveFileType == kSaveAsCopyOfFile)
        return doCopyTheFile(&source, &dest, replace) == noErr; // reports its own failures
    return SaveAsCustomType(source, dest, fRecord->saveFileType);
}

bool TBackupFilesCommand::ShowDestinationDialog(FSSpec* dest) {
    *dest = folderForm(fRecord->folder.fsSpec.vRefNum, fRecord->folder.fsSpec.parID);
    // The operator is asked when the record wants it, and also when the stored folder no longer
    // exists, whatever the option says.
    if (fRecord->shdfOption != 0 || !IsExistingDirectory(dest->vRefNum, dest->parID)) {
        const Str255 title("Backup Folder " + std::to_string(fBackupNumber));
        const std::optional<FSSpec> chosen = sittingQuestions().ChooseBackupFolder(title, *dest);
        if (!chosen)
            return false;
        // The answer is tested as well, since everything below works inside this folder.
        if (!IsExistingDirectory(chosen->vRefNum, chosen->parID)) {
            DisplayFailureMessage("Invalid Directory!");
            return false;
        }
        *dest = folderForm(chosen->vRefNum, chosen->parID);
        sittingStation().UpdateActiveWindow();
    }
    // Without this option the images go straight into the folder itself; otherwise a subfolder is
    // found or made and dest moves on to it.
    if (fRecord->masuOption == 0)
        return true;
    Str255 name;
    if (fRecord->placeChoice == 0)
        name = getFolderName(getSittingFolders().GetSittingFSSpec());
    else if (fRecord->placeChoice == 2)
        name = Str255(fRecord->destinationName.text());
    else
        return PromptForNewFolderName(dest) == noErr;
    // Covers the sitting folder's name and the name stored in the record. A name typed by the
    // operator does not come this way; PromptForNewFolderName adjusts it instead of refusing it.
    if (!isSafeFileNameComponent(name.text(), Str63::kCapacity)) {
        reportFailure("The backup subfolder cannot be made:", name);
        return false;
    }
    FSSpec subfolder;
    // A parent ID of -1 counts as failure even when the call reports no error, because it would
    // become the destination's directory.
    if (createNewFolder(name, dest->vRefNum, dest->parID, &subfolder) != noErr || subfolder.parID == -1)
        return false;
    *dest = folderForm(subfolder.vRefNum, subfolder.parID);
    return true;
}

OSErr TBackupFilesCommand::PromptForNewFolderName(FSSpec* dest) {
    const Str255 inFolder = getFolderName(*dest);
    Str255 name = getFolderName(getSittingFolders().GetSittingFSSpec());
    // Repeats until a folder is chosen or made, the operator cancels or an error ends it. Only a
    // name already in use leads to another round.
    for (;;) {
        if (!sittingQuestions().AskNewFolderName(inFolder, name))
            return kSittingCancelled;
        // The adjusted name stays in the variable, so a further round starts from it rather than
        // from the sitting folder's name.
        name = Str255(safeFileNameComponent(name.text(), Str63::kCapacity));
        tCatalogEntry entry;
        const OSErr lookup = getCatalogEntry(dest->vRefNum, dest->parID, name, &entry);
        if (lookup == noErr) {
            ParamText(name, nullptr, nullptr, nullptr);
            // An existing entry is used only if the operator agrees and it is a folder; a file of
            // that name leads back to the question.
            if (Alert(kUseExistingBackupFolderAlert) != 1 || !isFolderEntry(entry))
                continue;
            *dest = folderForm(dest->vRefNum, entry.dirID);
            return noErr;
        }
        // Only fnfErr shows that the name is free. After any other error nothing is created.
        if (lookup != fnfErr) {
            DisplayNormalMessage("Bad error");
            return kSittingCancelled;
        }
        FSSpec made;
        if (createNewFolder(name, dest->vRefNum, dest->parID, &made) != noErr || made.parID == -1)
            return kSittingCancelled;
        *dest = folderForm(made.vRefNum, made.parID);
        return noErr;
    }
}

bool TBackupFilesCommand::SaveAsCustomType(const FSSpec& source, FSSpec dest, short type) {
    TVORNFileHandler* handler = getCurrentInputHandler();
    FSSpec current = source;
    const Str255 sourceName = GetFullFileName(&current);
    // Without a handler the position is -1, so the one test below covers both a missing handler
    // and an image that is not listed.
    const short position = handler ? handler->FindImageByFile(source) : short(-1);
    if (position < 1) {
        reportFailure("This image is not in the sitting's image list and was not converted:", sourceName);
        return false;
    }
    handler->SetCurrentFile(position);
    // The rotation has to be set before the full-size image is fetched below. A choice not listed
    // here leaves the handler's rotation as it is.
    switch (fRecord->myclChoice) {
    case kBackupNoRotation:
        handler->SetRotation(3);
        break;
    case kBackupDefaultRotation:
        handler->SetRotation(getMyInputPrefs()->defaultRotation);
        break;
    case kBackupOwnRotation:
        if (TImageFileObject* image = handler->GetImage(position))
            handler->SetRotationFloat(image->GetRotation());
        break;
    default:
        break;
    }
    // Owned from here on, so each early return below frees the image.
    vorn::tOwnedOffscreen image(handler->GetFullSizeImage());
    if (!image) {
        reportFailure("This image could not be read for the backup:", sourceName);
        return false;
    }
    vorn::tOwnedOffscreen result;
    if (fRecord->cropToSize != 0) {
        // The crop only borrows the image and returns a new one; the original is freed when this
        // method ends.
        result.reset(CropGWorldToNewSize(image.get()));
        if (!result)
            return false;
    } else {
        result = std::move(image);
    }
    // release hands the image over and reset takes back whatever comes out, which is the same
    // pointer when no turn is needed. Without the release, reset could free an image that is still
    // in use.
    if (fRecord->setOrientation != 0)
        result.reset(SetOrientation(result.release()));
    if (!NewSaveOffscreenToFile(type, result.get(), dest, fRecord->overwriteFiles != 0)) {
        reportFailure("The backup copy could not be written:", sourceName);
        return false;
    }
    return true;
}

GWorldPtr TBackupFilesCommand::CropGWorldToNewSize(GWorldPtr image) {
    const Rect bounds = portBounds(image);
    const Rect target = backupTargetRect(*fRecord, bounds);
    // The crop is the part of the image to use, and the target, which starts at 0, 0, is the whole
    // new image.
    const Rect crop = CropAndResize(bounds, target, 1);
    vorn::tOwnedOffscreen cropped(myNewGWorld(&target));
    if (!cropped || crop.isEmpty())
        return nullptr; // the creation routine has reported it
    // Judged by the crop rather than the full image, since only the crop is scaled.
    const short method = backupResamplingMethod(crop, target);
    // Method 1 is done by the plain copy with its two rectangles; methods 2 to 4 go to the
    // resampler.
    const bool done = method == 1 ? copyGWorldToGWorld(image, cropped.get(), &crop, &target)
                                  : betterResizeGworldToGworld(image, crop, cropped.get(), target, method, false);
    if (!done) {
        DisplayNormalMessage("The image could not be resized for the backup.");
        return nullptr;
    }
    // Ownership passes to the caller; on the failing paths above, the new image is freed here.
    return cropped.release();
}

GWorldPtr TBackupFilesCommand::SetOrientation(GWorldPtr image) {
    const Rect bounds = portBounds(image);
    const bool landscape = isLandscape(bounds);
    // Orientation 2 turns landscape images and 1 turns the others, squares included. A 768 by 512
    // image is turned under 2 and left alone under 1.
    const bool turn = (landscape && fRecord->orientation == 2) || (!landscape && fRecord->orientation == 1);
    if (!turn)
        return image;
    return rotateGWorld90Degrees(fRecord->rotation, image);
}

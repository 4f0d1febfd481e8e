/*
 * Writes print output as files into the CD, removable-disk and print-to-file folders, either by
 * copying an image file of the sitting or by saving a rendered page. Each output finds its folder
 * first, works out a name and extension, and then passes a small writing function down through the
 * copy loop to the code that claims a name and fills it. The result travels back up as numbers of
 * files written and failed, and the CD and print-to-file outputs add to the print counts from it.
 * The one state kept between calls is a copy of a page saved for the CD.
 */
#include "printing/output/FileOutput.h"

#include "imaging/ColorSyncMatching.h"
#include "imaging/ImageFileWriting.h"
#include "imaging/Rotation.h"
#include "platform/files/DirectoryIds.h"
#include "platform/files/FileOperations.h"
#include "platform/files/FileSpecs.h"
#include "platform/graphics/QuickDraw.h"
#include "platform/toolbox/ResultCodes.h"
#include "preferences/general/SaveFileSettings.h"
#include "preferences/printers/PrintToFileNames.h"
#include "preferences/printers/PrintToFileSettings.h"
#include "printing/counts/PrintCounts.h"
#include "settings/CanvasModel.h"
#include "settings/FolderRecordAliases.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/copying/FileCopy.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/geometry/Rotation.h"
#include "utilities/naming/FileNameComponents.h"
#include "utilities/naming/ImageFileNames.h"
#include "utilities/operator/UserMessages.h"

#include <functional>
#include <system_error>
#include <vector>

namespace {

// Owned here, at most one at a time. Being non-null also serves as the mark that a page of the
// current CD has already been kept.
GWorldPtr gCDOffscreen = nullptr;

// A quantity of 0 or -3 becomes 1, so a request always asks for at least one copy.
short quantityOf(const tOutputRequest& request) { return request.quantity < 1 ? 1 : request.quantity; }

std::optional<std::filesystem::path> existingFolder(const FSSpec& spec) {
    // The error_code form of is_directory keeps a file system error from throwing; such an error
    // simply counts as no folder.
    std::filesystem::path path;
    std::error_code error;
    if (pathFromFSSpec(&spec, &path) != noErr || !std::filesystem::is_directory(path, error))
        return std::nullopt;
    return path;
}

// The folder of that name inside the miscellaneous folder, made when missing.
std::optional<std::filesystem::path> miscellaneousSubfolder(std::string_view macName) {
    if (isUnsetFolderSpec(gMiscellaneousFolder))
        return std::nullopt;
    // A copy is taken because the name is emptied next, and the shared setting must keep its own.
    FSSpec misc = gMiscellaneousFolder;
    misc.name = Str63();
    const std::optional<std::filesystem::path> parent = existingFolder(misc);
    if (!parent)
        return std::nullopt;
    const std::filesystem::path folder = *parent / Str255(safeFileNameComponent(macName)).toUtf8();
    std::error_code error;
    // The return value is no guide here, since it is also false when the folder already exists.
    // The directory check that follows decides, and it also turns down a plain file standing under
    // that name. Only this one level is made; the parent must exist already.
    std::filesystem::create_directory(folder, error);
    if (!std::filesystem::is_directory(folder, error))
        return std::nullopt;
    return folder;
}

// The specification of a name inside a folder (its own id in the directory field).
bool specInFolder(const std::filesystem::path& folder, ConstStr255Param name, FSSpec* spec) {
    if (directoryIdForPath(folder, &spec->vRefNum, &spec->parID) != noErr)
        return false;
    spec->name = Str63(Str255::fromPascal(name).text());
    return true;
}

// Writes one file: `write` puts its finished file over the empty file claimed under `name`; a
// claim it could not fill is given back, so a failure leaves no empty file behind.
using tWriteFile = std::function<bool(FSSpec& target)>;
bool writeClaimedFile(const std::filesystem::path& folder, ConstStr255Param name, const std::filesystem::path& claimed,
                      const tWriteFile& write) {
    FSSpec target;
    if (specInFolder(folder, name, &target) && write(target))
        return true;
    std::error_code error;
    // Only a file that is still empty is removed. One that has content is left alone, whatever the
    // writer answered.
    if (std::filesystem::is_regular_file(claimed, error) && std::filesystem::file_size(claimed, error) == 0)
        (void)deleteItemAtPath(claimed);
    return false;
}

// Writes one file under the first free counted name "<name>_<n><extension>". The name is claimed
// before the file is written, so another writer in the folder (the spooler, the next page) never
// takes it too and neither file is written over.
bool writeUnderFreeName(const std::filesystem::path& folder, ConstStr255Param name, ConstStr255Param extension,
                        const tWriteFile& write) {
    Str31 counted;
    std::filesystem::path claimed;
    // The claim has to come first: it fills in both the counted name and the claimed path that the
    // writing step needs. If it fails, nothing is written and there is nothing to give back.
    return claimPrintToFileName(folder, name, extension, &counted, &claimed) == noErr &&
           writeClaimedFile(folder, counted, claimed, write);
}

// Writes `quantity` files through `writeOne`, which answers whether the one file was written;
// the first failure is shown and ends the run.
tOutputResult writeCopies(short quantity, const std::function<bool()>& writeOne) {
    // With quantity 5 and a failure on the third file, copy is 2, so the result holds 2 written, 3
    // failed and ioErr. The files not attempted count as failed, which makes printResult answer -1
    // although two files exist.
    tOutputResult result;
    for (short copy = 0; copy < quantity; ++copy) {
        if (!writeOne()) {
            DisplayFailureMessage(kSaveFailedMessage);
            result.filesFailed = quantity - copy;
            result.error = ioErr;
            break;
        }
        ++result.filesWritten;
    }
    return result;
}

// Sums the numbers but keeps the first error, so a later image that copies well cannot hide an
// earlier failure.
void addResult(tOutputResult& total, const tOutputResult& part) {
    total.filesWritten += part.filesWritten;
    total.filesFailed += part.filesFailed;
    if (total.error == noErr)
        total.error = part.error;
}

tOutputResult refusedPreview() {
    DisplayFailureMessage(kCanNotPreviewMessage);
    tOutputResult result;
    result.error = paramErr;
    return result;
}

tOutputResult nothingDone(const char* message) {
    DisplayFailureMessage(message);
    tOutputResult result;
    result.error = fnfErr;
    return result;
}

// The name by the entry's naming method; the base name of the image written for method 3 (the
// image the copy is made of, which is the current image when the page shows one).
Str255 outputName(const tOutputRequest& request, const tSaveFilePref& entry, const Str255& imageFileName) {
    // Naming by image needs a file name. When the page shows no image the string is empty, and the
    // name is built from the canvas by getCDWriteName instead, as for the other methods.
    if (entry.nameSource == kSaveNameFromCurrentImage && !imageFileName.empty())
        return Str255(safeFileNameComponent(getBaseNameFromName(imageFileName).text(), 23));
    return getCDWriteName(request.canvas, &entry);
}

// The disk's name: with method 3 the entry's extension follows the name once.
Str255 floppyName(const tOutputRequest& request, const tSaveFilePref& entry, const Str255& imageFileName) {
    const Str255 name = outputName(request, entry, imageFileName);
    if (entry.nameSource != kSaveNameFromCurrentImage)
        return name;
    // The extension has to be part of the name here because the disk output may claim this name
    // exactly as it stands, without a number or extension added.
    return Str255(safeFileNameComponent(std::string(name.text()) + std::string(entry.extension.text())));
}

// Copies one image of the sitting `quantity` times into the CD folder under free names.
tOutputResult copyOneImageToCD(const tOutputRequest& request, const tSaveFilePref& entry,
                               const std::filesystem::path& folder, short position) {
    const TImageFileObject* image = request.sitting->GetImage(position);
    if (!image)
        return nothingDone(kNoImageInSittingMessage);
    // Specification, extension and name are fetched once before the loop, so all copies come from
    // the same source and differ only in the number their claim gives them.
    const FSSpec source = image->GetFileSpec();
    const Str255 extension = getExtensionFromSourceFile(image->GetFileName());
    const Str255 name = outputName(request, entry, image->GetFileName());
    tOutputResult result = writeCopies(quantityOf(request), [&] {
        return writeUnderFreeName(folder, name, extension,
                                  [&](FSSpec& target) { return doCopyTheFile(&source, &target, true) == noErr; });
    });
    // Counts what was written even when the run ended early: with quantity 3 and a failure on the
    // last copy, 2 are added.
    if (result.filesWritten > 0)
        addToPrintCount(short(result.filesWritten), kCountDiscOutput, kCDWritePrinterType, request.canvasSlot);
    return result;
}

} // namespace

std::optional<std::filesystem::path> getCDOutputFolder() {
    return miscellaneousSubfolder(getCDWriteFolderName(*getMyCDWritePrefs()));
}

std::optional<std::filesystem::path> getFloppyOutputFolder() { return miscellaneousSubfolder(kFloppyFolderName); }

std::optional<std::filesystem::path> getPrintToFileOutputFolder() {
    tFolderFSSpec folder = getMyPrintToFilePrefs()->folder;
    if (folder.volume == kUnsetFolderVolume)
        return std::nullopt;
    // The check works on a copy of the setting and may change it. If it fails, the copy is
    // replaced by the stored folder again, so nothing it left behind is used, and existingFolder
    // has the last word on whether the folder is there.
    if (!validateIfAliasHandle(&folder))
        folder = getMyPrintToFilePrefs()->folder;
    FSSpec spec;
    spec.vRefNum = folder.volume;
    spec.parID = folder.parent;
    spec.name = folder.name;
    return existingFolder(spec);
}

GWorldPtr rotatePageForOutput(GWorldPtr page, SInt16 rotate, SInt16 wantedOrientation, SInt16 direction) {
    // A null page comes back as null, and a zero switch returns the page untouched without looking
    // at its bounds.
    if (!page || !rotate)
        return page;
    Rect bounds;
    GetPortBounds(page, &bounds);
    const bool landscape = isLandscape(bounds);
    // Only a mismatch turns the page: one of 1800 by 1200 is turned when 2 is wanted and left
    // alone when 1 is. Any other wanted value never turns it. After a turn the pointer passed in
    // must no longer be used, only the one returned.
    if ((landscape && wantedOrientation == 2) || (!landscape && wantedOrientation == 1))
        return rotateGWorld90Degrees(direction, page);
    return page;
}

namespace {

const TImageFileObject* requestedImage(const tOutputRequest& request) {
    // Both a request without a sitting and an image number the sitting answers with null end up as
    // null, so callers need a single test.
    return request.sitting ? request.sitting->GetImage(request.imageNumber) : nullptr;
}

// A page for a save entry is turned as the entry asks, then goes to the output's folder; none when
// the page or the folder is missing.
std::optional<std::filesystem::path> turnPageForFolder(const tSaveFilePref& entry, GWorldPtr& page,
                                                       std::optional<std::filesystem::path> (*outputFolder)()) {
    if (!page)
        return std::nullopt;
    // The caller's pointer is replaced before the folder is looked up. Even when no folder is
    // found, the caller therefore holds the page that is still alive and can dispose of it.
    page = rotatePageForOutput(page, entry.forceOrientation, entry.wantedOrientation, entry.rotation);
    return outputFolder();
}

// A disk copy named after the current image keeps that plain name while it is free.
bool writeFloppyFile(const std::filesystem::path& folder, ConstStr255Param name, ConstStr255Param extension,
                     bool tryPlainName, const tWriteFile& write) {
    std::filesystem::path claimed;
    // With quantity 3 and the plain name free, the first copy takes it, and the other two find it
    // taken and get counted names. When the plain name cannot be claimed at all, every copy falls
    // back to a counted one.
    if (tryPlainName && claimOutputFileName(folder, name, &claimed) == noErr)
        return writeClaimedFile(folder, name, claimed, write);
    return writeUnderFreeName(folder, name, extension, write);
}

} // namespace

// Chooses the images from the canvas's fill mode and runs the same copying step for each. The
// sitting and canvas are checked before the folder, so a request without them creates no folder.
tOutputResult copyImageFilesToCD(const tOutputRequest& request, const tSaveFilePref& entry) {
    if (request.preview)
        return refusedPreview();
    if (!request.sitting || !request.canvas)
        return nothingDone(kNoImageInSittingMessage);
    const std::optional<std::filesystem::path> folder = getCDOutputFolder();
    if (!folder)
        return nothingDone(kSaveFailedMessage);

    TVORNFileHandler& sitting = *request.sitting;
    const SInt16 fillMode = request.canvas->imageSource;
    const bool repeat = request.canvas->wrapAround != 0;
    tOutputResult result;
    // Any fill mode other than marked or all images lands here, unknown values included, and
    // copies the one chosen image. The repeat flag plays no part in this case.
    if (fillMode == kFillChosenImage || (fillMode != kFillMarkedImages && fillMode != kFillAllImages)) {
        return copyOneImageToCD(request, entry, *folder, request.imageNumber);
    } else if (!repeat) {
        return nothingDone(kNothingToCopyMessage);
    } else if (fillMode == kFillAllImages) {
        // Without this test an empty sitting would skip the loop and return a result with no error
        // and no message.
        if (sitting.GetNumberOfFiles() < 1)
            return nothingDone(kNoImageInSittingMessage);
        // Each image runs on its own: a failure ends the copies of that image and shows its
        // message, but the following images are still tried.
        for (long position = 1; position <= sitting.GetNumberOfFiles(); ++position)
            addResult(result, copyOneImageToCD(request, entry, *folder, short(position)));
    } else {
        // The positions are all collected before the first image is processed, so nothing
        // PostProcessFile does to the marks can change which images are copied. The search
        // includes its starting position, hence p + 1 to move on, and a result of 0 or less ends
        // it.
        const std::vector<short> marked = [&] {
            std::vector<short> positions;
            for (short p = sitting.FindNextMarkedFile(1); p > 0; p = sitting.FindNextMarkedFile(short(p + 1)))
                positions.push_back(p);
            return positions;
        }();
        if (marked.empty())
            return nothingDone(kNothingToCopyMessage);
        for (const short position : marked) {
            // Must run before the copy, which fetches the image's file specification and name anew
            // and so picks up any change made here. Only marked images get this step.
            sitting.PostProcessFile(position);
            addResult(result, copyOneImageToCD(request, entry, *folder, position));
        }
    }
    return result;
}

// The entry's own extension is used instead of one taken from a source file, because the file is
// written from the page in the entry's file type.
tOutputResult savePageToCD(const tOutputRequest& request, const tSaveFilePref& entry, GWorldPtr& page) {
    const std::optional<std::filesystem::path> folder = turnPageForFolder(entry, page, getCDOutputFolder);
    if (!folder)
        return nothingDone(kSaveFailedMessage);
    const TImageFileObject* image = requestedImage(request);
    const Str255 name = outputName(request, entry, image ? image->GetFileName() : Str255());
    const tOutputResult result = writeCopies(quantityOf(request), [&] {
        return writeUnderFreeName(*folder, name, entry.extension, [&](FSSpec& target) {
            return NewSaveOffscreenToFile(entry.fileType, page, target, true);
        });
    });
    if (result.filesWritten > 0)
        addToPrintCount(short(result.filesWritten), kCountDiscOutput, kCDWritePrinterType, request.canvasSlot);
    // A duplicate is kept because the page itself stays with the caller, who disposes of it.
    // Testing for a kept page first avoids duplicating a whole page only for setCDOffscreen to
    // throw it away.
    if (result.filesWritten > 0 && !getCDOffscreen())
        setCDOffscreen(myDuplicateGWorld(page));
    return result;
}

// Copies the chosen image file as it is, whatever the canvas's fill mode says; the canvas matters
// only for the name.
tOutputResult copyImageFileToFloppy(const tOutputRequest& request, const tSaveFilePref& entry) {
    if (request.preview)
        return refusedPreview();
    const TImageFileObject* image = requestedImage(request);
    if (!image)
        return nothingDone(kNoImageInSittingMessage);
    const std::optional<std::filesystem::path> folder = getFloppyOutputFolder();
    if (!folder)
        return nothingDone(kSaveFailedMessage);
    const FSSpec source = image->GetFileSpec();
    const Str255 extension = getExtensionFromSourceFile(image->GetFileName());
    const Str255 name = floppyName(request, entry, image->GetFileName());
    // Only names taken from the image are tried without a number; names made by the other methods
    // are counted from the first copy on.
    const bool tryPlainName = entry.nameSource == kSaveNameFromCurrentImage;
    return writeCopies(quantityOf(request), [&] {
        return writeFloppyFile(*folder, name, extension, tryPlainName,
                               [&](FSSpec& target) { return doCopyTheFile(&source, &target, true) == noErr; });
    });
}

tOutputResult savePageToFloppy(const tOutputRequest& request, const tSaveFilePref& entry, GWorldPtr& page) {
    const std::optional<std::filesystem::path> folder = turnPageForFolder(entry, page, getFloppyOutputFolder);
    if (!folder)
        return nothingDone(kSaveFailedMessage);
    const TImageFileObject* image = requestedImage(request);
    const Str255 name = floppyName(request, entry, image ? image->GetFileName() : Str255());
    const bool tryPlainName = entry.nameSource == kSaveNameFromCurrentImage;
    return writeCopies(quantityOf(request), [&] {
        // The page is captured by reference and has already been turned, so every copy is saved
        // from the same finished page.
        return writeFloppyFile(*folder, name, entry.extension, tryPlainName, [&](FSSpec& target) {
            return NewSaveOffscreenToFile(entry.fileType, page, target, true);
        });
    });
}

tOutputResult sendOrderToPrintToFile(const tOutputRequest& request) {
    if (request.preview)
        return refusedPreview();
    const TImageFileObject* image = requestedImage(request);
    if (!image)
        return nothingDone(kNoImageInSittingMessage);
    // Unlike the CD and disk folders, this one is never created: if the folder in the settings is
    // missing, the order fails before anything is copied.
    const std::optional<std::filesystem::path> folder = getPrintToFileOutputFolder();
    if (!folder)
        return nothingDone(kSaveFailedMessage);
    const FSSpec source = image->GetFileSpec();
    const Str255 name = getPrintToFileName(request.canvas, quantityOf(request));
    const Str255 extension = getExtensionFromSourceFile(image->GetFileName());
    // One file stands for the whole order, and the quantity travels in the arguments for its name
    // and in the count. An order for 12 writes one file and adds 12, where the page outputs would
    // write 12 files.
    const tOutputResult result = writeCopies(1, [&] {
        return writeUnderFreeName(*folder, name, extension,
                                  [&](FSSpec& target) { return doCopyTheFile(&source, &target, true) == noErr; });
    });
    if (result.filesWritten > 0)
        addToPrintCount(quantityOf(request), kCountOrderToFile, kPrintToFilePrinterType, request.canvasSlot);
    return result;
}

tOutputResult savePageToPrintToFile(const tOutputRequest& request, GWorldPtr& page) {
    const std::optional<std::filesystem::path> folder = getPrintToFileOutputFolder();
    if (!page || !folder) {
        tOutputResult result;
        result.error = fnfErr;
        return result;
    }
    const tPrintToFilePrefs& prefs = *getMyPrintToFilePrefs();
    page = rotatePageForOutput(page, prefs.forceOrientation, prefs.wantedOrientation, prefs.turnDirection);
    // Done once, after the turn and before the copy loop, so that each copy is saved from the same
    // matched page instead of having the matching applied again.
    matchInputAndOutput(page);
    const Str255 name = getPrintToFileName(request.canvas);
    const tOutputResult result = writeCopies(quantityOf(request), [&] {
        return writeUnderFreeName(*folder, name, prefs.extension, [&](FSSpec& target) {
            return NewSaveOffscreenToFile(prefs.fileType, page, target, true);
        });
    });
    if (result.filesWritten > 0)
        addToPrintCount(short(result.filesWritten), kCountPrintToFile, kPrintToFilePrinterType, request.canvasSlot);
    return result;
}

// Takes over the page in every case, so the caller must not use or dispose of it afterwards.
// Passing null empties the slot, which lets the next page saved to the CD be kept. Never pass the
// page that getCDOffscreen returned: it would be disposed of while still being held here.
void setCDOffscreen(GWorldPtr page) {
    if (!page) {
        gCDOffscreen = myDisposeGWorld(gCDOffscreen);
        return;
    }
    if (gCDOffscreen) {
        myDisposeGWorld(page);
        return;
    }
    gCDOffscreen = page;
}

// The page is only lent. It stays valid until setCDOffscreen is called with null, and the caller
// must not dispose of it.
GWorldPtr getCDOffscreen() { return gCDOffscreen; }

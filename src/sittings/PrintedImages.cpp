// The bookkeeping of printed images: the print requests report each printed image, and the run
// ends with SavePrintedFiles, which copies, deletes, removes or unmarks them as the printing
// settings ask. Images are remembered by their file, so that whatever happened to the list
// between the print and the clean-up (captures, removals, re-sorting) only the printed files
// are touched, and an image no longer in the list is passed over.

#include "sittings/VORNFileHandler.h"

#include "preferences/general/InputSettings.h"
#include "preferences/printers/GeneralPrintingSettings.h"
#include "sittings/ChangeCodes.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "utilities/operator/UserMessages.h"

#include <algorithm>
#include <string>

namespace {

void addOnce(std::vector<FSSpec>& list, const FSSpec& file) {
    if (std::none_of(list.begin(), list.end(), [&](const FSSpec& entry) { return sameFileSpec(entry, file); }))
        list.push_back(file);
}

bool contains(const std::vector<FSSpec>& list, const FSSpec& file) {
    return std::any_of(list.begin(), list.end(), [&](const FSSpec& entry) { return sameFileSpec(entry, file); });
}

} // namespace

void TVORNFileHandler::AddFileToSaveList(short position) {
    const TImageFileObject* image = GetImage(position);
    if (image && fStartSitting && copiesPrintedIntoSitting())
        addOnce(fSaveList, image->GetFileSpec());
}

void TVORNFileHandler::AddFileToRemoveList(short position) {
    if (const TImageFileObject* image = GetImage(position))
        addOnce(fRemoveList, image->GetFileSpec());
}

void TVORNFileHandler::PostProcessFile(short position) {
    if (position <= 0)
        return;
    AddFileToSaveList(position);
    AddFileToRemoveList(position);
}

void TVORNFileHandler::SavePrintedFiles(bool skip) {
    const tPrintingPrefs* printing = getMyPrintingPrefs();
    // Printed images whose copy into the sitting folder failed: never deleted, so that the
    // only copy of a picture is not lost.
    std::vector<FSSpec> notCopied;
    if (fStartSitting && getMyInputPrefs()->sourceKind == kFileSourceKind && !skip) {
        for (const FSSpec& file : fSaveList) {
            const short position = FindImageByFile(file);
            if (position < 1 || SaveToFolder(fSittingFSSpec.vRefNum, fSittingFSSpec.parID, position, false) != noErr)
                notCopied.push_back(file);
        }
    }

    // Each printed image is checked on its own: with a sitting started only images of the hot
    // folder may be deleted; the others count as not asked for deletion.
    std::vector<FSSpec> toDelete;
    std::vector<FSSpec> toRemove;
    if (!skip) {
        const bool deleteAsked = printing->deletePrintedFiles != 0;
        for (const FSSpec& file : fRemoveList) {
            const bool inHotFolder = file.vRefNum == fHotFolderFSSpec.vRefNum && file.parID == fHotFolderFSSpec.parID;
            if (deleteAsked && (!fStartSitting || inHotFolder)) {
                if (!contains(notCopied, file))
                    toDelete.push_back(file);
            } else if (printing->removePrintedImages != 0) {
                toRemove.push_back(file);
            }
        }
    }
    for (auto file = toDelete.rbegin(); file != toDelete.rend(); ++file)
        if (const short position = FindImageByFile(*file); position > 0)
            DeleteImage(position, true);
    if (!toRemove.empty()) {
        fFileList->Changed(cRemovingPrintedBegins, fFileList.get());
        for (auto file = toRemove.rbegin(); file != toRemove.rend(); ++file)
            if (const short position = FindImageByFile(*file); position > 0)
                RemoveImageFromList(position);
        fFileList->Changed(cRemovingPrintedEnds, fFileList.get());
        fFileList->Changed(cImageRemoved, fFileList.get());
    }
    fSaveList.clear();

    if (!skip && printing->unmarkPrintedImages != 0 && GetNumberOfMarkedImages() > 0) {
        for (auto file = fRemoveList.rbegin(); file != fRemoveList.rend(); ++file) {
            if (TImageFileObject* image = GetImage(FindImageByFile(*file))) {
                image->MarkImage(false);
                fFileList->Changed(cImageStateChanged, image);
            }
        }
    }
    fRemoveList.clear();
}

/*
 * Takes a snapshot of the marked images as file specs and later sets the mark of each listed image
 * to match it. The constructor fills the snapshot, and Restore, called directly or by the
 * destructor, applies it to whichever sitting is current by then.
 */
#include "printing/request/SittingMarks.h"

#include "sittings/ChangeCodes.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"

#include <algorithm>

std::vector<FSSpec> markedImageFiles(const TVORNFileHandler& sitting) {
    std::vector<FSSpec> files;
    if (!sitting.GetFileList())
        return files;
    for (long position = 1; position <= sitting.GetFileList()->GetSize(); ++position)
        if (const TImageFileObject* image = sitting.GetImage(position); image && image->IsImageMarked())
            files.push_back(image->GetFileSpec());
    return files;
}

void markImagesExactly(TVORNFileHandler& sitting, const std::vector<FSSpec>& files) {
    TImageFileList* list = sitting.GetFileList();
    if (!list)
        return;
    for (long position = 1; position <= list->GetSize(); ++position) {
        TImageFileObject* image = sitting.GetImage(position);
        if (!image)
            continue;
        const FSSpec file = image->GetFileSpec();
        const bool marked =
            std::any_of(files.begin(), files.end(), [&](const FSSpec& entry) { return sameFileSpec(entry, file); });
        // Images already in the right state are skipped, so a second restore with no change in
        // between announces nothing.
        if (image->IsImageMarked() != marked) {
            image->MarkImage(marked);
            list->Changed(cImageStateChanged, image);
        }
    }
}

CSittingMarks::CSittingMarks() {
    const TVORNFileHandler* sitting = getCurrentInputHandler();
    if (!sitting || !sitting->GetFileList())
        return;
    // Tells a sitting without marks, whose restore unmarks everything, from no sitting at all,
    // where Restore must leave the marks alone.
    fHadSitting = true;
    fMarked = markedImageFiles(*sitting);
}

CSittingMarks::~CSittingMarks() { Restore(); }

void CSittingMarks::Restore() {
    TVORNFileHandler* sitting = getCurrentInputHandler();
    if (fHadSitting && sitting)
        markImagesExactly(*sitting, fMarked);
}

#include "printing/request/SittingMarks.h"

#include "sittings/ChangeCodes.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"

#include <algorithm>

namespace {
bool sameFile(const FSSpec& a, const FSSpec& b) {
    return a.vRefNum == b.vRefNum && a.parID == b.parID && a.name == b.name;
}
} // namespace

CSittingMarks::CSittingMarks() {
    const TVORNFileHandler* sitting = getCurrentInputHandler();
    if (!sitting || !sitting->GetFileList())
        return;
    fHadSitting = true;
    for (long position = 1; position <= sitting->GetFileList()->GetSize(); ++position)
        if (const TImageFileObject* image = sitting->GetImage(position); image && image->IsImageMarked())
            fMarked.push_back(image->GetFileSpec());
}

CSittingMarks::~CSittingMarks() { Restore(); }

void CSittingMarks::Restore() {
    TVORNFileHandler* sitting = getCurrentInputHandler();
    if (!fHadSitting || !sitting || !sitting->GetFileList())
        return;
    TImageFileList* list = sitting->GetFileList();
    for (long position = 1; position <= list->GetSize(); ++position) {
        TImageFileObject* image = sitting->GetImage(position);
        if (!image)
            continue;
        const FSSpec file = image->GetFileSpec();
        const bool marked =
            std::any_of(fMarked.begin(), fMarked.end(), [&](const FSSpec& entry) { return sameFile(entry, file); });
        if (image->IsImageMarked() != marked) {
            image->MarkImage(marked);
            list->Changed(cImageStateChanged, image);
        }
    }
}

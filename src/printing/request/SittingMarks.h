#pragma once
// The operator's marks of the current sitting, kept by file while a print marks or unmarks
// images for its own purpose, and given back when the print ends: every image still in the list
// is marked exactly as it was, and each one whose mark changes is announced.

#include "platform/files/FileTypes.h"

#include <vector>

class TVORNFileHandler;

// The files of the sitting's marked images, in list order.
std::vector<FSSpec> markedImageFiles(const TVORNFileHandler& sitting);
// Marks exactly the images of these files and unmarks the others; announces each image whose
// mark changes.
void markImagesExactly(TVORNFileHandler& sitting, const std::vector<FSSpec>& files);

class CSittingMarks {
public:
    CSittingMarks();
    ~CSittingMarks();
    CSittingMarks(const CSittingMarks&) = delete;
    CSittingMarks& operator=(const CSittingMarks&) = delete;

    void Restore();

private:
    std::vector<FSSpec> fMarked;
    bool fHadSitting = false;
};

#pragma once
// The operator's marks of the current sitting, kept by file while a print marks or unmarks
// images for its own purpose, and given back when the print ends: every image still in the list
// is marked exactly as it was, and each one whose mark changes is announced.

#include "platform/files/FileTypes.h"

#include <vector>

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

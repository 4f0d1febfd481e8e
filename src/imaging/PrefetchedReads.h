#pragma once
// Pictures of one page read ahead, all at once on the job pool, before the page is drawn one
// object at a time on the event thread. A read asked for while a set is in place takes the
// picture read ahead for the same file and the same least size instead of reading it again, so
// what is drawn is exactly what the reads in turn would have given; a read not made ahead, or
// one that failed there, is made as usual (its failure reported then). Event thread only; one
// set at a time, the innermost in place.

#include "imaging/OffscreenDecoding.h"
#include "imaging/OwnedOffscreen.h"
#include "platform/files/FileTypes.h"

#include <filesystem>
#include <vector>

namespace vorn {

class CPrefetchedReads {
public:
    CPrefetchedReads();
    ~CPrefetchedReads();
    CPrefetchedReads(const CPrefetchedReads&) = delete;
    CPrefetchedReads& operator=(const CPrefetchedReads&) = delete;

    // A read of the file as getGWorldFromFileSpecAtLeast makes it, to be made by readAll. Reads
    // of one file that come to the same least size are made once (the picture cache serves the
    // others).
    void add(const FSSpec& file, const tTargetSize& least);
    // Makes every read added, on the job pool (in turn without one).
    void readAll();
    // The read of `file` made ahead whose least size, worked out for the file's natural size,
    // is what `least` gives (no least: whole), handed over with the file's resolution and
    // natural size; null when there is none.
    GWorldPtr take(const FSSpec& file, const tTargetSize& least, short& resolution, Point& size);

    // The set in place; null when there is none.
    static CPrefetchedReads* current();

private:
    struct tRead {
        FSSpec file;
        std::filesystem::path path;
        tTargetSize least;
        tOwnedOffscreen world;
        short resolution = 72;
        Point natural{};
        Point leastSize{}; // what `least` gave for the natural size; (-1, -1) without one
    };
    void readFile(std::size_t first);

    std::vector<tRead> fReads;
    CPrefetchedReads* fOuter;
};

} // namespace vorn

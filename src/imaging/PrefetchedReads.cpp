#include "imaging/PrefetchedReads.h"

#include "imaging/ImageFileReading.h"
#include "imaging/Offscreen.h"
#include "platform/files/FileSpecs.h"
#include "platform/threads/MPJobs.h"

namespace vorn {

namespace {

CPrefetchedReads* gCurrentReads = nullptr;

Point leastFor(const tTargetSize& least, Point natural) { return least ? least(natural.h, natural.v) : Point{-1, -1}; }

} // namespace

CPrefetchedReads::CPrefetchedReads() : fOuter(gCurrentReads) { gCurrentReads = this; }

CPrefetchedReads::~CPrefetchedReads() { gCurrentReads = fOuter; }

CPrefetchedReads* CPrefetchedReads::current() { return gCurrentReads; }

void CPrefetchedReads::add(const FSSpec& file, const tTargetSize& least) {
    std::filesystem::path path;
    if (pathFromFSSpec(&file, &path) != noErr)
        return;
    tRead& read = fReads.emplace_back();
    read.file = file;
    read.path = std::move(path);
    read.least = least;
}

// Reads of one file after the first that come to the first's least size are left unread.
void CPrefetchedReads::readFile(std::size_t first) {
    const tRead* read = nullptr;
    for (std::size_t i = first; i < fReads.size(); ++i) {
        tRead& r = fReads[i];
        if (i != first && !sameFileSpec(r.file, fReads[first].file))
            continue;
        if (read && read->world && leastFor(r.least, read->natural) == read->leastSize)
            continue;
        r.world.reset(readPictureAtLeast(r.path, r.least, r.resolution, r.natural));
        r.leastSize = leastFor(r.least, r.natural);
        if (!read)
            read = &r;
    }
}

void CPrefetchedReads::readAll() {
    // One job per file, so that a file is read once whatever the number of slots showing it.
    std::vector<std::size_t> firsts;
    for (std::size_t i = 0; i < fReads.size(); ++i) {
        bool seen = false;
        for (std::size_t f : firsts)
            seen = seen || sameFileSpec(fReads[f].file, fReads[i].file);
        if (!seen)
            firsts.push_back(i);
    }
    // A read that throws or fails leaves no picture: the drawing reads it again and reports.
    (void)MPJobs_RunSlices(0, SInt32(firsts.size()), [&](SInt32 begin, SInt32 end) {
        const CQuietOffscreenFailures quiet;
        for (SInt32 i = begin; i < end; ++i)
            readFile(firsts[std::size_t(i)]);
    });
}

GWorldPtr CPrefetchedReads::take(const FSSpec& file, const tTargetSize& least, short& resolution, Point& size) {
    for (tRead& r : fReads)
        if (r.world && sameFileSpec(r.file, file) && leastFor(least, r.natural) == r.leastSize) {
            resolution = r.resolution;
            size = r.natural;
            return r.world.release();
        }
    return nullptr;
}

} // namespace vorn

// Walking a folder of 2,000 files by index, getCatalogEntryAtIndex(1 ... n), as the programs
// walk a sitting's folder, against a plain directory_iterator that stats every entry. Both
// sides add up the files' sizes, which must agree. The folder lives in the temporary folder on
// the real mount table, with a directory index file beside it as the programs keep one.

#include "harness/Harness.h"

#include "platform/files/Catalogue.h"
#include "platform/files/DirectoryIds.h"
#include "platform/toolbox/ResultCodes.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace {

struct WalkFolder {
    std::filesystem::path root;
    std::filesystem::path folder;
    std::size_t files = 0;
    std::uint64_t totalBytes = 0;
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    bool ready = false;

    WalkFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorn-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            return;
        root = pattern;
        folder = root / "Sitting";
        std::filesystem::create_directory(folder);
        files = bench::inputSize(2000, 20);
        for (std::size_t i = 0; i < files; ++i) {
            const std::size_t size = i % 97;
            std::ofstream(folder / ("photo " + std::to_string(100000 + i) + ".jpg"), std::ios::binary)
                << std::string(size, 'x');
            totalBytes += size;
        }
        // A folder changed a moment ago is listed again on every call; a walk of a sitting's
        // folder meets one that has been still for a while.
        const timespec past[2] = {{0, UTIME_OMIT}, {1'000'000'000, 0}};
        utimensat(AT_FDCWD, folder.c_str(), past, 0);
        setDirectoryIndexFile(root / "index");
        ready = directoryIdForPath(folder, &vRefNum, &dirID) == noErr;
    }
    ~WalkFolder() {
        setDirectoryIndexFile({});
        std::error_code ignored;
        if (!root.empty())
            std::filesystem::remove_all(root, ignored);
    }
};

const WalkFolder& walkFolder() {
    static const WalkFolder folder;
    return folder;
}

void ours(benchmark::State& state) {
    const WalkFolder& walk = walkFolder();
    if (!walk.ready) {
        state.SkipWithError("cannot make the folder");
        return;
    }
    for (auto _ : state) {
        std::uint64_t bytes = 0;
        std::size_t count = 0;
        tCatalogEntry entry;
        for (SInt32 index = 1; getCatalogEntryAtIndex(walk.vRefNum, walk.dirID, index, &entry) == noErr; ++index) {
            bytes += entry.dataLength;
            ++count;
        }
        if (count != walk.files || bytes != walk.totalBytes) {
            state.SkipWithError("the walk did not see every file");
            return;
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(walk.files));
}

void directoryIterator(benchmark::State& state) {
    const WalkFolder& walk = walkFolder();
    if (!walk.ready) {
        state.SkipWithError("cannot make the folder");
        return;
    }
    for (auto _ : state) {
        std::uint64_t bytes = 0;
        std::size_t count = 0;
        for (const auto& item : std::filesystem::directory_iterator(walk.folder)) {
            struct stat st;
            if (stat(item.path().c_str(), &st) != 0)
                continue;
            bytes += std::uint64_t(st.st_size);
            ++count;
        }
        if (count != walk.files || bytes != walk.totalBytes) {
            state.SkipWithError("the iterator did not see every file");
            return;
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(walk.files));
}

} // namespace

BENCHMARK(ours)->Name("catalogue_walk/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(directoryIterator)->Name("catalogue_walk/directory_iterator")->Unit(benchmark::kMillisecond);

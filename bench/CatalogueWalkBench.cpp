// Walking a folder of 2,000 files by index, getCatalogEntryAtIndex(1 ... n), as the programs
// walk a sitting's folder, against a plain directory_iterator that stats every entry. Both
// sides give the same output, every name with its size in the order of the names, checked
// against the folder as made. The folder lives in the temporary folder on the real mount
// table, with a directory index file beside it as the programs keep one.

#include "harness/Harness.h"

#include "platform/files/Catalogue.h"
#include "platform/files/DirectoryIds.h"
#include "platform/toolbox/ResultCodes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

using Listing = std::vector<std::pair<std::string, std::uint64_t>>; // name and size, by name

struct WalkFolder {
    std::filesystem::path root;
    std::filesystem::path folder;
    std::size_t files = 0;
    Listing expected;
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
            const std::string name = "photo " + std::to_string(100000 + i) + ".jpg";
            std::ofstream(folder / name, std::ios::binary) << std::string(size, 'x');
            expected.emplace_back(name, size);
        }
        std::sort(expected.begin(), expected.end());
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
    Listing listing;
    listing.reserve(walk.files);
    for (auto _ : state) {
        listing.clear();
        tCatalogEntry entry;
        for (SInt32 index = 1; getCatalogEntryAtIndex(walk.vRefNum, walk.dirID, index, &entry) == noErr; ++index)
            listing.emplace_back(std::string(entry.longName.text()), entry.dataLength);
        benchmark::DoNotOptimize(listing.data());
    }
    if (listing != walk.expected)
        state.SkipWithError("the walk did not give every file with its size in order");
    state.SetItemsProcessed(state.iterations() * std::int64_t(walk.files));
}

void directoryIterator(benchmark::State& state) {
    const WalkFolder& walk = walkFolder();
    if (!walk.ready) {
        state.SkipWithError("cannot make the folder");
        return;
    }
    Listing listing;
    listing.reserve(walk.files);
    for (auto _ : state) {
        listing.clear();
        for (const auto& item : std::filesystem::directory_iterator(walk.folder)) {
            struct stat st;
            if (stat(item.path().c_str(), &st) == 0)
                listing.emplace_back(item.path().filename().string(), std::uint64_t(st.st_size));
        }
        std::sort(listing.begin(), listing.end());
        benchmark::DoNotOptimize(listing.data());
    }
    if (listing != walk.expected)
        state.SkipWithError("the iterator did not give every file with its size in order");
    state.SetItemsProcessed(state.iterations() * std::int64_t(walk.files));
}

} // namespace

BENCHMARK(ours)->Name("catalogue_walk/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(directoryIterator)->Name("catalogue_walk/directory_iterator")->Unit(benchmark::kMillisecond);

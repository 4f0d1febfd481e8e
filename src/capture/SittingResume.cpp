/*
 * Pairs hot-folder files with copies already in the sitting folder and enters the matches in the
 * handler's seen list. Both folders are first indexed by file size, so isVerifiedCopy runs only on
 * pairs of equal size. A matched copy is taken out of the sitting's index, which is why that map
 * alone is not const.
 */
#include "capture/SittingResume.h"

#include "capture/DummyCameraHandler.h"
#include "capture/HotFolderCleanUp.h"
#include "platform/files/DirectoryIds.h"
#include "platform/files/FileSpecs.h"
#include "platform/toolbox/ResultCodes.h"
#include "utilities/files/FileObject.h"

#include <filesystem>
#include <map>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool isVisibleName(const fs::path& path) { return !path.filename().string().starts_with('.'); }

// The visible plain files of a folder by size.
std::multimap<std::uintmax_t, fs::path> filesBySize(const fs::path& folder) {
    std::multimap<std::uintmax_t, fs::path> files;
    std::error_code error;
    // A folder that cannot be opened sets the error and yields no entries, so the result is empty.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        // Each entry has its own error code, so a file that vanishes during the scan is skipped
        // without ending it.
        std::error_code entryError;
        if (!isVisibleName(entry.path()) || !entry.is_regular_file(entryError))
            continue;
        const std::uintmax_t size = entry.file_size(entryError);
        if (!entryError)
            files.emplace(size, entry.path());
    }
    return files;
}

bool specForPath(const fs::path& path, FSSpec* spec) { return myMakeFSSpecFromPath(path, spec) == noErr; }

} // namespace

long rememberCapturesAlreadyInSitting(TDummyCameraHandler& handler) {
    const FSSpec hot = handler.GetHotFolderFSSpec();
    const FSSpec sitting = handler.GetStartSittingFSSpec();
    fs::path hotFolder;
    fs::path sittingFolder;
    // With both folders the same, every file would be matched with itself.
    if (pathForFolder(hot.vRefNum, hot.parID, &hotFolder) != noErr ||
        pathForFolder(sitting.vRefNum, sitting.parID, &sittingFolder) != noErr || hotFolder == sittingFolder)
        return 0;
    const std::multimap<std::uintmax_t, fs::path> hotFiles = filesBySize(hotFolder);
    if (hotFiles.empty())
        return 0;
    std::multimap<std::uintmax_t, fs::path> sittingFiles = filesBySize(sittingFolder);

    TFileList& seen = handler.GetSeenFileList();
    long remembered = 0;
    for (const auto& [size, path] : hotFiles) {
        FSSpec source;
        // A file already in the seen list keeps its entry and uses up no copy.
        if (!specForPath(path, &source) || seen.GetFilePosition(source) > 0)
            continue;
        const auto [first, last] = sittingFiles.equal_range(size);
        for (auto candidate = first; candidate != last; ++candidate) {
            FSSpec copy;
            if (!specForPath(candidate->second, &copy) || !isVerifiedCopy(source, copy))
                continue;
            const long position = seen.InsertLast(makeFileObject(source), tSeenFileState::copied);
            seen.At(position)->copy = copy;
            ++remembered;
            // One copy stands for one capture: a second file of the same bytes is a new capture.
            sittingFiles.erase(candidate);
            // The erased iterator must not be advanced, so the search has to end here.
            break;
        }
    }
    return remembered;
}

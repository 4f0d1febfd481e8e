/*
 * Deletes the files of a card folder that have a byte-for-byte copy under a sitting folder, and
 * keeps the others. The volume test comes first and can refuse the whole run; then the card's
 * files are gathered, the sitting folder is indexed by file size, and each card file is looked up
 * there before it is deleted. A sitting file that cannot be listed or measured yields no match.
 * The counts in the result feed the operator's message.
 */
#include "sittings/CardCleanUp.h"

#include "platform/devices/SystemMounts.h"
#include "platform/files/FileOperations.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/VolumeTable.h"
#include "platform/toolbox/ResultCodes.h"
#include "preferences/general/SittingFolderSettings.h"
#include "utilities/files/FileComparison.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/operator/UserMessages.h"

#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The starting folder is depth 0, so folders down to depth 16 are read and deeper ones are not
// entered.
constexpr int kMaxFolderDepth = 16;

bool isVisibleName(const fs::path& path) {
    const std::string name = path.filename().string();
    return !name.empty() && name.front() != '.';
}

// The visible plain files of a folder (and of its visible subfolders, with `deep`); links and
// anything behind them are passed over.
void collectFiles(const fs::path& folder, bool deep, int depth, std::vector<fs::path>& files) {
    std::error_code error;
    // An error ends the walk of this folder without throwing, and the files found up to then stay
    // in the list.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const fs::path& item = it->path();
        if (!isVisibleName(item))
            continue;
        // Looks at the link itself, not its target, so a link back to a parent folder cannot send
        // the walk round in circles.
        const fs::file_status status = fs::symlink_status(item, error);
        if (error)
            break;
        if (fs::is_regular_file(status))
            files.push_back(item);
        else if (deep && fs::is_directory(status) && depth < kMaxFolderDepth)
            collectFiles(item, deep, depth + 1, files);
    }
}

// The sitting folder's files by size, so that each card image is compared only with files of
// its own size.
class CCopyIndex {
public:
    explicit CCopyIndex(const fs::path& sittingFolder) {
        std::vector<fs::path> files;
        collectFiles(sittingFolder, true, 0, files);
        std::error_code error;
        for (const fs::path& file : files) {
            const auto size = fs::file_size(file, error);
            if (!error)
                fBySize[size].push_back(file);
        }
    }

    bool hasCopyOf(const fs::path& image) const {
        std::error_code error;
        const auto size = fs::file_size(image, error);
        if (error)
            return false;
        const auto found = fBySize.find(size);
        if (found == fBySize.end())
            return false;
        // A card file that is also reached through the sitting folder must not count as its own
        // copy; without the equivalence test it would match itself and be deleted.
        for (const fs::path& candidate : found->second)
            if (!fs::equivalent(candidate, image, error) && filesHaveSameBytes(candidate, image))
                return true;
        return false;
    }

private:
    std::map<std::uintmax_t, std::vector<fs::path>> fBySize;
};

// An unset work-folder volume matches nothing, so it cannot rule a card out.
bool sameVolume(SInt16 vRefNum, SInt16 other) { return other != kUnsetVolumeRefNum && other == vRefNum; }

} // namespace

// Not a question: the mount table answers in every program; tests install their own.
constinit vorn::Installed<SystemVolumeTest> gSystemVolumeTest{isSystemMountPoint};

bool isCardCleanUpVolume(SInt16 vRefNum) {
    const std::optional<tMountedVolume> volume = volumeByRefNum(vRefNum);
    const SystemVolumeTest isSystem = gSystemVolumeTest.get();
    // A number without a volume is unfit too, and is tested before the mount point is read.
    if (!volume || isSystem(volume->mountPoint))
        return false;
    return !sameVolume(vRefNum, getMySittingDirectoryPrefs()->mainFolderVolume) &&
           !sameVolume(vRefNum, gTemplateFSSpec.vRefNum) && !sameVolume(vRefNum, appvRefNum);
}

tCardCleanUpResult deleteCopiedCardImages(const FSSpec& cardFolder, const FSSpec& sittingFolder, bool subFolders) {
    tCardCleanUpResult result;
    fs::path card, sitting;
    if (!isCardCleanUpVolume(cardFolder.vRefNum) ||
        pathForFolder(cardFolder.vRefNum, cardFolder.parID, &card) != noErr ||
        pathForFolder(sittingFolder.vRefNum, sittingFolder.parID, &sitting) != noErr) {
        result.refused = true;
        return result;
    }
    std::vector<fs::path> images;
    collectFiles(card, subFolders, 0, images);
    // Built once, before the first deletion. Two equal images on the card can both match the same
    // sitting copy, and both are then deleted.
    const CCopyIndex copies(sitting);
    for (const fs::path& image : images) {
        if (!copies.hasCopyOf(image)) {
            ++result.kept;
            continue;
        }
        // A locked image (no write permission) is unlocked first, as the old card code did.
        std::error_code error;
        // The error is not looked at; the deletion below decides whether the image counts as
        // deleted or failed.
        fs::permissions(image, fs::perms::owner_write, fs::perm_options::add, error);
        if (deleteItemAtPath(image) == noErr)
            ++result.deleted;
        else
            ++result.failed;
    }
    return result;
}

void reportCardCleanUp(const tCardCleanUpResult& result) {
    if (result.refused) {
        DisplayNormalMessage("The card's images were not deleted: the card folder is on a disk that holds the "
                             "system or the work folders.");
        return;
    }
    // Silent when nothing was kept or failed, which also covers a card without images.
    if (result.kept == 0 && result.failed == 0)
        return;
    std::string text;
    if (result.kept != 0)
        text = std::to_string(result.kept) +
               " image(s) were kept on the card: no copy of them was found in the sitting folder.";
    if (result.failed != 0)
        text.append(text.empty() ? "" : " ")
            .append(std::to_string(result.failed))
            .append(" image(s) could not be deleted.");
    DisplayNormalMessage(text.c_str());
}

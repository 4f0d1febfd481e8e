// A folder with a disk of its own mounted on it (an external disk as the MAIN IMAGES FOLDER): its
// volume reference and its own id must name it, not the root of the disk its parent is on. The
// mount is a real tmpfs, made in a child process with a mount namespace of its own.

#include "utilities/files/FileCreation.h"

#include "platform/files/Catalogue.h"
#include "platform/files/DirectoryIds.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/MountInfo.h"
#include "platform/toolbox/ResultCodes.h"
#include "support/PrivateMount.h"
#include "support/TempDir.h"
#include "utilities/files/FolderLookup.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kNoMountHere = 77;

dev_t deviceOf(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_dev : dev_t(0);
}

// What the child found, as its exit status: 0 when all held.
enum tFinding : int {
    allHeld = 0,
    parentNotFound = 1,
    specNotMade,
    specNamesAnotherFolder,
    folderNotMade,
    madeFolderIsAnother,
    sittingNotMade,
    sittingNotOnTheDisk,
    insideIsAnotherFolder,
    sittingNotFoundInside,
};

int lookAtTheMountedFolder(const fs::path& data, const fs::path& main) {
    SInt16 dataVolume = 0;
    SInt32 dataFolder = 0;
    if (directoryIdForPath(data, &dataVolume, &dataFolder) != noErr)
        return parentNotFound;
    // As the folder is looked up by its name in its parent folder.
    FSSpec spec{};
    if (FSMakeFSSpec(dataVolume, dataFolder, Str255(main.filename().string()), &spec) != noErr)
        return specNotMade;
    fs::path found;
    if (pathForFolder(spec.vRefNum, GetFolderDirID(&spec), &found) != noErr || found != main)
        return specNamesAnotherFolder;
    // As the start finds or makes its default folder.
    FSSpec made{};
    if (createNewFolder(Str255(main.filename().string()), dataVolume, dataFolder, &made) != noErr)
        return folderNotMade;
    if (pathForFolder(made.vRefNum, made.parID, &found) != noErr || found != main)
        return madeFolderIsAnother;
    // A sitting made in it lies on the mounted disk.
    FSSpec sitting{};
    if (createNewFolder(Str255("Smith"), made.vRefNum, made.parID, &sitting) != noErr)
        return sittingNotMade;
    if (!fs::is_directory(main / "Smith") || deviceOf(main / "Smith") != deviceOf(main))
        return sittingNotOnTheDisk;
    // As a stored choice or an alias names it: the parent's volume and id, and its name.
    FSSpec stored{};
    stored.vRefNum = dataVolume;
    stored.parID = dataFolder;
    stored.name = Str63(main.filename().string());
    const std::optional<FSSpec> inside = FolderInside(stored);
    if (!inside || pathForFolder(inside->vRefNum, inside->parID, &found) != noErr || found != main)
        return insideIsAnotherFolder;
    if (!selectedAValidFolder(stored, Str255("Smith"), false))
        return sittingNotFoundInside;
    return allHeld;
}

TEST(MountedFolder, AFolderWithADiskMountedOnItIsNamedByThatDisk) {
    TempDir dir;
    const fs::path data = dir.path() / "Data";
    const fs::path main = data / "MAIN IMAGES FOLDER";
    fs::create_directories(main);
    const pid_t child = ::fork();
    if (child == 0) {
        if (!enterOwnMountNamespace() || !mountTmpfsOn(main))
            ::_exit(kNoMountHere);
        // The mounts of this namespace, read afresh; the index of folder ids in the temporary folder.
        vorn::CProcMountSource mounts;
        gVolumeSource.install(&mounts);
        setDirectoryIndexFile(dir.path() / "index");
        ::_exit(lookAtTheMountedFolder(fs::canonical(data), fs::canonical(main)));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kNoMountHere)
        GTEST_SKIP() << "no mount namespace may be made here";
    const char* findings[] = {"all held",
                              "the data folder was not found",
                              "no FSSpec of the folder was made",
                              "the FSSpec's volume and own id name another folder",
                              "the folder was not found or made",
                              "the made folder's volume and id name another folder (the root of the parent's disk)",
                              "no sitting was made in it",
                              "the sitting is not on the mounted disk",
                              "the inside of the folder named by its parent is another folder",
                              "the sitting was not found inside the folder named by its parent"};
    EXPECT_EQ(WEXITSTATUS(status), allHeld) << findings[std::min<int>(WEXITSTATUS(status), 9)];
}

} // namespace

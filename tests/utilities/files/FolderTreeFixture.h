#pragma once
// A small world for the folder routines: a temporary folder whose "Disk" subfolder is mounted
// (in a fake volume table) as the volume "Photos" beside the real root "/", a directory index
// of its own, and the application folder "Disk/App" with appvRefNum and appDirID pointing at
// it. Messages shown are recorded. Everything is put back when the test ends.

#include "platform/files/DirectoryIds.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/FolderListing.h"
#include "platform/files/VolumeTable.h"
#include "support/TempDir.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/operator/ShownMessages.h"
#include "utilities/program/ApplicationFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

class CFolderTreeVolumes : public MVolumeSource {
public:
    std::vector<tMountedVolume> readMounts() override { return fMounts; }
    std::vector<tMountedVolume> fMounts;
};

inline tMountedVolume folderTreeMount(const std::string& name, const std::filesystem::path& mountPoint) {
    struct stat st;
    tMountedVolume volume;
    volume.name = name;
    volume.mountPoint = mountPoint;
    volume.device = "/dev/fake";
    volume.fsType = "ext4";
    volume.deviceId = stat(mountPoint.c_str(), &st) == 0 ? st.st_dev : 0;
    return volume;
}

class FolderTreeTest : public testing::Test {
protected:
    void SetUp() override {
        fRoot = std::filesystem::canonical(fTemp.path());
        std::filesystem::create_directories(disk() / "App");
        fVolumes.fMounts = {folderTreeMount("Root", "/"), folderTreeMount("Photos", disk())};
        fInstallations.Install(gVolumeSource, &fVolumes);
        setDirectoryIndexFile(fRoot / "index");
        vorn::forgetFolderListings();
        setApplicationFolder(disk() / "App");
        resetFolderGlobals();
        ASSERT_EQ(locateApplicationFolder(), 0);
    }
    void TearDown() override {
        resetFolderGlobals();
        setApplicationFolder({});
        fInstallations.Restore();
        setDirectoryIndexFile({});
        vorn::forgetFolderListings();
    }

    std::filesystem::path disk() const { return fRoot / "Disk"; }
    SInt16 diskRefNum() const {
        const auto volume = volumeForPath(disk());
        return volume ? volume->vRefNum : 0;
    }
    SInt16 rootRefNum() const {
        const auto volume = volumeForPath(fRoot);
        return volume ? volume->vRefNum : 0;
    }

    // Makes the folders (inside the disk) and gives the last one's own id.
    SInt32 makeFolder(const std::filesystem::path& relative) {
        std::filesystem::create_directories(disk() / relative);
        SInt16 vRefNum = 0;
        SInt32 dirID = 0;
        EXPECT_EQ(directoryIdForPath(disk() / relative, &vRefNum, &dirID), 0) << relative;
        return dirID;
    }
    // The folder form of a folder inside the disk (made when missing).
    FSSpec folderForm(const std::filesystem::path& relative) {
        FSSpec spec;
        spec.vRefNum = diskRefNum();
        spec.parID = makeFolder(relative);
        return spec;
    }
    // The file specification of an item in a folder of the disk (the item need not exist).
    FSSpec specIn(const std::filesystem::path& folder, const std::string& macName) {
        FSSpec spec = folderForm(folder);
        spec.name.assign(macName);
        return spec;
    }
    void writeFile(const std::filesystem::path& relative, const std::string& content = {}) {
        std::filesystem::create_directories((disk() / relative).parent_path());
        std::ofstream out(disk() / relative, std::ios::binary);
        out << content;
    }
    bool exists(const std::filesystem::path& relative) const {
        std::error_code ignored;
        return std::filesystem::exists(disk() / relative, ignored);
    }
    // Every name in a folder of the disk, side files and hidden ones included, sorted.
    std::vector<std::string> namesIn(const std::filesystem::path& relative) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(disk() / relative))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // The path a specification resolves to (empty when it does not).
    static std::filesystem::path pathOf(const FSSpec& spec) {
        std::filesystem::path path;
        return pathFromFSSpec(&spec, &path) == 0 ? path : std::filesystem::path();
    }

    ShownMessages fMessages;
    TempDir fTemp;
    std::filesystem::path fRoot; // the temporary folder, links resolved
    CFolderTreeVolumes fVolumes;
    vorn::CInstallations fInstallations;
};

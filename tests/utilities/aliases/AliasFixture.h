#pragma once
// A small world for the alias tests: a temporary folder whose "vol" subfolder is mounted (in a
// fake volume table) as the volume "Card" beside the real root "/", a directory index, an
// application folder and a user-defaults store of its own, and the message path recorded.
// Everything is put back when the test ends.

#include "platform/defaults/UserDefaults.h"
#include "platform/files/DirectoryIds.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/FolderListing.h"
#include "platform/files/VolumeTable.h"
#include "support/FakeVolumeSource.h"
#include "support/TempDir.h"
#include "utilities/operator/ShownMessages.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

inline tMountedVolume aliasTestMount(const std::string& name, const std::filesystem::path& mountPoint,
                                     const std::string& fsType = "ext4", const std::string& device = "/dev/fake") {
    tMountedVolume volume;
    volume.name = name;
    volume.mountPoint = mountPoint;
    volume.device = device;
    volume.fsType = fsType;
    struct stat st;
    volume.deviceId = stat(mountPoint.c_str(), &st) == 0 ? st.st_dev : 0;
    return volume;
}

class AliasTest : public testing::Test {
protected:
    void SetUp() override {
        fRoot = std::filesystem::canonical(fTemp.path());
        std::filesystem::create_directories(fRoot / "vol");
        fVolumes.fMounts = {aliasTestMount("Root", "/"), aliasTestMount("Card", fRoot / "vol")};
        fInstallations.Install(gVolumeSource, &fVolumes);
        setDirectoryIndexFile(fRoot / "index");
        vorn::forgetFolderListings();
        fPreviousDefaults = setUserDefaultsBackend(&fDefaults);
    }
    void TearDown() override {
        setUserDefaultsBackend(fPreviousDefaults);
        fInstallations.Restore();
        setDirectoryIndexFile({});
        vorn::forgetFolderListings();
    }

    // Mounts the volumes anew, as after a card was taken out and put in again.
    void remount(std::vector<tMountedVolume> mounts) {
        fVolumes.fMounts = std::move(mounts);
        vorn::forgetFolderListings();
    }

    std::filesystem::path makeFolder(const std::filesystem::path& relative) {
        std::filesystem::create_directories(fRoot / relative);
        return fRoot / relative;
    }
    std::filesystem::path makeFile(const std::filesystem::path& relative, const std::string& content = "data") {
        std::filesystem::create_directories((fRoot / relative).parent_path());
        std::ofstream(fRoot / relative, std::ios::binary) << content;
        return fRoot / relative;
    }

    static FSSpec specOf(const std::filesystem::path& item) {
        FSSpec spec;
        EXPECT_EQ(myMakeFSSpecFromPath(item, &spec), 0) << item;
        return spec;
    }
    // The folder form: the directory field holds the folder's own id.
    static FSSpec folderFormOf(const std::filesystem::path& folder) {
        FSSpec spec;
        EXPECT_EQ(directoryIdForPath(folder, &spec.vRefNum, &spec.parID), 0) << folder;
        return spec;
    }
    static std::filesystem::path pathOf(const FSSpec& spec) {
        std::filesystem::path path;
        EXPECT_EQ(pathFromFSSpec(&spec, &path), 0);
        return path;
    }

    TempDir fTemp;
    ShownMessages fMessages;
    std::filesystem::path fRoot; // the temporary folder, links resolved
    CFakeVolumeSource fVolumes;
    vorn::CInstallations fInstallations;
    CMemoryUserDefaultsBackend fDefaults;
    MUserDefaultsBackend* fPreviousDefaults = nullptr;
};

#pragma once
// A small world for the file layer's tests: a temporary folder whose "vol" subfolder is
// mounted (in a fake volume table) as the volume "Card", beside the real root "/", and a
// directory index file of its own. Everything is put back when the test ends.

#include "platform/files/DirectoryIds.h"
#include "platform/files/FolderListing.h"
#include "platform/files/VolumeTable.h"
#include "support/FakeVolumeSource.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

inline dev_t deviceOf(const std::filesystem::path& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_dev : 0;
}

inline UInt64 inodeOf(const std::filesystem::path& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 ? UInt64(st.st_ino) : 0;
}

inline void writeFile(const std::filesystem::path& path, const std::string& content = {}) {
    std::ofstream out(path, std::ios::binary);
    out << content;
}

inline tMountedVolume fakeMount(const std::string& name, const std::filesystem::path& mountPoint) {
    tMountedVolume volume;
    volume.name = name;
    volume.mountPoint = mountPoint;
    volume.device = "/dev/fake";
    volume.fsType = "ext4";
    volume.deviceId = deviceOf(mountPoint);
    return volume;
}

class FilesTest : public testing::Test {
protected:
    void SetUp() override {
        fRoot = std::filesystem::canonical(fTemp.path());
        std::filesystem::create_directories(volumeRoot());
        fSource.fMounts = {fakeMount("Root", "/"), fakeMount("Card", volumeRoot())};
        fInstalled.Install(gVolumeSource, &fSource);
        setDirectoryIndexFile(fRoot / "index");
        vorn::forgetFolderListings();
    }
    void TearDown() override {
        fInstalled.Restore();
        setDirectoryIndexFile({});
        vorn::forgetFolderListings();
    }

    std::filesystem::path volumeRoot() const { return fRoot / "vol"; }
    SInt16 cardRefNum() const {
        const auto volume = volumeForPath(volumeRoot());
        return volume ? volume->vRefNum : 0;
    }
    // Makes the folders (inside the volume) and gives the last one's id.
    SInt32 makeFolder(const std::filesystem::path& relative) {
        std::filesystem::create_directories(volumeRoot() / relative);
        SInt16 vRefNum = 0;
        SInt32 dirID = 0;
        EXPECT_EQ(directoryIdForPath(volumeRoot() / relative, &vRefNum, &dirID), 0) << relative;
        return dirID;
    }

    TempDir fTemp;
    std::filesystem::path fRoot; // the temporary folder, links resolved
    CFakeVolumeSource fSource;
    vorn::CInstallations fInstalled;
};

#pragma once
// A folder world for the image-name tests: a temporary folder whose "vol" subfolder is mounted
// (in a fake volume table) as the volume "Card", a directory index and an application folder of
// their own, the message path recorded, and a base-name record the test sets.

#include "platform/files/DirectoryIds.h"
#include "platform/files/FolderListing.h"
#include "platform/framework/KeyEvents.h"
#include "support/FakeVolumeSource.h"
#include "support/TempDir.h"
#include "utilities/naming/ImageFileNames.h"
#include "utilities/naming/NamingSettings.h"
#include "utilities/operator/ShownMessages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>

// The base-name record the naming rules read while it lives.
class ScopedBaseNameRecord {
public:
    explicit ScopedBaseNameRecord(SInt16 scheme = 0, SInt16 padZeros = 1, SInt16 digitCount = 4) {
        record() = {scheme, padZeros, digitCount};
        fInstallations.Install(gBaseNamePrefSource, [] { return &record(); });
    }
    ScopedBaseNameRecord(const ScopedBaseNameRecord&) = delete;
    ScopedBaseNameRecord& operator=(const ScopedBaseNameRecord&) = delete;

    static tBaseNameStruct& record() {
        static tBaseNameStruct theRecord;
        return theRecord;
    }

private:
    vorn::CInstallations fInstallations;
};

class ImageFolderTest : public testing::Test {
protected:
    void SetUp() override {
        fRoot = std::filesystem::canonical(fTemp.path());
        std::filesystem::create_directories(volumeRoot());
        fSource.fMounts = {mount("Root", "/"), mount("Card", volumeRoot())};
        fInstalled.Install(gVolumeSource, &fSource);
        setDirectoryIndexFile(fRoot / "index");
        vorn::forgetFolderListings();
        forgetFreeNameNumbers();
        flushKeyEvents();
    }
    void TearDown() override {
        flushKeyEvents();
        forgetFreeNameNumbers();
        fInstalled.Restore();
        setDirectoryIndexFile({});
        vorn::forgetFolderListings();
    }

    std::filesystem::path volumeRoot() const { return fRoot / "vol"; }

    // Makes the folder (inside the volume) and gives its specification in the folder form.
    FSSpec folder(const std::filesystem::path& relative) {
        std::filesystem::create_directories(volumeRoot() / relative);
        FSSpec spec;
        EXPECT_EQ(directoryIdForPath(volumeRoot() / relative, &spec.vRefNum, &spec.parID), 0) << relative;
        return spec;
    }
    // The file specification of a name in a folder (the item need not exist).
    FSSpec item(const std::filesystem::path& relativeFolder, const std::string& name) {
        FSSpec spec = folder(relativeFolder);
        spec.name.assign(name);
        return spec;
    }
    void touch(const std::filesystem::path& relative) {
        std::filesystem::create_directories((volumeRoot() / relative).parent_path());
        std::ofstream(volumeRoot() / relative, std::ios::binary) << "x";
    }
    bool exists(const std::filesystem::path& relative) const {
        std::error_code ignored;
        return std::filesystem::exists(std::filesystem::symlink_status(volumeRoot() / relative, ignored));
    }

    ShownMessages fMessages;
    TempDir fTemp;
    std::filesystem::path fRoot;

private:
    static tMountedVolume mount(const std::string& name, const std::filesystem::path& mountPoint) {
        struct stat st;
        tMountedVolume volume;
        volume.name = name;
        volume.mountPoint = mountPoint;
        volume.device = "/dev/fake";
        volume.fsType = "ext4";
        volume.deviceId = stat(mountPoint.c_str(), &st) == 0 ? st.st_dev : 0;
        return volume;
    }

    CFakeVolumeSource fSource;
    vorn::CInstallations fInstalled;
};

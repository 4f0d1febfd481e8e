#pragma once
// Points the Kodak library folder at the libraries the build made (or another folder) for one
// test, and puts the station's setting back afterwards.

#include "capture/kodak/KodakLoader.h"
#include "platform/defaults/UserDefaults.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

class KodakLibraryFixture : public testing::Test {
protected:
    void SetUp() override {
        fSaved = ReadFromMyUserDefaults(kKodakLibraryFolderKey);
        useLibraryFolder(VORN_PLUGIN_DIR);
    }
    void TearDown() override {
        WriteToMyUserDefaults(fSaved.value_or(tDefaultsValue(tDefaultsData{})), kKodakLibraryFolderKey, false);
    }
    static void useLibraryFolder(const std::filesystem::path& folder) {
        const std::string text = folder.string();
        WriteToMyUserDefaults(tDefaultsData(text.begin(), text.end()), kKodakLibraryFolderKey, false);
    }

    TempDir fTemp;

private:
    std::optional<tDefaultsValue> fSaved;
};

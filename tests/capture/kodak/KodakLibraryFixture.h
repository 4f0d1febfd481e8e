#pragma once
// Points the Kodak library folder at the libraries the build made (or another folder) for one
// test, and puts the station's setting back afterwards.

#include "capture/kodak/KodakLoader.h"
#include "platform/defaults/UserDefaults.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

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

    // An image's rendering at a resolution, fetched whole: 16 bits a sample, red green blue per pixel.
    static std::vector<std::uint16_t> renderedSamples(KPDCProcs_struct& procs, KPDCRef image, std::uint32_t resolution,
                                                      int width, int height) {
        std::vector<std::uint16_t> buffer(std::size_t(width) * height * 3);
        KPDCPixelLayout layout{3, 16, 6, width * 6, height, width, {}};
        for (int c = 0; c < 3; ++c)
            layout.plane[c] = buffer.data() + c;
        const KPDCRect all{0, 0, height, width};
        EXPECT_EQ(procs.KPDCGetImageRectangle(image, resolution, &all, &layout, nullptr, nullptr), kKPDCNoErr);
        return buffer;
    }

    TempDir fTemp;

private:
    std::optional<tDefaultsValue> fSaved;
};

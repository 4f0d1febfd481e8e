// JPEG copies for the internet upload folder on a temporary folder tree: one subfolder per
// sitting, JPEG files copied and other images converted, the question when the subfolder holds
// files already, and a missing upload folder told.

#include "sittings/InternetUploadFolder.h"
#include "SittingFixture.h"
#include "UploadFolderSetting.h"

#include "imaging/ImageFileWriting.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class InternetUploadFolderTest : public SittingFixture {
protected:
    void SetUp() override {
        SittingFixture::SetUp();
        fUpload = makeFolder("UPLOAD");
        fUploadSetting.emplace(fUpload);
    }
    void TearDown() override {
        fUploadSetting.reset();
        SittingFixture::TearDown();
    }

    // A sitting folder of a JPEG and a PNG image, loaded into the handler's list.
    std::filesystem::path sitting(const std::string& name) {
        const std::filesystem::path folder = makeFolder("MAIN/" + name);
        makeImage(folder, "IMG_1.jpg");
        makeImage(folder, "IMG_7.png");
        fHandler->ClearFileList();
        loadFolder(folder);
        return folder;
    }
    static bool isJPEG(const std::filesystem::path& path) {
        FSSpec spec = existingSpec(path);
        return CheckIfJPEGFile(&spec);
    }

    std::filesystem::path fUpload;
    std::optional<CUploadFolderSetting> fUploadSetting;
};

TEST_F(InternetUploadFolderTest, EachImageGoesAsJPEGIntoItsSittingsSubfolder) {
    const std::filesystem::path folder = sitting("Smith");
    SaveAllToInternetUploadFolder(*fHandler);
    EXPECT_EQ(entriesOf(fUpload / "Smith").count("IMG_1.jpg"), 1u);
    EXPECT_EQ(readFileText(fUpload / "Smith" / "IMG_1.jpg"), readFileText(folder / "IMG_1.jpg"))
        << "a JPEG is copied as it is";
    ASSERT_TRUE(exists(fUpload / "Smith" / "IMG_7.jpg")) << "another image is converted under its base name";
    EXPECT_TRUE(isJPEG(fUpload / "Smith" / "IMG_7.jpg"));
    EXPECT_TRUE(alertsShown().empty());
}

TEST_F(InternetUploadFolderTest, ALongFolderNameGivesTheCustomFolderName) {
    const std::string longName(32, 'L');
    sitting(longName);
    SaveAllToInternetUploadFolder(*fHandler);
    EXPECT_FALSE(exists(fUpload / longName));
    EXPECT_TRUE(exists(fUpload / getCustomFolderName().toUtf8() / "IMG_7.jpg"));
}

TEST_F(InternetUploadFolderTest, ASubfolderHoldingFilesAsksFirst) {
    struct Case {
        const char* label;
        short answer; // alert 1049
        bool oldKept;
        bool newWritten;
    };
    const Case cases[] = {
        {"replace", 1, false, true},
        {"stop", 2, true, false},
        {"keep the files there", 3, true, true},
    };
    for (const Case& c : cases) {
        sitting("Smith");
        std::filesystem::remove_all(fUpload / "Smith");
        std::filesystem::create_directories(fUpload / "Smith");
        writeFile(fUpload / "Smith" / "IMG_1.jpg", "uploaded before");
        THeadlessAlerts::shared().reset();
        THeadlessAlerts::shared().queueAnswer(kUploadFolderHoldsFilesAlert, c.answer);
        SaveAllToInternetUploadFolder(*fHandler);
        EXPECT_EQ(alertsShown(), std::vector<short>{kUploadFolderHoldsFilesAlert}) << c.label;
        EXPECT_EQ(readFileText(fUpload / "Smith" / "IMG_1.jpg") == "uploaded before", c.oldKept) << c.label;
        EXPECT_EQ(exists(fUpload / "Smith" / "IMG_7.jpg"), c.newWritten) << c.label;
    }
}

TEST_F(InternetUploadFolderTest, AMissingUploadFolderIsTold) {
    sitting("Smith");
    std::filesystem::remove_all(fUpload);
    SaveAllToInternetUploadFolder(*fHandler);
    EXPECT_TRUE(shown("The internet upload folder cannot be found: nothing was saved for upload."));
    EXPECT_FALSE(exists(fUpload));
}

} // namespace

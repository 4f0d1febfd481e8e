// JPEG copies for the internet upload folder on a temporary folder tree: one subfolder per
// sitting, JPEG files copied and every other kind converted, the question when the subfolder
// holds files already, a missing upload folder told and a failed write leaving nothing.

#include "sittings/InternetUploadFolder.h"
#include "SittingFixture.h"
#include "UploadFolderSetting.h"

#include "imaging/ImageFileReading.h"
#include "imaging/ImageFileWriting.h"
#include "platform/codecs/CameraRawTestFiles.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Points the upload folder setting at a temporary UPLOAD folder for the length of each test, so
// the runs below write inside the tree the base fixture made.
class InternetUploadFolderTest : public SittingFixture {
protected:
    void SetUp() override {
        SittingFixture::SetUp();
        fUpload = makeFolder("UPLOAD");
        fUploadSetting.emplace(fUpload);
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: left alone, the setting would last until the
        // fixture object is destroyed, which is after the base has torn down.
        fUploadSetting.reset();
        SittingFixture::TearDown();
    }

    // A sitting folder of a JPEG and a PNG image, loaded into the handler's list.
    std::filesystem::path sitting(const std::string& name) {
        // The last part of this path is what the upload subfolder is named after: MAIN/Smith goes
        // to UPLOAD/Smith.
        const std::filesystem::path folder = makeFolder("MAIN/" + name);
        makeImage(folder, "IMG_1.jpg");
        makeImage(folder, "IMG_7.png");
        // A test may call this more than once; without the clearing, the images of the earlier
        // call would still be listed when the folder is loaded again.
        fHandler->ClearFileList();
        loadFolder(folder);
        return folder;
    }
    static bool isJPEG(const std::filesystem::path& path) {
        // CheckIfJPEGFile wants a pointer, so the spec needs a variable of its own.
        FSSpec spec = existingSpec(path);
        return CheckIfJPEGFile(&spec);
    }

    std::filesystem::path fUpload;
    // Optional because the setting can only be made once the folder exists, and must end before
    // the fixture object does.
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
    // UPLOAD/Smith did not exist before the run, so the question about files already there must
    // not come up.
    EXPECT_TRUE(alertsShown().empty());
}

// Each kind of input reaches the folder as a real JPEG of the image: a JPEG file as it is, every
// other kind decoded and encoded, never the source's bytes under a ".jpg" name.
TEST_F(InternetUploadFolderTest, EachInputKindArrivesAsAJPEGOfTheImage) {
    // How the source file is made, kept apart from its name so that one row can put PNG data under
    // a ".jpg" name.
    enum class tMake { jpeg, png, tiff, raw, pngNamedJPEG };
    struct Case {
        const char* label;
        const char* name;
        tMake make;
        const char* uploaded;
        bool copiedAsIs;
    };
    // The base names all differ because the extension is replaced: a B.png and a B.tif in one
    // sitting would both want B.jpg.
    const Case cases[] = {
        {"JPEG", "A.jpg", tMake::jpeg, "A.jpg", true},
        {"PNG", "B.png", tMake::png, "B.jpg", false},
        {"TIFF", "C.tif", tMake::tiff, "C.jpg", false},
        {"camera raw", "IMG_7.CR2", tMake::raw, "IMG_7.jpg", false},
        {"PNG under a JPEG name", "D.jpg", tMake::pngNamedJPEG, "D.jpg", false},
    };
    const std::filesystem::path folder = makeFolder("MAIN/Kinds");
    for (const Case& c : cases) {
        const std::filesystem::path source = folder / c.name;
        // A Rect runs top, left, bottom, right, so this picture is 24 high and 32 wide, the size
        // expected after upload.
        const Rect bounds{0, 0, 24, 32};
        vorn::tOwnedOffscreen picture(myNewGWorld(&bounds));
        const FSSpec spec = itemSpec(folder, c.name);
        switch (c.make) {
        case tMake::jpeg:
            ASSERT_EQ(writeGWorldToImageFile(picture.get(), &spec, kFileTypeJPEG, 72), noErr);
            break;
        // Both rows write PNG data; only the name tells them apart, so D.jpg is a PNG that its
        // extension misstates.
        case tMake::png:
        case tMake::pngNamedJPEG:
            ASSERT_EQ(writeGWorldToImageFile(picture.get(), &spec, kFileTypePNG, 72), noErr);
            break;
        case tMake::tiff:
            ASSERT_EQ(writeGWorldToImageFile(picture.get(), &spec, kFileTypeTIFF, 72), noErr);
            break;
        case tMake::raw:
            // The camera raw file brings an image of its own, so the picture made above goes
            // unused in this row.
            rawtest::writeCameraRaw(source);
            break;
        }
    }
    fHandler->ClearFileList();
    loadFolder(folder);
    // Checked before the run, so that an image the loader passed over is not mistaken for one the
    // upload lost.
    ASSERT_EQ(fHandler->GetNumberOfFiles(), long(std::size(cases)));
    SaveAllToInternetUploadFolder(*fHandler);
    for (const Case& c : cases) {
        const std::filesystem::path uploaded = fUpload / "Kinds" / c.uploaded;
        ASSERT_TRUE(exists(uploaded)) << c.label;
        EXPECT_TRUE(isJPEG(uploaded)) << c.label;
        // Tested in both directions: a copied file must match its source byte for byte, a
        // converted one must differ. D.jpg needs this most, since its name is the same on both
        // sides.
        EXPECT_EQ(readFileText(uploaded) == readFileText(folder / c.name), c.copiedAsIs) << c.label;
        Point size;
        vorn::tOwnedOffscreen read(getGWorldFromFileSpec(existingSpec(uploaded), 1, size));
        ASSERT_TRUE(read) << c.label;
        // Points hold the vertical value first: 48 high by 64 wide for the camera raw file, 24 by
        // 32 for the others.
        const Point expected = c.make == tMake::raw ? Point{48, 64} : Point{24, 32};
        EXPECT_EQ(size.v, expected.v) << c.label;
        EXPECT_EQ(size.h, expected.h) << c.label;
    }
    EXPECT_TRUE(alertsShown().empty());
}

// A folder name of 32 characters is not used for the subfolder; the images go under the custom
// folder name instead, and no folder of the long name is made.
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
    // With answer 3 the old IMG_1.jpg keeps its text although the sitting has an IMG_1.jpg too,
    // while IMG_7.jpg, which was not there, is added. Answer 1 replaces the old file, and answer 2
    // writes nothing.
    const Case cases[] = {
        {"replace", 1, false, true},
        {"stop", 2, true, false},
        {"keep the files there", 3, true, true},
    };
    for (const Case& c : cases) {
        sitting("Smith");
        // Clears what the previous row left, so that each row starts with one old file and no
        // IMG_7.jpg.
        std::filesystem::remove_all(fUpload / "Smith");
        std::filesystem::create_directories(fUpload / "Smith");
        writeFile(fUpload / "Smith" / "IMG_1.jpg", "uploaded before");
        // Resetting comes before queueing, so that the alerts compared below belong to this row
        // alone and its answer is still waiting when the run asks.
        THeadlessAlerts::shared().reset();
        THeadlessAlerts::shared().queueAnswer(kUploadFolderHoldsFilesAlert, c.answer);
        SaveAllToInternetUploadFolder(*fHandler);
        // Exactly one alert for a sitting of two images: the question is put once for the
        // subfolder, not once per image.
        EXPECT_EQ(alertsShown(), std::vector<short>{kUploadFolderHoldsFilesAlert}) << c.label;
        EXPECT_EQ(readFileText(fUpload / "Smith" / "IMG_1.jpg") == "uploaded before", c.oldKept) << c.label;
        EXPECT_EQ(exists(fUpload / "Smith" / "IMG_7.jpg"), c.newWritten) << c.label;
    }
}

TEST_F(InternetUploadFolderTest, AMissingUploadFolderIsToldAndEndsTheRun) {
    sitting("Smith");
    // Removed only after the setting was made, so the setting names a folder that is gone.
    std::filesystem::remove_all(fUpload);
    SaveAllToInternetUploadFolder(*fHandler);
    EXPECT_TRUE(shown("The internet upload folder cannot be found: nothing was saved for upload."));
    // The run must not create the missing folder again.
    EXPECT_FALSE(exists(fUpload));
    // The whole run has told its message already, so the single save is measured by the one
    // message it adds.
    const size_t toldBefore = fMessages.texts().size();
    EXPECT_FALSE(SaveFileToInternetUploadFolder(*fHandler, 1)) << "one image alone is told too";
    ASSERT_EQ(fMessages.texts().size(), toldBefore + 1);
    EXPECT_EQ(fMessages.texts().back(), "The internet upload folder cannot be found: nothing was saved for upload.");
}

// A conversion that cannot be written leaves nothing under the upload name and the source as it
// was; the next image still goes.
TEST_F(InternetUploadFolderTest, AFailedWriteLeavesNothingBehind) {
    const std::filesystem::path folder = sitting("Smith");
    const std::string before = readFileText(folder / "IMG_7.png");
    // A folder under the upload name blocks the converted file, and the folder inside it keeps it
    // from being empty, so a plain remove cannot clear the way.
    std::filesystem::create_directories(fUpload / "Smith" / "IMG_7.jpg" / "in the way");
    SaveAllToInternetUploadFolder(*fHandler);
    EXPECT_TRUE(std::filesystem::is_directory(fUpload / "Smith" / "IMG_7.jpg"));
    EXPECT_TRUE(shown("\"IMG_7.png\" could not be saved to the internet upload folder."));
    EXPECT_EQ(readFileText(folder / "IMG_7.png"), before);
    EXPECT_TRUE(exists(fUpload / "Smith" / "IMG_1.jpg"));
    // Catches a partly written file under any other name. Names starting with "._" are allowed
    // because they are the side files that carry an image's resources.
    for (const auto& entry : std::filesystem::directory_iterator(fUpload / "Smith")) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name.starts_with("._") || name == "IMG_1.jpg" || name == "IMG_7.jpg") << "left behind: " << name;
    }
}

} // namespace

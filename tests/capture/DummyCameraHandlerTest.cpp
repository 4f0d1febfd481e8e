#include "HotFolderFixture.h"

#include "capture/BarcodeApplication.h"
#include "capture/CaptureCounts.h"
#include "imaging/OwnedOffscreen.h"
#include "platform/files/FolderListing.h"
#include "sittings/ChangeCodes.h"
#include "utilities/files/Volumes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace fs = std::filesystem;

namespace {

class HotFolderPolling : public HotFolderFixture {};

TEST_F(HotFolderPolling, ADroppedJpegIsCopiedUnderItsCaptureNameAndAnnounced) {
    makeImage(fHot, "IMG_0001.jpg");
    const long before = capturesCounted();
    pollSettled();

    ASSERT_EQ(fHandler->GetNumberOfFiles(), 1);
    const tSeenFile* seen = fHandler->GetSeenFileList().At(1);
    ASSERT_NE(seen, nullptr);
    ASSERT_EQ(seen->state, tSeenFileState::copied);
    const std::string copyName = seen->copy.name.toUtf8();
    EXPECT_EQ(sittingFiles(), std::vector<std::string>{copyName});
    EXPECT_EQ(listedNames(), std::vector<std::string>{copyName});
    EXPECT_TRUE(exists(fHot / "IMG_0001.jpg")) << "the hot folder keeps the original";
    ASSERT_GE(fCodes.fCodes.size(), 3u);
    EXPECT_EQ(std::vector<long>(fCodes.fCodes.end() - 3, fCodes.fCodes.end()),
              (std::vector<long>{cAcquiringImage, cImageAdded, cNewFileSaved}));
    EXPECT_EQ(capturesCounted(), before + 1);

    fCodes.fCodes.clear();
    pollSettled();
    EXPECT_EQ(fHandler->GetNumberOfFiles(), 1) << "a seen file is never taken twice";
    EXPECT_EQ(sittingFiles().size(), 1u);
    EXPECT_TRUE(fCodes.fCodes.empty());
}

// The program ended during a sitting and started again on it the same day: its new handler
// remembers nothing, and the sitting start's import finds the hot folder as it was left.
TEST_F(HotFolderPolling, ASittingStartedAgainTakesOnlyTheCapturesNotYetInIt) {
    makeImage(fHot, "IMG_0001.jpg");
    makeImage(fHot, "IMG_0002.jpg");
    pollSettled();
    ASSERT_EQ(sittingFiles().size(), 2u);
    // Same bytes as the others, but a capture of its own: one copy stands for one capture.
    makeImage(fHot, "IMG_0003.jpg");

    auto restarted = std::make_unique<TDummyCameraHandler>();
    setCurrentInputHandler(restarted.get());
    gSittingStartHooks.install(restarted.get());
    restarted->SetStartSittingFSSpec(folderSpec(fSitting));
    restarted->SetHotFolderFSSpec(folderSpec(fHot));
    fHandler = std::move(restarted);
    fElapsed += std::chrono::seconds(5);
    vorn::forgetFolderListings();

    EXPECT_EQ(fHandler->ProcessFunction7(), 0);
    EXPECT_EQ(sittingFiles().size(), 3u) << "the two earlier captures were not copied again";
    EXPECT_EQ(fHandler->GetNumberOfFiles(), 1);
    EXPECT_EQ(fHandler->GetSeenFileList().GetSize(), 3) << "all three are taken: none is looked at again";
    pollSettled();
    EXPECT_EQ(sittingFiles().size(), 3u);
}

TEST_F(HotFolderPolling, AFileGrowingBetweenPollsIsTakenOnlyOnceItSettles) {
    const fs::path image = makeImage(fHot, "IMG_0002.jpg");
    const std::string whole = readFileText(image);
    writeFile(image, whole.substr(0, whole.size() / 2));

    pollAfter(0);
    EXPECT_EQ(fHandler->GetNumberOfFiles(), 0);
    writeFile(image, whole);
    pollAfter(1000);
    EXPECT_EQ(fHandler->GetNumberOfFiles(), 0) << "it grew since the last poll";
    EXPECT_TRUE(sittingFiles().empty());
    EXPECT_NE(std::find(fCodes.fCodes.begin(), fCodes.fCodes.end(), cCameraStillWriting), fCodes.fCodes.end());

    pollAfter(3000);
    EXPECT_EQ(fHandler->GetNumberOfFiles(), 1);
    EXPECT_EQ(readFileText(fSitting / sittingFiles().front()), whole);
}

// The camera window's picture: the newest settled file, through a copy in the temporary folder;
// nothing goes into the sitting, and a file once seen is not offered again.
TEST_F(HotFolderPolling, TheCameraWindowGetsTheNewestFileThroughTheTemporaryFileWithoutTakingIt) {
    const fs::path temporary = makeFolder("Temporary");
    fHandler->SetTempFileSpec(folderSpec(temporary));
    makeImage(fHot, "IMG_0009.jpg");
    EXPECT_EQ(vorn::tOwnedOffscreen(fHandler->GetImageFromCamera(false, true)), nullptr) << "not settled yet";

    fElapsed += std::chrono::milliseconds(5000);
    vorn::forgetFolderListings();
    vorn::tOwnedOffscreen full(fHandler->GetImageFromCamera(false, true));
    ASSERT_NE(full, nullptr);
    EXPECT_TRUE(exists(temporary / "IMG_0009.jpg"));
    EXPECT_TRUE(exists(fHot / "IMG_0009.jpg"));
    EXPECT_TRUE(sittingFiles().empty());
    EXPECT_EQ(fHandler->GetNumberOfFiles(), 0);

    // The temporary file serves the next call and goes when asked.
    vorn::tOwnedOffscreen preview(fHandler->GetImageFromCamera(true, false));
    EXPECT_NE(preview, nullptr);
    EXPECT_FALSE(exists(temporary / "IMG_0009.jpg"));
    vorn::forgetFolderListings();
    EXPECT_EQ(vorn::tOwnedOffscreen(fHandler->GetImageFromCamera(true, false)), nullptr) << "seen already";
}

TEST_F(HotFolderPolling, AHalfWrittenJpegThatStopsGrowingIsReportedAndNeverTaken) {
    const fs::path image = makeImage(fHot, "IMG_0003.jpg");
    const std::string whole = readFileText(image);
    writeFile(image, whole.substr(0, whole.size() - 40));

    pollSettled();
    pollSettled();
    pollSettled();
    EXPECT_EQ(fHandler->GetNumberOfFiles(), 0);
    EXPECT_TRUE(sittingFiles().empty());
    EXPECT_EQ(fMessages.texts().size(), 1u) << "reported once";

    writeFile(image, whole);
    pollAfter(100);
    pollSettled();
    EXPECT_EQ(fHandler->GetNumberOfFiles(), 1) << "taken once it is whole";
}

TEST_F(HotFolderPolling, DesktopStoreIsRemovedOtherHiddenFilesAndTempFilesAreLeft) {
    writeFile(fHot / ".DS_Store", "finder");
    writeFile(fHot / ".hidden.jpg", "x");
    makeImage(fHot, "TMP0004.jpg");
    makeImage(fHot, "TEMPLE_01.jpg");
    pollSettled();

    EXPECT_FALSE(exists(fHot / ".DS_Store"));
    EXPECT_TRUE(exists(fHot / ".hidden.jpg"));
    EXPECT_TRUE(exists(fHot / "TMP0004.jpg"));
    EXPECT_EQ(fHandler->GetNumberOfFiles(), 1) << "only TEMPLE_01 is an image to take";
    EXPECT_EQ(fHandler->GetSeenFileList().GetFilePosition(itemSpec(fHot, "TMP0004.jpg")), -1)
        << "a temporary file is looked at again once renamed or finished";
}

TEST_F(HotFolderPolling, OneFilePerPollInBarcodePrintModes) {
    getMyBarcodeAppPrefs()->autoPrintCanvas = 1;
    makeImage(fHot, "IMG_0005.jpg");
    makeImage(fHot, "IMG_0006.jpg");
    pollSettled();
    EXPECT_EQ(fHandler->GetNumberOfFiles(), 1);
    pollSettled();
    EXPECT_EQ(fHandler->GetNumberOfFiles(), 2);
}

struct DuplicateCase {
    const char* label;
    SInt16 rule;
    size_t sittingFiles;
    bool replaced;
};

class HotFolderDuplicates : public HotFolderFixture, public testing::WithParamInterface<DuplicateCase> {};

TEST_P(HotFolderDuplicates, TheBaseNameRuleDecidesAboutATakenName) {
    tBaseNameStruct& naming = *getBaseNamePrefPtr();
    naming.scheme = kBaseNameSchemeOriginalName;
    naming.existingNameRule = GetParam().rule;
    writeFile(fSitting / "IMG_0007.jpg", "older image");
    makeImage(fHot, "IMG_0007.jpg");
    pollSettled();

    EXPECT_EQ(sittingFiles().size(), GetParam().sittingFiles);
    EXPECT_EQ(readFileText(fSitting / "IMG_0007.jpg") != "older image", GetParam().replaced);
    pollSettled();
    EXPECT_EQ(sittingFiles().size(), GetParam().sittingFiles) << "never retried";
}

INSTANTIATE_TEST_SUITE_P(Rules, HotFolderDuplicates,
                         testing::Values(DuplicateCase{"unique_name", 0, 2, false},
                                         DuplicateCase{"replace", 1, 1, true}, DuplicateCase{"skip", 2, 1, false}),
                         [](const auto& info) { return std::string(info.param.label); });

class HotFolderCleanUpTest : public HotFolderFixture {
protected:
    void takeImages(int count) {
        for (int n = 1; n <= count; ++n)
            makeImage(fHot, "IMG_" + std::to_string(1000 + n) + ".jpg");
        pollSettled();
        ASSERT_EQ(fHandler->GetSeenFileList().GetSize(), count);
    }
    size_t hotFiles() const {
        size_t count = 0;
        for (const std::string& name : entriesOf(fHot))
            count += name.starts_with(".") ? 0 : 1;
        return count;
    }
};

TEST_F(HotFolderCleanUpTest, TrimmingDeletesOnlyVerifiedCopiesBeyondTheNewestTen) {
    getMyInputPrefs()->trimPendingHotFolderFiles = 1;
    takeImages(32);
    const std::string tampered = fHandler->GetSeenFileList().At(1)->copy.name.toUtf8();
    writeFile(fSitting / tampered, "not the same bytes");
    pollSettled();

    EXPECT_EQ(hotFiles(), 11u) << "ten newest plus the one whose copy differs";
    EXPECT_TRUE(exists(fHot / "IMG_1001.jpg"));
    EXPECT_TRUE(exists(fHot / "IMG_1032.jpg"));
    EXPECT_FALSE(exists(fHot / "IMG_1002.jpg"));
    EXPECT_EQ(sittingFiles().size(), 32u);
}

TEST_F(HotFolderCleanUpTest, ListedFilesAreTheSittingsImagesAndAreNeverDeleted) {
    getMyStartSittingPrefs()->copyImages.copyToSittingFolder = 0;
    getMyInputPrefs()->trimPendingHotFolderFiles = 1;
    getMyInputPrefs()->clearHotFolderOnReturn = 1;
    takeImages(32);
    pollSettled();
    fHandler->ProcessFunction11();
    EXPECT_EQ(hotFiles(), 32u);
}

TEST_F(HotFolderCleanUpTest, EraseAtEndKeepsEverythingWhenTheOperatorSaysKeep) {
    takeImages(3);
    THeadlessAlerts::shared().queueAnswer(kKeepHotFolderCameraAlert, 1);
    fHandler->ProcessFunction11();
    EXPECT_EQ(hotFiles(), 3u);
    EXPECT_TRUE(fHandler->GetSeenFileList().IsEmpty());
}

TEST_F(HotFolderCleanUpTest, EraseAtEndChecksEveryEntrysCopy) {
    takeImages(3);
    fs::remove(fSitting / fHandler->GetSeenFileList().At(3)->copy.name.toUtf8());
    THeadlessAlerts::shared().queueAnswer(kKeepHotFolderCameraAlert, 2);
    fHandler->ProcessFunction11();
    EXPECT_EQ(hotFiles(), 1u);
    EXPECT_TRUE(exists(fHot / "IMG_1003.jpg")) << "its copy is gone: it stays";
    EXPECT_EQ(fMessages.texts().back(),
              "1 file(s) were kept in the hot folder: no copy of them was found in the sitting folder.");
    EXPECT_TRUE(fHandler->GetSeenFileList().IsEmpty());
}

TEST_F(HotFolderCleanUpTest, AnUnreadableCardFolderDeletesNothing) {
    getMyInputPrefs()->usePCCard = 1;
    takeImages(2);
    FSSpec unreadable = folderSpec(fHot);
    unreadable.parID = kUnknownFolderID;
    fHandler->SetHotFolderFSSpec(unreadable);
    fCodes.fCodes.clear();
    pollSettled();

    EXPECT_EQ(fCodes.fCodes, std::vector<long>{cCardUnmounted});
    EXPECT_TRUE(fHandler->GetSeenFileList().IsEmpty());
    EXPECT_EQ(hotFiles(), 2u);
}

class BarcodeModeStart : public HotFolderFixture {
protected:
    void SetUp() override {
        HotFolderFixture::SetUp();
        fApp = makeFolder("app");
        const FSSpec app = folderSpec(fApp);
        fSavedAppVRefNum = std::exchange(appvRefNum, app.vRefNum);
        fSavedAppDirID = std::exchange(appDirID, app.parID);
        getMyInputPrefs()->sourceKind = kFileSourceKind;
        getMyStartSittingPrefs()->sittingFolderMode = 5;
    }
    void TearDown() override {
        appvRefNum = fSavedAppVRefNum;
        appDirID = fSavedAppDirID;
        HotFolderFixture::TearDown();
    }
    fs::path fApp;
    SInt16 fSavedAppVRefNum = 0;
    SInt32 fSavedAppDirID = 0;
};

TEST_F(BarcodeModeStart, KeepsTheTemporaryFolderWhileItsLastCopyWasIncomplete) {
    makeFolder("app/VORN TEMP FOLDER");
    writeFile(fApp / "VORN TEMP FOLDER" / "IMG_0001.JPG", "only copy");
    EXPECT_EQ(fHandler->ProcessFunction1(), -1);
    EXPECT_TRUE(exists(fApp / "VORN TEMP FOLDER" / "IMG_0001.JPG"));
    EXPECT_EQ(fMessages.texts().size(), 1u);
}

TEST_F(BarcodeModeStart, WithoutTheBarcodeApplicationTheStartIsDeclined) {
    EXPECT_EQ(fHandler->ProcessFunction1(), -1);
    EXPECT_TRUE(exists(fApp / "VORN TEMP FOLDER"));
    makeImage(fHot, "IMG_0001.jpg");
    pollSettled();
    EXPECT_EQ(fHandler->GetNumberOfFiles(), 0) << "barcode mode does not poll";
}

} // namespace

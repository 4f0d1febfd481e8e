#include "HotFolderFixture.h"

#include "capture/BarcodeApplication.h"
#include "capture/CaptureCounts.h"
#include "imaging/OwnedOffscreen.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/FolderListing.h"
#include "platform/toolbox/Installed.h"
#include "platform/toolbox/ResultCodes.h"
#include "sittings/BarcodeMatchCopy.h"
#include "sittings/ChangeCodes.h"
#include "sittings/InputHandlerShell.h"
#include "support/FolderRemovedOnCapture.h"
#include "utilities/files/Volumes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

class HotFolderPolling : public HotFolderFixture {
protected:
    std::string status() const {
        Str255 text;
        fHandler->GetIconAndStatusText(text);
        return std::string(text.text());
    }
    bool saysMissing() const { return status().find("HOT FOLDER IS MISSING!") != std::string::npos; }
    // The alerts shown so far that say the text.
    static std::vector<std::string> alertsSaying(const std::string& text) {
        std::vector<std::string> said;
        for (const tShownAlert& alert : THeadlessAlerts::shared().shown())
            if (alert.message.find(text) != std::string::npos)
                said.push_back(alert.message);
        return said;
    }
};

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

// The camera's hot folder removed while the sitting runs: the operator is told once, the status
// says it is missing for as long as it is, and the folder made again where it was is polled again.
// A hot folder set since (the next sitting's, chosen elsewhere) is polled, the missing one forgotten.
TEST_F(HotFolderPolling, AHotFolderRemovedIsWaitedForWhereItWasUntilAnotherIsSet) {
    const auto told = [] { return alertsSaying("Hot Folder no longer exists").size(); };
    const std::string path = fHot.string();

    std::filesystem::remove_all(fHot);
    pollSettled();
    pollSettled();
    EXPECT_EQ(told(), 1u);
    EXPECT_TRUE(saysMissing()) << status();
    EXPECT_NE(status().find(path), std::string::npos) << status();

    makeFolder("Hot");
    makeImage(fHot, "IMG_0001.jpg");
    pollSettled();
    pollSettled();
    EXPECT_EQ(fHandler->GetNumberOfFiles(), 1) << "the capture in the folder made again was taken";
    EXPECT_FALSE(saysMissing()) << status();

    std::filesystem::remove_all(fHot);
    pollSettled();
    EXPECT_EQ(told(), 2u) << "told again when it goes again";
    const std::filesystem::path other = makeFolder("Other Hot");
    fHandler->SetHotFolderFSSpec(folderSpec(other));
    EXPECT_FALSE(saysMissing()) << status();
    makeImage(other, "IMG_0002.jpg");
    makeFolder("Hot");
    pollSettled();
    pollSettled();
    EXPECT_EQ(fHandler->GetNumberOfFiles(), 2) << "the capture in the hot folder set since was taken";
    EXPECT_EQ(fHandler->GetHotFolderFSSpec().parID, folderSpec(other).parID) << "the missing one is forgotten";
}

// The folder gone between the poll's look at its date and its listing (the poll looks again
// for what landed while it took a capture): it is missing as when its date cannot be read, and
// the folder made again is taken up, not given up for the rest of the sitting.
TEST_F(HotFolderPolling, AHotFolderRemovedWhileACaptureIsTakenIsWaitedForAndTakenUpAgain) {
    vorn::test::CFolderRemovedOnCapture cameraSoftware(fHot);
    fHandler->GetFileList()->AddDependent(&cameraSoftware);
    makeImage(fHot, "IMG_0001.jpg");
    pollSettled();
    fHandler->GetFileList()->RemoveDependent(&cameraSoftware);
    ASSERT_TRUE(cameraSoftware.Done()) << "the folder went during the poll";
    EXPECT_EQ(fHandler->GetNumberOfFiles(), 1) << "the capture taken before it went stays";
    EXPECT_TRUE(saysMissing()) << status();
    EXPECT_EQ(alertsSaying("Hot Folder no longer exists").size(), 1u);
    EXPECT_EQ(alertsSaying("(-"), std::vector<std::string>{}) << "said in words alone";

    makeFolder("Hot");
    makeImage(fHot, "IMG_0002.jpg");
    pollSettled();
    pollSettled();
    EXPECT_EQ(fHandler->GetNumberOfFiles(), 2) << "the capture in the folder made again was taken";
    EXPECT_FALSE(saysMissing()) << status();
    EXPECT_EQ(alertsSaying("Hot Folder no longer exists").size(), 1u);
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

// A burst: the next frames land while the station is still taking the first one (it takes a
// while to read and announce a large capture). The same poll takes them; none waits for a
// later capture to change the folder again.
class CLandsWhileTaken : public MDependent_AC {
public:
    explicit CLandsWhileTaken(std::function<void()> land) : fLand(std::move(land)) {}
    void DoUpdate(long change, MDependable_AC*, void*) override {
        if (change == cImageAdded && fLand)
            std::exchange(fLand, nullptr)();
    }
    std::function<void()> fLand;
};

TEST_F(HotFolderPolling, CapturesThatLandWhileOneIsTakenAreTakenWithoutAnotherCapture) {
    makeImage(fHot, "IMG_0001.jpg");
    fElapsed += std::chrono::seconds(5);
    CLandsWhileTaken burst([this] {
        // Past the file system's timestamp tick, as a camera's next frame would be.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        makeImage(fHot, "IMG_0002.jpg");
        makeImage(fHot, "IMG_0003.jpg");
        fElapsed += std::chrono::milliseconds(1500); // the time the first capture takes
    });
    fHandler->GetFileList()->AddDependent(&burst);
    vorn::forgetFolderListings();
    fHandler->Check4NewFiles();
    fHandler->GetFileList()->RemoveDependent(&burst);

    EXPECT_EQ(fHandler->GetNumberOfFiles(), 3) << "one poll took the whole burst";
    EXPECT_EQ(sittingFiles().size(), 3u);
}

// The program begins to quit while a capture is being taken (an alert of it up lets the quit's
// first step run): the scan takes nothing more, and what it had still to take, or what lands
// then, stays in the hot folder for the next start.
class CQuittingShell : public TQuietInputHandlerShell {
public:
    bool TakesCaptures() override { return fTakes; }
    bool fTakes = true;
};

TEST_F(HotFolderPolling, AQuitBegunWhileACaptureIsTakenTakesNothingMore) {
    for (const char* name : {"IMG_0001.jpg", "IMG_0002.jpg", "IMG_0003.jpg"})
        makeImage(fHot, name);
    fElapsed += std::chrono::seconds(5);
    CQuittingShell shell;
    vorn::CInstallations installed;
    installed.Install(gInputHandlerShell, static_cast<MInputHandlerShell*>(&shell));
    CLandsWhileTaken quit([&] {
        shell.fTakes = false;
        makeImage(fHot, "IMG_0004.jpg");
    });
    fHandler->GetFileList()->AddDependent(&quit);
    vorn::forgetFolderListings();
    fHandler->Check4NewFiles();
    pollSettled();
    fHandler->GetFileList()->RemoveDependent(&quit);

    EXPECT_EQ(fHandler->GetNumberOfFiles(), 1) << "only the capture being taken when the quit began";
    EXPECT_EQ(sittingFiles().size(), 1u);
    for (const char* name : {"IMG_0001.jpg", "IMG_0002.jpg", "IMG_0003.jpg", "IMG_0004.jpg"})
        EXPECT_TRUE(exists(fHot / name)) << name << " stays in the hot folder";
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

// Camera tools write a capture under a hidden name and then rename it: the poll meets the hidden
// name first, and the end asks about the capture by the name it ends with.
TEST_F(HotFolderCleanUpTest, EraseAtEndAsksAboutACaptureRenamedFromAHiddenName) {
    const fs::path hidden = makeImage(fHot, ".IMG_1001.jpg.part");
    pollSettled();
    fs::rename(hidden, fHot / "IMG_1001.jpg");
    pollSettled();
    ASSERT_EQ(fHandler->GetSeenFileList().GetSize(), 2) << "the hidden name, then the capture";
    THeadlessAlerts::shared().queueAnswer(kKeepHotFolderCameraAlert, 2);
    fHandler->ProcessFunction11();
    EXPECT_EQ(hotFiles(), 0u);
    EXPECT_EQ(sittingFiles().size(), 1u);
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

// The end of the sitting counts an original as kept only while it still lies in the hot folder:
// one that went (with its folder, removed and made again, or taken away by hand) is kept by no
// one, while one whose copy is missing still is.
enum class tOriginalLoss { folderMadeAgain, takenAway };

struct tKeptAtEndCase {
    const char* name;
    tOriginalLoss loss;
    bool lastCopyMissing; // the sitting lost the copy of the capture taken last
    const char* said;     // the end's message; empty: none
};

class HotFolderKeptAtEnd : public HotFolderCleanUpTest, public testing::WithParamInterface<tKeptAtEndCase> {};

TEST_P(HotFolderKeptAtEnd, CountsOnlyOriginalsStillInTheHotFolder) {
    const tKeptAtEndCase& c = GetParam();
    takeImages(2);
    if (c.loss == tOriginalLoss::folderMadeAgain) {
        fs::remove_all(fHot);
        pollSettled();
        makeFolder("Hot");
    } else {
        fs::remove(fHot / "IMG_1001.jpg");
    }
    makeImage(fHot, "IMG_2001.jpg");
    pollSettled();
    pollSettled();
    const TFileList& seen = fHandler->GetSeenFileList();
    ASSERT_EQ(seen.At(seen.GetSize())->state, tSeenFileState::copied) << "the capture after the loss was taken";
    if (c.lastCopyMissing)
        fs::remove(fSitting / seen.At(seen.GetSize())->copy.name.toUtf8());
    THeadlessAlerts::shared().reset();
    THeadlessAlerts::shared().queueAnswer(kKeepHotFolderCameraAlert, 2);
    fHandler->ProcessFunction11();

    std::vector<std::string> said; // the messages, not the question
    for (const tShownAlert& alert : THeadlessAlerts::shared().shown())
        if (alert.alertID != kKeepHotFolderCameraAlert)
            said.push_back(alert.paramTexts[0]);
    EXPECT_EQ(said, *c.said ? std::vector<std::string>{c.said} : std::vector<std::string>{});
    EXPECT_EQ(exists(fHot / "IMG_2001.jpg"), c.lastCopyMissing) << "the capture stays only without its copy";
    EXPECT_TRUE(fHandler->GetSeenFileList().IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Losses, HotFolderKeptAtEnd,
    testing::Values(
        tKeptAtEndCase{"FolderMadeAgain", tOriginalLoss::folderMadeAgain, false, ""},
        tKeptAtEndCase{"OriginalTakenAway", tOriginalLoss::takenAway, false, ""},
        tKeptAtEndCase{"FolderMadeAgainAndACopyMissing", tOriginalLoss::folderMadeAgain, true,
                       "1 file(s) were kept in the hot folder: no copy of them was found in the sitting folder."},
        tKeptAtEndCase{"OriginalTakenAwayAndACopyMissing", tOriginalLoss::takenAway, true,
                       "1 file(s) were kept in the hot folder: no copy of them was found in the sitting folder."}),
    [](const testing::TestParamInfo<tKeptAtEndCase>& info) { return std::string(info.param.name); });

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

// The barcode program as the start sees it: never running, its start window answered Start, the
// folder it is handed counted when it is launched, and its wait ended by `fEnd` (an abort by
// default, so that the start stops right after the launch).
class CBarcodeProgramRecord final : public MBarcodeApplication {
public:
    bool IsRunning() override { return false; }
    OSErr OpenFolder(const FSSpec& folder) override {
        std::filesystem::path path;
        EXPECT_EQ(pathForFolder(folder.vRefNum, folder.parID, &path), noErr);
        fHandedOver.clear();
        for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(path))
            if (!entry.path().filename().string().starts_with("."))
                fHandedOver.push_back(entry.path().filename().string());
        ++fLaunches;
        return fLaunchResult;
    }
    bool ConfirmStart() override { return true; }
    void WaitUntilDone() override {
        if (fWhileSorting)
            fWhileSorting();
        gAbortOperation = true;
    }

    std::vector<std::string> fHandedOver;
    int fLaunches = 0;
    OSErr fLaunchResult = noErr;
    std::function<void()> fWhileSorting;
};

// A barcode sitting's copy into the temporary folder, which is the sitting folder of the barcode
// mode, from the card's folder "Hot".
class BarcodeSittingCopy : public BarcodeModeStart {
protected:
    void SetUp() override {
        BarcodeModeStart::SetUp();
        fTemporary = fApp / "VORN TEMP FOLDER";
        fs::create_directories(fTemporary);
        fHandler->SetStartSittingFSSpec(folderSpec(fTemporary));
        fInstallations.Install(gBarcodeApplication, static_cast<MBarcodeApplication*>(&fProgram));
        fSavedAbort = gAbortOperation;
    }
    void TearDown() override {
        gAbortOperation = fSavedAbort;
        fInstallations.Restore();
        BarcodeModeStart::TearDown();
    }
    // The names the operator sees in the folder (no hidden side files).
    static std::vector<std::string> shownFiles(const fs::path& folder) {
        std::vector<std::string> names;
        for (const std::string& name : entriesOf(folder))
            if (!name.starts_with("."))
                names.push_back(name);
        return names;
    }
    std::vector<std::string> temporaryFiles() const { return shownFiles(fTemporary); }
    void putThreeImagesOnTheCard() {
        for (const char* name : {"IMG_0001.jpg", "IMG_0002.jpg", "IMG_0003.jpg"})
            makeImage(fHot, name);
    }

    fs::path fTemporary;
    CBarcodeProgramRecord fProgram;
    vorn::CInstallations fInstallations;
    bool fSavedAbort = false;
};

// The program is handed the folder once and nothing polls afterwards: what is not copied before
// the launch is never sorted.
TEST_F(BarcodeSittingCopy, EveryImageOfTheCardIsCopiedBeforeTheBarcodeProgramIsLaunched) {
    struct tCase {
        const char* name;
        SInt16 autoPrintCanvas;
        SInt16 autoPrintPackage;
        bool stillBeingWritten;
    };
    const tCase cases[] = {
        {"canvases printed as they arrive", 1, 0, false},
        {"packages printed as they arrive", 0, 1, false},
        {"images still being written when the sitting starts", 0, 0, true},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const fs::path& folder : {fHot, fTemporary})
            for (const fs::directory_entry& image : fs::directory_iterator(folder))
                fs::remove(image.path());
        fHandler->ClearDummyFileList();
        fHandler->GetSettler().ForgetAll();
        fProgram.fHandedOver.clear();
        getMyBarcodeAppPrefs()->autoPrintCanvas = c.autoPrintCanvas;
        getMyBarcodeAppPrefs()->autoPrintPackage = c.autoPrintPackage;
        putThreeImagesOnTheCard();
        if (c.stillBeingWritten) {
            // The clock stands at the images' writing and moves on only while the start waits.
            fElapsed = std::chrono::milliseconds(0);
            gCaptureClock.install([this] { return fEpoch + (fElapsed += std::chrono::milliseconds(500)); });
        } else
            fElapsed += std::chrono::seconds(5);
        vorn::forgetFolderListings();

        EXPECT_EQ(fHandler->ProcessFunction7(), -1) << "the program's abort ends the start";
        gCaptureClock.install([this] { return fEpoch + fElapsed; });
        EXPECT_EQ(fProgram.fHandedOver.size(), 3u);
    }
    EXPECT_EQ(fProgram.fLaunches, 3);
}

// An ended barcode sitting takes its copies back out of the temporary folder (the card keeps the
// images), so the next start is not refused; the barcode program's match list goes too.
TEST_F(BarcodeSittingCopy, AnEndedSittingLeavesTheTemporaryFolderEmptyAndTheCardAsItWas) {
    struct tCase {
        const char* name;
        OSErr launch;
    };
    const tCase cases[] = {{"the barcode program stopped", noErr}, {"the barcode program missing", fnfErr}};
    putThreeImagesOnTheCard();
    fProgram.fWhileSorting = [this] { writeFile(fTemporary / kBarcodeMatchListName, "IMG_0001.jpg,7,12,345\n"); };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        fHandler->ClearDummyFileList();
        fProgram.fLaunchResult = c.launch;
        fElapsed += std::chrono::seconds(5);
        vorn::forgetFolderListings();
        ASSERT_EQ(fHandler->ProcessFunction1(), 0) << "the temporary folder was left empty";
        EXPECT_EQ(fHandler->ProcessFunction7(), -1);
        EXPECT_EQ(fProgram.fHandedOver.size(), 3u);
        EXPECT_TRUE(temporaryFiles().empty());
        EXPECT_EQ(shownFiles(fHot).size(), 3u) << "the card keeps its images";
    }
    ASSERT_EQ(fHandler->ProcessFunction1(), 0);
}

// A copy whose original left the card meanwhile may be the only one left: it stays, and the next
// start says so rather than deleting it.
TEST_F(BarcodeSittingCopy, ACopyWhoseOriginalLeftTheCardStaysAndTheNextStartIsRefused) {
    putThreeImagesOnTheCard();
    fProgram.fWhileSorting = [this] { fs::remove(fHot / "IMG_0002.jpg"); };
    fElapsed += std::chrono::seconds(5);
    EXPECT_EQ(fHandler->ProcessFunction7(), -1);
    ASSERT_EQ(temporaryFiles().size(), 1u);
    const size_t before = fMessages.texts().size();
    EXPECT_EQ(fHandler->ProcessFunction1(), -1);
    EXPECT_EQ(temporaryFiles().size(), 1u);
    ASSERT_EQ(fMessages.texts().size(), before + 1);
    EXPECT_NE(fMessages.texts().back().find("still holds images"), std::string::npos);
}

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

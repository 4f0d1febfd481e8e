/*
 * Checks which images are deleted from a camera card once a sitting is done. The fixture sets up
 * fake volumes for system, work disk and card, with some card images copied to the sitting folder
 * and others not. Each test queues the operator's answer to an alert, runs the clean-up, and looks
 * at what is left on the card, what was shown and what the barcode application was told.
 */
#include "sittings/CardCleanUp.h"
#include "SittingFixture.h"
#include "sittings/SittingFolderNames.h"
#include "support/FakeVolumeSource.h"

#include <gtest/gtest.h>

namespace {

// The work disk and the card are volumes of their own beside the system's root.
class CardCleanUpTest : public SittingFixture {
protected:
    void SetUp() override {
        SittingFixture::SetUp();
        const std::filesystem::path work = makeFolder("work");
        const std::filesystem::path cardVolume = makeFolder("card");
        const std::filesystem::path system = makeFolder("system");
        fVolumes.fMounts = {fakeFolderMount("Root", "/"), fakeFolderMount("Work", work), fakeFolderMount("Card", cardVolume),
                            fakeFolderMount("System", system)};
        // The fake volumes go in before any folder spec is made, because the specs below carry
        // volume numbers.
        fInstalled.Install(gVolumeSource, &fVolumes);
        fSavedSystemTest = gSystemVolumeTest.install([](const std::filesystem::path& mountPoint) {
            return mountPoint == "/" || mountPoint.filename() == "system";
        });
        vorn::forgetFolderListings();

        // The main folder and the application both lie on the work volume, which makes it a disk
        // the clean-up must leave alone.
        const FSSpec main = folderSpec(makeFolder("work/MAIN"));
        getMySittingDirectoryPrefs()->mainFolderVolume = main.vRefNum;
        getMySittingDirectoryPrefs()->mainFolderID = main.parID;
        const FSSpec app = folderSpec(makeFolder("work/app"));
        appvRefNum = app.vRefNum;
        appDirID = app.parID;

        fCard = makeFolder("card/DCIM");
        // a.jpg and sub/d.jpg have equal copies in the sitting, the latter in its raw folder.
        // b.jpg has none, and c.jpg has just a file of the same size with other bytes. The link
        // points to an image that does have a copy, yet must stay.
        writeFile(fCard / "a.jpg", "AAAA");
        writeFile(fCard / "b.jpg", "BBBB");
        writeFile(fCard / "c.jpg", "CCCC");
        makeFolder("card/DCIM/sub");
        writeFile(fCard / "sub" / "d.jpg", "DDDD");
        std::filesystem::create_symlink(fCard / "a.jpg", fCard / "link.jpg");

        fSitting = makeFolder("work/MAIN/Smith");
        writeFile(fSitting / "Smith_001.jpg", "AAAA");
        writeFile(fSitting / "Smith_003.jpg", "CCCX"); // same size, other bytes
        makeFolder("work/MAIN/Smith/Raw Image Folder");
        writeFile(fSitting / "Raw Image Folder" / "Smith_004.jpg", "DDDD");

        getMyInputPrefs()->sourceKind = kFileSourceKind;
        startPrefs().deleteCardImages = 1;
        startPrefs().copyImages.unmountCard = 0;
        fHandler->SetHotFolderFSSpec(folderSpec(fCard));
        folders().SetSittingFSSpec(folderSpec(fSitting));
    }
    void TearDown() override {
        gSystemVolumeTest.install(fSavedSystemTest);
        fInstalled.Restore();
        vorn::forgetFolderListings();
        SittingFixture::TearDown();
    }

    // Paths are relative to the card folder. symlink_status doesn't follow links, so link.jpg is
    // still listed after its target a.jpg is gone.
    std::set<std::string> cardFiles() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(fCard)) {
            const std::string name = entry.path().filename().string();
            if (!std::filesystem::is_directory(entry.symlink_status()) && !name.starts_with("._"))
                names.insert(entry.path().lexically_relative(fCard).string());
        }
        return names;
    }

    SystemVolumeTest fSavedSystemTest = nullptr;
    CFakeVolumeSource fVolumes;
    // Declared after fVolumes, so it is destroyed first, while the source it installed still
    // exists.
    vorn::CInstallations fInstalled;
    std::filesystem::path fCard;
    std::filesystem::path fSitting;
};

TEST_F(CardCleanUpTest, OnlyImagesWithAVerifiedCopyAreDeleted) {
    struct Case {
        const char* label;
        short answer; // alert 1016
        SInt16 subFolders;
        std::set<std::string> left;
    };
    // The card is not refilled between cases, so each starts from what the one before left:
    // nothing goes at first, then a.jpg, then sub/d.jpg once subfolders are included.
    const Case cases[] = {
        {"kept when declined", 2, 0, {"a.jpg", "b.jpg", "c.jpg", "sub/d.jpg", "link.jpg"}},
        {"card folder only", 1, 0, {"b.jpg", "c.jpg", "sub/d.jpg", "link.jpg"}},
        {"with subfolders", 1, 1, {"b.jpg", "c.jpg", "link.jpg"}},
    };
    for (const Case& c : cases) {
        startPrefs().includeSubFolders = c.subFolders;
        // Clears the alerts of the round before, so the answer queued next is the one this round
        // gets.
        THeadlessAlerts::shared().reset();
        THeadlessAlerts::shared().queueAnswer(kDeleteCardImagesAlert, c.answer);
        folders().DeletePCCardAndUnmount();
        EXPECT_EQ(cardFiles(), c.left) << c.label;
    }
    EXPECT_TRUE(shown("2 image(s) were kept on the card: no copy of them was found in the sitting folder."));
    EXPECT_EQ(std::filesystem::file_size(fSitting / "Smith_001.jpg"), 4u) << "copies are never touched";
}

TEST_F(CardCleanUpTest, NothingIsDeletedOnTheSystemOrWorkVolumes) {
    for (const char* folder : {"system/card", "work/hot"}) {
        const std::filesystem::path card = makeFolder(folder);
        // This image has an equal copy in the sitting and the operator agrees to delete it, so the
        // disk it lies on is the only reason it is kept.
        writeFile(card / "a.jpg", "AAAA");
        fHandler->SetHotFolderFSSpec(folderSpec(card));
        THeadlessAlerts::shared().queueAnswer(kDeleteCardImagesAlert, 1);
        folders().DeletePCCardAndUnmount();
        EXPECT_TRUE(exists(card / "a.jpg")) << folder;
    }
    EXPECT_TRUE(shown("The card's images were not deleted: the card folder is on a disk that holds the system or the "
                      "work folders."));
}

TEST_F(CardCleanUpTest, BarcodeSittingsTellTheBarcodeApplication) {
    // In this mode the question comes through another alert, and the outcome goes to the barcode
    // application: "barcode quit" when declined, "barcode eras" when the deletion left no uncopied
    // image behind.
    startPrefs().sittingFolderMode = kSittingFolderTemporary;
    THeadlessAlerts::shared().queueAnswer(kBarcodeDeleteCardAlert, 2);
    folders().DeletePCCardAndUnmount();
    EXPECT_EQ(fStation.fCalls, std::vector<std::string>{"barcode quit"});

    THeadlessAlerts::shared().queueAnswer(kBarcodeDeleteCardAlert, 1);
    folders().DeletePCCardAndUnmount();
    EXPECT_TRUE(shown("Problem with deleting pc-card\xE2\x80\xA6")) << "images without copies stay, and that is told";
    EXPECT_TRUE(exists(fCard / "b.jpg"));

    // With the two uncopied images gone, the same answer now leads to success.
    std::filesystem::remove(fCard / "b.jpg");
    std::filesystem::remove(fCard / "c.jpg");
    // The calls pile up over the runs, so "barcode quit" from the first one would spoil the exact
    // comparison below.
    fStation.fCalls.clear();
    THeadlessAlerts::shared().queueAnswer(kBarcodeDeleteCardAlert, 1);
    folders().DeletePCCardAndUnmount();
    EXPECT_EQ(fStation.fCalls, std::vector<std::string>{"barcode eras"});
}

} // namespace

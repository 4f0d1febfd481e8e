// The barcode sitting in vorn-x as an operator reaches it (support/OperatorSession.h): the barcode
// mode on (a file source whose sitting folder is the temporary one), a sitting started from the
// main window, window 8001 answered, the card's images copied and handed to the barcode program,
// and window 8002 up while the program sorts them. The barcode program's replies arrive at the
// station's socket during the pose: 'ok01' ends the wait and the sitting goes on into the review
// window (whose counter a counter message shows afresh); Stop or a failure reply ends the sitting.

#include "support/OperatorSession.h"

#include "capture/BarcodeApplication.h"
#include "platform/files/VolumeTable.h"
#include "platform/framework/Views.h"
#include "windows/framework/Controls.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/Installed.h"
#include "platform/toolbox/ResultCodes.h"
#include "preferences/general/BarcodeAppSettings.h"
#include "preferences/general/DatabaseSettings.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/StartSittingSettings.h"
#include "sittings/BarcodeMatchCopy.h"
#include "sittings/CompanionPrograms.h"
#include "sittings/SittingFolderNames.h"
#include "sittings/VORNFileHandler.h"
#include "support/Environment.h"
#include "support/FakeVolumeSource.h"
#include "support/KeptRecord.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <Qt>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>


namespace {

namespace fs = std::filesystem;
using vorn::test::COperatorSession;
using namespace vorn::test::station;

constexpr OSType kBarcodeStart = fourCC("bcst");
constexpr OSType kBarcodeWait = fourCC("bcwd");
constexpr OSType kFileLabel = fourCC("file");
constexpr OSType kStop = fourCC("canc");
constexpr const char* kCardName = "BARCODE";
constexpr int kCardImages = 3;
constexpr std::chrono::milliseconds kCardSettles{2200};

// The card of the barcode unit's camera as its own volume, the barcode program installed (this
// test program stands for it, so that its replies come from the installed companion) and its
// start recorded in place of starting it. The settings put back after.
class BarcodeSittingAsOperator : public testing::Test {
protected:
    BarcodeSittingAsOperator() {
        fCard = fTemp.path() / "card";
        fs::create_directories(fCard / "DCIM");
        fs::create_directories(fTemp.path() / "programs");
        fs::create_symlink(fs::read_symlink("/proc/self/exe"), fTemp.path() / "programs" / kBarcodeProgramName);
        fEnvironment.set("VORN_PROGRAM_DIR", (fTemp.path() / "programs").c_str());
        fVolumes.fMounts = {fakeFolderMount("Root", "/"), fakeFolderMount(kCardName, fCard)};
        fInstallations.Install(gVolumeSource, &fVolumes);
        fInstallations.Install(gBarcodeFolderLauncher, BarcodeFolderLauncher([this](const fs::path& path) -> OSErr {
            fLaunchedWith.push_back(path);
            fImagesHandedOver = countFiles(path);

            return noErr;
        }));
        fVornX = std::make_unique<COperatorSession>();
    }

    void SetUp() override {
        ASSERT_TRUE(fVornX->waitForWindow(kReview));
        fVornX->key(Qt::Key_Escape);
        ASSERT_TRUE(fVornX->waitForWindow(kMain));
        int n = 0;
        // Images only: the samples' hidden side files ("._…") are none.
        for (const fs::directory_entry& sample : fs::directory_iterator(fVornX->demo().samples))
            if (sample.is_regular_file() && !sample.path().filename().string().starts_with(".") && n < kCardImages) {
                const fs::path image = fCard / sample.path().filename();
                ++n;
                fs::copy_file(sample.path(), image);
            }
        ASSERT_EQ(n, kCardImages);
        // The images just written settle first, as those of a card taken out of a camera have.
        const auto written = std::chrono::steady_clock::now();
        (void)fVornX->runUntil([written] { return std::chrono::steady_clock::now() - written > kCardSettles; },
                               kCardSettles + std::chrono::seconds(1));
        // The barcode mode as the Input and Start Sitting panels set it: a file source from the
        // card named "BARCODE", copied into the temporary sitting folder.
        fInput->sourceKind = kFileSourceKind;
        fInput->usePCCard = 0;
        fStart->sittingFolderMode = kSittingFolderTemporary;
        fStart->cardVolumeName = Str31(kCardName);
        fStart->findCardAutomatically = 0;
        fStart->alwaysChooseCardFolder = 0;
        fStart->cardFolderPath = Str255();
        fStart->includeSubFolders = 0;
        fStart->deleteCardImages = 0;
        fStart->copyImages.copyToSittingFolder = 1;
        fStart->copyImages.unmountCard = 0;
        fBarcode->doDisplayMessageToUser = 1; // messages shown, not only logged
        fBarcode->autoPrintCanvas = 0;
        fDatabase->fieldDelimiter = kDatabaseDelimiterComma;
        fBarcode->autoPrintPackage = 0;
    }

    static int countFiles(const fs::path& folder) {
        int count = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            count += entry.is_regular_file() && !entry.path().filename().string().starts_with(".") ? 1 : 0;
        return count;
    }

    // The sitting started from the main window with 8001 answered Start; `whileSorting` acts while
    // window 8002 is up (after its screenshot).
    void startBarcodeSitting(const std::function<void()>& whileSorting) {
        COperatorSession& vornX = *fVornX;
        vornX.whenPosed(kBarcodeStart, [&vornX] {
            vornX.screenshot(kBarcodeStart, "operator-barcode-start");
            vornX.click(kBarcodeStart, fourCC("ok  "));
        });
        vornX.whenPosed(kBarcodeWait, [this, &vornX, whileSorting] {
            fWaitWasUp = true;
            vornX.screenshot(kBarcodeWait, "operator-barcode-wait");
            whileSorting();
        });
        vornX.click(kMain, fourCC("stsi"));
    }

    TempDir fTemp;
    fs::path fCard;
    Environment fEnvironment;
    CFakeVolumeSource fVolumes;
    vorn::CInstallations fInstallations;
    std::vector<fs::path> fLaunchedWith;
    int fImagesHandedOver = 0;
    bool fWaitWasUp = false;
    vorn::test::CKeptRecord<tInputPrefs> fInput{getMyInputPrefs()};
    vorn::test::CKeptRecord<tStartSittingPrefStruct> fStart{getMyStartSittingPrefs()};
    vorn::test::CKeptRecord<tBarcodeAppPrefs> fBarcode{getMyBarcodeAppPrefs()};
    vorn::test::CKeptRecord<tDatabasePrefs> fDatabase{getMyDatabasePrefs()};
    std::unique_ptr<COperatorSession> fVornX;
};

TEST_F(BarcodeSittingAsOperator, TheBarcodeProgramsDoneReplyEndsTheWaitAndTheSittingGoesOnIntoReview) {
    COperatorSession& vornX = *fVornX;
    vornX.answerAlert(1087, "Keep"); // the card's images stay on the card
    startBarcodeSitting([&] {
        EXPECT_TRUE(vornX.isShown(kBarcodeWait));
        EXPECT_TRUE(vornX.isShown(kBarcodeWait, kStop));
        // The barcode program's match list: each image with the student's number it matched.
        ASSERT_EQ(fLaunchedWith.size(), 1u);
        std::ofstream list(fLaunchedWith.front() / kBarcodeMatchListName);
        int student = 7;
        for (const fs::directory_entry& image : fs::directory_iterator(fLaunchedWith.front()))
            if (!image.path().filename().string().starts_with("."))
                list << image.path().filename().string() << "," << student++ << ",12,345\n";
        list.close();
        vornX.messageFromCompanion(fourCC("barc"), fourCC("ok01"));
    });
    EXPECT_TRUE(fWaitWasUp);
    ASSERT_EQ(fLaunchedWith.size(), 1u);
    EXPECT_EQ(fLaunchedWith.front().filename(), kTemporarySittingFolderName);
    EXPECT_EQ(fImagesHandedOver, kCardImages) << "the card's images were copied before the program got them";
    EXPECT_TRUE(gBarcodeAppDone);
    EXPECT_FALSE(gAbortOperation);

    ASSERT_TRUE(vornX.waitForWindow(kReview)) << "the sitting goes on";
    EXPECT_FALSE(vornX.isShown(kBarcodeWait));
    const std::string counter = vornX.textOf(kReview, kFileLabel);
    EXPECT_NE(counter.find("0007_0012_0345_001"), std::string::npos) << "the review shows the matched copy: " << counter;

    // A companion's counter message shows the review window's counter afresh.
    auto* label = findSubViewAs<TStaticText>(*findWindowByIdentifier(kReview), kFileLabel);
    ASSERT_NE(label, nullptr);
    label->SetText("stale");
    vornX.messageFromCompanion(fourCC("KUVz"), fourCC("mesg"));
    EXPECT_EQ(vornX.textOf(kReview, kFileLabel), counter);
}

// The image folder the settings keep is not on the card, so the start asks for the folder; the
// operator chooses the card's, its top folder or one inside: its images are copied and handed
// over as when the folder was set beforehand, and the capture status names the card's folder,
// where they come from, not the folder of the settings.
TEST_F(BarcodeSittingAsOperator, TheCardsFolderChosenAtTheStartIsCopiedAndHandedOver) {
    COperatorSession& vornX = *fVornX;
    fStart->cardFolderPath = Str255("Elsewhere/Pictures");
    struct tCase {
        const char* chosen;
        fs::path inCard; // the folder of the images, inside the card
        std::string status; // the folder as the capture status names it
    };
    const tCase cases[] = {
        {"the card's top folder", {}, "\"BARCODE\""},
        {"a folder on the card", "DCIM/100VORN", "\"BARCODE/\u2026/100VORN\""},
    };
    // The folder the settings keep is not on this card: the start says so before it asks.
    vornX.answerEveryAlert(1001, "The hot folder cannot be found", "OK");
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.chosen);
        const fs::path folder = fCard / c.inCard;
        if (!c.inCard.empty()) {
            fs::create_directories(folder);
            for (const fs::directory_entry& image : fs::directory_iterator(fCard))
                if (image.is_regular_file())
                    fs::rename(image.path(), folder / image.path().filename());
        }
        fLaunchedWith.clear();
        fWaitWasUp = false;
        fImagesHandedOver = 0;
        const size_t dialogsBefore = vornX.fileDialogsShown().size();
        vornX.answerFileDialog(folder);
        std::string status;
        startBarcodeSitting([&] {
            Str255 text;
            if (TVORNFileHandler* input = getCurrentInputHandler())
                (void)input->GetIconAndStatusText(text);
            status = text.toUtf8();
            vornX.click(kBarcodeWait, kStop);
        });
        ASSERT_EQ(vornX.fileDialogsShown().size(), dialogsBefore + 1) << "the start asked for the folder";
        EXPECT_TRUE(vornX.fileDialogsShown().back().foldersOnly);
        EXPECT_TRUE(fWaitWasUp) << "the sitting went on to the barcode program";
        ASSERT_EQ(fLaunchedWith.size(), 1u);
        EXPECT_EQ(fImagesHandedOver, kCardImages) << "every image of the card was handed over";
        EXPECT_NE(status.find(c.status), std::string::npos) << status;
        EXPECT_EQ(countFiles(folder), kCardImages) << "the card keeps its images";
        ASSERT_TRUE(vornX.waitForWindow(kMain));
    }
}

// Every way the wait ends without the images sorted ends the sitting: the station is back at its
// main window and no review of the unsorted images opens. The ended sitting takes its copies back
// out of the temporary folder (the card keeps the images), so the next start goes on. Canvases
// printed as images arrive do not hold back the card's images either: all of them reach the
// barcode program.
TEST_F(BarcodeSittingAsOperator, StopOrAFailureReplyEndsTheBarcodeSittingAndTheNextStartGoesOn) {
    COperatorSession& vornX = *fVornX;
    fBarcode->autoPrintCanvas = 1;
    struct tCase {
        const char* way;
        std::function<void()> act;
        std::vector<std::string> alerts; // answered with OK
    };
    const std::vector<tCase> cases = {
        {"Stop", [&] { vornX.click(kBarcodeWait, kStop); }, {}},
        {"Escape", [&] { vornX.key(Qt::Key_Escape); }, {}},
        {"the abort reply", [&] { vornX.messageFromCompanion(fourCC("barc"), fourCC("abrt")); }, {"Aborted by User"}},
        {"the barcode program quit", [&] { vornX.messageFromCompanion(fourCC("barc"), fourCC("qend")); },
         {"Unexpectedly Quit"}},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.way);
        fLaunchedWith.clear();
        fWaitWasUp = false;
        const size_t alertsBefore = vornX.alertsShown().size();
        for (size_t n = 0; n < c.alerts.size(); ++n)
            vornX.answerAlert(1001, "OK");
        startBarcodeSitting(c.act);
        EXPECT_TRUE(fWaitWasUp) << "the start was not refused";
        ASSERT_EQ(fLaunchedWith.size(), 1u);
        EXPECT_EQ(fImagesHandedOver, kCardImages);
        ASSERT_TRUE(vornX.waitForWindow(kMain)) << "the sitting ended";
        EXPECT_FALSE(vornX.isShown(kBarcodeWait));
        EXPECT_FALSE(vornX.isShown(kReview)) << "no review of unsorted images";
        EXPECT_TRUE(gAbortOperation);
        const std::vector<std::string> shown = vornX.alertsShown();
        ASSERT_EQ(shown.size() - alertsBefore, c.alerts.size());
        for (size_t n = 0; n < c.alerts.size(); ++n)
            EXPECT_NE(shown[alertsBefore + n].find(c.alerts[n]), std::string::npos) << shown[alertsBefore + n];
        // The emptied sitting folder may have gone with the sitting.
        EXPECT_TRUE(!fs::exists(fLaunchedWith.front()) || countFiles(fLaunchedWith.front()) == 0)
            << "no copies left behind";
        EXPECT_EQ(countFiles(fCard), kCardImages) << "the card keeps its images";
    }
}

} // namespace

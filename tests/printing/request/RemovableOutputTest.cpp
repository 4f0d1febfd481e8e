// A canvas printed to a removable disk or a CD through the print request: the output folder is
// emptied of an earlier print's files first; the image copies go to the volume the operator gives,
// which is ejected, or to the burning program. Without a volume, with a burner that fails or
// while another disc burns, the print is not done and the sitting keeps its marks.

#include "printing/request/GeneralPrintHandler.h"

#include "preferences/general/SaveFileSettings.h"
#include "printing/output/FileOutput.h"
#include "printing/request/PrintSittingFixture.h"

namespace {

// Plays a machine whose removable volume and disc burner are set by the test. The other host calls
// keep the scripted behaviour of the base.
class TRemovableDiskHost : public TScriptedPrintHost {
public:
    // Without a volume it answers false and leaves the caller's path untouched. That is how a case
    // says that the operator gave none.
    bool FindRemovableVolume(std::filesystem::path& volume) override {
        if (!fVolume)
            return false;
        volume = *fVolume;
        return true;
    }
    bool IsDiscBurnerRunning() override { return fBurning; }
    // Ejecting only records the path and reports success, so a test can count the ejections.
    bool EjectRemovableVolume(const std::filesystem::path& volume) override {
        fEjected.push_back(volume);
        return true;
    }
    std::optional<std::filesystem::path> fVolume;
    std::vector<std::filesystem::path> fEjected;
    bool fBurning = false;
};

class RemovableOutputTest : public PrintSittingTest {
protected:
    // The global preferences are copied before anything below changes them, since TearDown writes
    // these copies back. The base set-up has to run first because fRoot, the canvas and the host
    // come from it.
    void SetUp() override {
        PrintSittingTest::SetUp();
        fSavedMiscellaneous = gMiscellaneousFolder;
        gMiscellaneousFolder = folderForm("App/Misc");
        fSavedFloppy = *getMyFloppyWritePrefs();
        fSavedCD = *getMyCDWritePrefs();
        fSavedPrinting = *getMyPrintingPrefs();
        getMyCDWritePrefs()->cdName = Str31("Customer CD");
        // The CD entry starts as a copy of the floppy entry, and the loop below then gives both
        // the same file type and name source. Index 1 matches the canvas number set below.
        getMyCDWritePrefs()->entries[1] = getMyFloppyWritePrefs()->entries[1];
        fSavedCanvasNumber = getCurrentCanvasNumber();
        setCurrentCanvasNumber(1);
        for (tSaveFilePref* entry : {&getMyFloppyWritePrefs()->entries[1], &getMyCDWritePrefs()->entries[1]}) {
            entry->fileType = kCopyImageFilesFileType;
            entry->nameSource = kSaveNameFromCurrentImage;
        }
        writeTemplate("Two Slots", 1, false);
        fCanvas.imageSource = 1;
        fCanvas.minimumMarkedImages = 0;
        // fDisk replaces the fixture's ordinary host. It is a member of this class and dies before
        // the base part, so TearDown installs fHost again.
        gPrintRequestHost.install(&fDisk);
    }
    void TearDown() override {
        gPrintRequestHost.install(&fHost);
        setCurrentCanvasNumber(fSavedCanvasNumber);
        *getMyFloppyWritePrefs() = fSavedFloppy;
        *getMyCDWritePrefs() = fSavedCD;
        *getMyPrintingPrefs() = fSavedPrinting;
        gMiscellaneousFolder = fSavedMiscellaneous;
        PrintSittingTest::TearDown();
    }
    // Each call uses a fresh request, so no state passes from one print to the next. What to
    // print, the canvas with its printer type and the image number are all set before Print.
    short printImage(short image, SInt16 printerType = kRemovableDiskPrinterType) {
        TGeneralPrintHandler request;
        request.PrintWhat(cPrint_Canvas, false, false);
        request.SetCanvasToPrint(&fCanvas, printerType);
        request.SetImageNumberToPrint(image);
        return request.Print();
    }
    // A folder that cannot be opened gives an empty list, because the error code overload yields
    // the end iterator. Names are sorted since directory order is unspecified, and dot files are
    // left out.
    static std::vector<std::string> filesIn(const std::filesystem::path& folder) {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
            if (!entry.path().filename().string().starts_with("."))
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TRemovableDiskHost fDisk;
    FSSpec fSavedMiscellaneous;
    tFloppyWritePrefs fSavedFloppy;
    tCDWritePrefs fSavedCD;
    tPrintingPrefs fSavedPrinting;
    SInt16 fSavedCanvasNumber = 0;
};

TEST_F(RemovableOutputTest, TheImageGoesToTheVolumeGivenAndAnEarlierPrintsFilesStayBehind) {
    struct tCase {
        const char* name;
        bool volumeThere;
        short result;
        std::vector<std::string> onVolume;
        size_t ejected;
    };
    const tCase cases[] = {
        {"a volume", true, kPrintDone, {"IMG_0002"}, 1},
        {"no volume", false, kPrintCancelled, {}, 0},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is made in both cases, so the empty list expected for "no volume" means that
        // nothing was copied there.
        const std::filesystem::path volume = fRoot / c.name;
        std::filesystem::create_directories(volume);
        fDisk.fVolume = c.volumeThere ? std::optional(volume) : std::nullopt;
        fDisk.fEjected.clear();
        const std::optional<std::filesystem::path> output = getFloppyOutputFolder();
        ASSERT_TRUE(output);
        // This file stands for an earlier print's leftovers. It must be gone from the output
        // folder in both cases, even when the print is cancelled, and it must not turn up on the
        // volume.
        std::ofstream(*output / "Earlier Print.jpg") << "an earlier print";
        EXPECT_EQ(printImage(2), c.result);
        EXPECT_EQ(filesIn(volume), c.onVolume);
        EXPECT_EQ(fDisk.fEjected.size(), c.ejected);
        EXPECT_FALSE(std::filesystem::exists(*output / "Earlier Print.jpg"));
    }
}

// The burning program is the installed one beside the spooler (VORN_PROGRAM_DIR).
TEST_F(RemovableOutputTest, ACDPrintIsDoneOnlyWhenTheDiscWasBurned) {
    struct tCase {
        const char* name;
        int burnerStatus;
        bool anotherBurning;
        short result;
        bool stillMarked;
    };
    // In the last case the burner itself would exit with 0, so the failure can come only from the
    // other disc that is burning.
    const tCase cases[] = {
        {"burned", 0, false, kPrintDone, false},
        {"the burner failed", 1, false, kPrintFailed, true},
        {"another disc burns", 0, true, kPrintFailed, true},
    };
    // The marked images go onto the disc; a print that is done unmarks them.
    fCanvas.imageSource = kFillMarkedImages;
    getMyPrintingPrefs()->unmarkPrintedImages = 1;
    const std::filesystem::path burner = std::filesystem::path(std::getenv("VORN_PROGRAM_DIR")) / "vorn-razadava";
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The burner is replaced by a shell script that does nothing but exit with the case's
        // status. The temporary stream closes at the end of this statement, so the script is
        // complete before the print runs it.
        std::ofstream(burner) << "#!/bin/sh\nexit " << c.burnerStatus << "\n";
        std::filesystem::permissions(burner, std::filesystem::perms(0755));
        fDisk.fBurning = c.anotherBurning;
        // A done print has unmarked image 2, so the marks are set again for each case. Image 2 is
        // the second entry of marks().
        fSitting.MarkAllImages(false, false);
        mark({2});
        EXPECT_EQ(printImage(2, kCDWritePrinterType), c.result);
        EXPECT_EQ(marks(), (std::vector<bool>{false, c.stillMarked, false}));
    }
}

} // namespace

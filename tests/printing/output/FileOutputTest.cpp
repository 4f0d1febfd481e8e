/*
 * Checks output that goes to files instead of paper: copies for a CD or a removable disk, order
 * copies and pages in the print-to-file folder, and discs burned by an outside program. The
 * fixture loads a sitting and prepares one request, which a test adjusts before it calls an output
 * function. Tests then compare the returned result, the files in the target folder and the stored
 * print counts, since a failed or stopped output must leave the counts alone. Preferences, the
 * count folder and the kept CD page are shared by the whole process, so TearDown puts them back.
 */
#include "printing/output/FileOutput.h"
#include "printing/output/DiscBurning.h"

#include "platform/files/FileTrouble.h"
#include "preferences/general/SaveFileSettings.h"
#include "preferences/printers/PrintToFileSettings.h"
#include "printing/counts/PrintCounts.h"
#include "settings/CanvasModel.h"
#include "sittings/HandlerFixture.h"
#include "utilities/operator/ProgressIndicator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <unistd.h>

namespace {

constexpr SInt16 kSlot = 3;

class FileOutputTest : public HandlerFixture {
protected:
    void SetUp() override {
        HandlerFixture::SetUp();
        fSitting = makeFolder("sitting");
        for (const char* name : {"IMG_0001.png", "IMG_0002.png", "IMG_0003.png", "IMG_0004.png"})
            makeImage(fSitting, name);
        loadFolder(fSitting);
        // The CD and removable disk folders appear under this folder, which is why cdFolder and
        // floppyFolder look inside misc.
        gMiscellaneousFolder = folderSpec(makeFolder("misc"));
        fCountsBefore = setPrintCountFolder(makeFolder("spool"));
        // The three preference records are copied before the first change to them, so that
        // TearDown restores the values from before the test.
        fCDBefore = *getMyCDWritePrefs();
        fFloppyBefore = *getMyFloppyWritePrefs();
        fPrintToFileBefore = *getMyPrintToFilePrefs();
        getMyCDWritePrefs()->cdName = Str31("Customer CD");

        fCanvas.name = Str31("4x6");
        fCanvas.imageSource = 1;
        fEntry.fileType = kCopyImageFilesFileType;
        fEntry.nameSource = kSaveNameFromBaseName;
        fEntry.baseName = Str31("Copy");
        fRequest.sitting = fHandler.get();
        // The request points at the fixture's own canvas, so a test can change fCanvas afterwards
        // and the request sees the change.
        fRequest.canvas = &fCanvas;
        fRequest.canvasSlot = kSlot;
        // Image numbers start at 1, so this chooses IMG_0002.png.
        fRequest.imageNumber = 2;
    }
    void TearDown() override {
        // The kept page outlives a test unless it is cleared, and a page left behind would be kept
        // in place of the next one set.
        setCDOffscreen(nullptr);
        *getMyCDWritePrefs() = fCDBefore;
        *getMyFloppyWritePrefs() = fFloppyBefore;
        *getMyPrintToFilePrefs() = fPrintToFileBefore;
        setPrintCountFolder(fCountsBefore);
        HandlerFixture::TearDown();
    }

    // Makes the folder and describes it to the preferences by volume, parent and name. Tests of
    // other naming methods must set theirs after this call, as it sets the canvas and counter
    // method.
    std::filesystem::path usePrintToFileFolder() {
        const std::filesystem::path folder = makeFolder("orders");
        const FSSpec spec = existingSpec(folder);
        tFolderFSSpec& target = getMyPrintToFilePrefs()->folder;
        target.volume = spec.vRefNum;
        target.parent = spec.parID;
        target.name = spec.name;
        getMyPrintToFilePrefs()->namingMethod = kPrintToFileNameCanvasCounterImage;
        return folder;
    }
    // A folder that does not exist gives an empty list, so tests can ask before any output has
    // made it. Names with a leading dot are skipped, as files still being written carry one. The
    // directory iterator promises no order, so the names are sorted and tests may rely on
    // positions.
    static std::vector<std::string> filesIn(const std::filesystem::path& folder) {
        std::vector<std::string> names;
        if (std::filesystem::exists(folder))
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                if (!entry.path().filename().string().starts_with("."))
                    names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::filesystem::path cdFolder() const { return fRoot / "misc" / "Customer CD"; }
    std::filesystem::path floppyFolder() const { return fRoot / "misc" / "Floppy Folder \xC6\x92"; }
    // Works before anything has been counted too: the call still returns 0 and the totals are 0. A
    // failed read marks the test as failed but still returns the record.
    static tPrintQuantityInfo stationCounts() {
        tPrintQuantityInfo record;
        EXPECT_EQ(getPrintCount(&record, false, false), 0);
        return record;
    }

    ShownMessages fMessages;
    std::filesystem::path fSitting;
    std::filesystem::path fCountsBefore;
    tCDWritePrefs fCDBefore;
    tFloppyWritePrefs fFloppyBefore;
    tPrintToFilePrefs fPrintToFileBefore;
    tNewCanvasSizesVersion14 fCanvas;
    tSaveFilePref fEntry;
    tOutputRequest fRequest;
};

TEST_F(FileOutputTest, CDCopiesOfTheChosenImageAreEachCounted) {
    // One image with quantity 3 gives three files of different names and the same bytes, and both
    // the total for the kind and the count for the printer type and slot become 3.
    fRequest.quantity = 3;
    const tOutputResult result = copyImageFilesToCD(fRequest, fEntry);
    EXPECT_EQ(result.printResult(), 0);
    EXPECT_EQ(result.filesWritten, 3);
    const std::vector<std::string> files = filesIn(cdFolder());
    ASSERT_EQ(files.size(), 3u);
    for (const std::string& name : files) {
        EXPECT_TRUE(name.starts_with("Copy")) << name;
        EXPECT_EQ(readFileText(cdFolder() / name), readFileText(fSitting / "IMG_0002.png")) << name;
    }
    const tPrintQuantityInfo counts = stationCounts();
    EXPECT_EQ(getKindTotal(counts, kCountDiscOutput), 3u);
    EXPECT_EQ(getPrinterCanvasCount(counts, kCDWritePrinterType, kSlot), 3u);
}

TEST_F(FileOutputTest, CDCopiesOfTheMarkedImagesAreQueuedForAfterPrint) {
    // Source 2 takes the marked images and needs wrapAround set, or nothing is copied. Two marked
    // images with quantity 2 give 4 files, and in sorted order the first belongs to image 2 and
    // the last to image 4.
    fCanvas.imageSource = 2;
    fCanvas.wrapAround = 1;
    fEntry.nameSource = kSaveNameFromCurrentImage;
    fHandler->GetImage(2)->MarkImage(true);
    fHandler->GetImage(4)->MarkImage(true);
    fRequest.quantity = 2;
    EXPECT_EQ(copyImageFilesToCD(fRequest, fEntry).filesWritten, 4);
    const std::vector<std::string> files = filesIn(cdFolder());
    ASSERT_EQ(files.size(), 4u);
    EXPECT_TRUE(files[0].starts_with("IMG_0002")) << files[0];
    EXPECT_TRUE(files[3].starts_with("IMG_0004")) << files[3];
    // An image is queued once however many copies were made, so the list holds 2 entries and not
    // 4.
    EXPECT_EQ(fHandler->GetRemoveList().size(), 2u);
    EXPECT_EQ(getKindTotal(stationCounts(), kCountDiscOutput), 4u);
}

TEST_F(FileOutputTest, CDOutputsThatCopyNothingSaySoAndFail) {
    struct Case {
        const char* name;
        SInt16 fillMode;
        UInt8 repeat;
        bool preview;
    };
    // The preview row uses source 1 with a valid image, which would copy otherwise, so it shows
    // that the preview flag alone stops the output. Each row must fail with exactly one new
    // message.
    const Case cases[] = {
        {"marked images without repeat", 2, 0, false},
        {"all images without repeat", 3, 0, false},
        {"marked images with none marked", 2, 1, false},
        {"a preview", 1, 0, true},
    };
    for (const Case& c : cases) {
        fCanvas.imageSource = c.fillMode;
        fCanvas.wrapAround = c.repeat;
        fRequest.preview = c.preview;
        const size_t shownBefore = fMessages.texts().size();
        const tOutputResult result = copyImageFilesToCD(fRequest, fEntry);
        EXPECT_EQ(result.printResult(), -1) << c.name;
        EXPECT_EQ(fMessages.texts().size(), shownBefore + 1) << c.name;
    }
    // Checked after the loop, so a file or count left by any of the rows would show here.
    EXPECT_TRUE(filesIn(cdFolder()).empty());
    EXPECT_FALSE(getPrintCountFile(false, false).has_value() &&
                 std::filesystem::exists(*getPrintCountFile(false, false)));
}

TEST_F(FileOutputTest, AFailedCopyIsReportedAndCountsNothing) {
    // The sitting was loaded while the file existed, so the request still names image 2 and the
    // failure comes at the copy itself.
    std::filesystem::remove(fSitting / "IMG_0002.png");
    fRequest.quantity = 2;
    const tOutputResult result = copyImageFilesToCD(fRequest, fEntry);
    EXPECT_EQ(result.filesWritten, 0);
    EXPECT_EQ(result.printResult(), -1);
    EXPECT_TRUE(filesIn(cdFolder()).empty());
    EXPECT_EQ(getKindTotal(stationCounts(), kCountDiscOutput), 0u);

    const std::filesystem::path orders = usePrintToFileFolder();
    // The source file is still gone, so the order fails for the same reason. Messages are compared
    // with the number shown so far because the CD attempt may have added its own.
    const size_t shownBefore = fMessages.texts().size();
    const tOutputResult order = sendOrderToPrintToFile(fRequest);
    EXPECT_EQ(order.printResult(), -1);
    EXPECT_GT(fMessages.texts().size(), shownBefore);
    EXPECT_TRUE(filesIn(orders).empty());
    EXPECT_EQ(getKindTotal(stationCounts(), kCountOrderToFile), 0u);
}

TEST_F(FileOutputTest, RemovableDiskCopyTriesTheImagesNameFirstAndIsNeverCounted) {
    fEntry.nameSource = kSaveNameFromCurrentImage;
    fEntry.extension = Str31(".bak");
    // The first copy gets the plain name IMG_0002.bak. The second finds it taken and gets a longer
    // name that begins with it and ends in .png, so the plain name sorts first.
    ASSERT_EQ(copyImageFileToFloppy(fRequest, fEntry).filesWritten, 1);
    ASSERT_EQ(copyImageFileToFloppy(fRequest, fEntry).filesWritten, 1);
    const std::vector<std::string> files = filesIn(floppyFolder());
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0], "IMG_0002.bak");
    EXPECT_TRUE(files[1].starts_with("IMG_0002.bak") && files[1].ends_with(".png")) << files[1];
    EXPECT_FALSE(std::filesystem::exists(*getPrintCountFile(false, false)));
}

TEST_F(FileOutputTest, AnOrderCopyIsCountedWithTheQuantityOnceWritten) {
    const std::filesystem::path folder = usePrintToFileFolder();
    // Quantity does not multiply the files here: one file is written and the count rises by 4.
    fRequest.quantity = 4;
    const tOutputResult result = sendOrderToPrintToFile(fRequest);
    EXPECT_EQ(result.printResult(), 0);
    EXPECT_EQ(filesIn(folder).size(), 1u);
    const tPrintQuantityInfo counts = stationCounts();
    EXPECT_EQ(getKindTotal(counts, kCountOrderToFile), 4u);
    EXPECT_EQ(getPrinterCanvasCount(counts, kPrintToFilePrinterType, kSlot), 4u);
}

// Another writer of the folder that never writes over a file, as the spooler does: its text goes
// under the first free "<base>_<n><extension>" it can create.
std::string writeWithoutReplacing(const std::filesystem::path& folder, const std::string& base,
                                  const std::string& extension, const std::string& text) {
    for (int number = 1; number < 100; ++number) {
        const std::filesystem::path file = folder / (base + "_" + std::to_string(number) + extension);
        // O_CREAT with O_EXCL creates the file or fails if the name exists, in one step, so two
        // writers cannot both get a name. A failed open moves on to the next number, and after 99
        // tries the empty result tells the caller that nothing was written.
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0)
            continue;
        EXPECT_EQ(::write(fd, text.data(), text.size()), ssize_t(text.size()));
        ::close(fd);
        return file.filename().string();
    }
    return {};
}

// The other writer takes its name while the station writes its file, after the station chose its
// name: each file stays whole under a name of its own.
TEST_F(FileOutputTest, AnotherWriterInThePrintToFileFolderIsNeverWrittenOver) {
    const std::filesystem::path folder = usePrintToFileFolder();
    tPrintToFilePrefs& prefs = *getMyPrintToFilePrefs();
    prefs.fileType = 3;
    prefs.extension = Str31(".jpg");
    prefs.baseName = Str31("Print");
    const Rect bounds{0, 0, 8, 8};
    struct tCase {
        const char* name;
        SInt16 namingMethod;
        std::string base, extension;
        std::function<tOutputResult()> write;
    };
    // The station's expected name is the base, then _1, then the extension: Print_1.jpg for the
    // page and 4x6_1__1.png for the order, whose base already ends in an underscore.
    const tCase cases[] = {
        {"a page", kPrintToFileNameBase, "Print", ".jpg",
         [&] {
             GWorldPtr page = myNewGWorld(&bounds);
             const tOutputResult result = savePageToPrintToFile(fRequest, page);
             // Saving does not take the page over, so the test disposes of it once the save has
             // returned.
             myDisposeGWorld(page);
             return result;
         }},
        // No image is current here: the order's name is the canvas and the counter.
        {"an order's image", kPrintToFileNameCanvasCounterImage, "4x6_1_", ".png",
         [&] { return sendOrderToPrintToFile(fRequest); }},
    };
    for (const tCase& c : cases) {
        prefs.namingMethod = c.namingMethod;
        // Both rows write into the same folder, so the second row starts with the files of the
        // first and only the growth by 2 can be compared.
        const size_t filesBefore = filesIn(folder).size();
        std::string other;
        // The injector serves as a hook into the middle of the write, not to cause a failure:
        // returning 0 lets each step go on. It acts when the dot-named file is created in the
        // folder, and the check for an empty name makes it act once per row.
        const vorn::tFileFaultInjector before =
            vorn::setFileFaultInjector([&](vorn::tFileStep step, const std::filesystem::path& path) {
                // The station's file is being written beside the folder's items.
                if (step == vorn::tFileStep::create && other.empty() && path.parent_path() == folder &&
                    path.filename().string().starts_with("."))
                    other = writeWithoutReplacing(folder, c.base, c.extension, "the spooler's print");
                return 0;
            });
        const tOutputResult result = c.write();
        // The hook refers to variables of this pass of the loop, so it must be gone before they
        // are.
        vorn::setFileFaultInjector(before);
        EXPECT_EQ(result.printResult(), 0) << c.name;
        ASSERT_FALSE(other.empty()) << c.name;
        EXPECT_EQ(readFileText(folder / other), "the spooler's print") << c.name;
        const std::string station = c.base + "_1" + c.extension;
        // The other writer must have found the station's name already taken, although the
        // station's contents were not yet in place.
        EXPECT_NE(other, station) << c.name;
        EXPECT_GT(std::filesystem::file_size(folder / station), 0u) << c.name;
        EXPECT_EQ(filesIn(folder).size(), filesBefore + 2) << c.name;
    }
}

TEST_F(FileOutputTest, TheFirstCDPageIsKeptUntilCleared) {
    const Rect bounds{0, 0, 4, 4};
    GWorldPtr first = myNewGWorld(&bounds);
    GWorldPtr second = myNewGWorld(&bounds);
    // The call takes the page over, whether it keeps it or not, so the test disposes of neither.
    setCDOffscreen(first);
    setCDOffscreen(second); // disposed of, the first stays
    EXPECT_EQ(getCDOffscreen(), first);
    setCDOffscreen(nullptr);
    EXPECT_EQ(getCDOffscreen(), nullptr);
}

TEST(BurnReports, StatusTextsAndGroupPositions) {
    struct Case {
        long code;
        const char* startsWith;
        bool failFirst;
    };
    // The order of the rows matters: 1809 leaves the text alone and so is expected to show the one
    // set by 1808 just before, while failFirst still changes to false.
    const Case cases[] = {
        {1801, "Your CD For This Image is READY!", false},
        {1802, "CD Burn FAILED!!", true},
        {1803, "This Disc Is NOT Blank!", true},
        {1805, "Please Insert A NEW BLANK Disc", true},
        {1806, "The RazaDava.app Has Quit Normally", false},
        {1808, "A CD-Burner Was NOT Found!!!", true},
        {1809, "A CD-Burner Was NOT Found!!!", false}, // 1809 keeps the text shown before
    };
    for (const Case& c : cases) {
        showCDImageThatWasBurned(c.code);
        EXPECT_TRUE(std::string(currentBurnedCDReport().status.text()).starts_with(c.startsWith)) << c.code;
        EXPECT_EQ(currentBurnedCDReport().failFirst, c.failFirst) << c.code;
    }
}

// The burning program as an installed program: a script that ends with the given status.
class DiscBurningTest : public FileOutputTest {
protected:
    void SetUp() override {
        FileOutputTest::SetUp();
        // The text is copied because a later setenv may invalidate the pointer. The optional stays
        // empty if the variable was not set, so that TearDown can remove it instead of setting it
        // to an empty value.
        const char* before = std::getenv("VORN_PROGRAM_DIR");
        if (before)
            fProgramDirBefore = before;
        fPrograms = makeFolder("programs");
        std::filesystem::permissions(fPrograms, std::filesystem::perms(0755));
        setenv("VORN_PROGRAM_DIR", fPrograms.c_str(), 1);
    }
    void TearDown() override {
        if (fProgramDirBefore)
            setenv("VORN_PROGRAM_DIR", fProgramDirBefore->c_str(), 1);
        else
            unsetenv("VORN_PROGRAM_DIR");
        FileOutputTest::TearDown();
    }
    // Writes over an earlier script, so a test can change the status between burns. The execute
    // permission is needed because the script is started as a program.
    void installBurner(int status) {
        const std::filesystem::path program = fPrograms / kDiscBurningProgramName;
        writeFile(program, "#!/bin/sh\nexit " + std::to_string(status) + "\n");
        std::filesystem::permissions(program, std::filesystem::perms(0755));
    }
    std::optional<std::string> fProgramDirBefore;
    std::filesystem::path fPrograms;
};

TEST_F(DiscBurningTest, ADiscCountsOnlyWhenTheBurnerEndedWell) {
    struct Case {
        const char* name;
        std::optional<int> status; // none: no program installed
        UInt32 discs;
        long report; // 0: no report shown
    };
    // The row without a program must come first, since nothing removes the script once it is
    // installed. Counts add up over the rows as well, so the successful burn stands last.
    const Case cases[] = {
        {"no burning program", std::nullopt, 0, 0},
        {"burner failed", 1, 0, 1802},
        {"burned", 0, 1, 1801},
    };
    for (const Case& c : cases) {
        if (c.status)
            installBurner(*c.status);
        // Clears the report of the row before, so that a code of 0 afterwards means this burn
        // showed none.
        showCDImageThatWasBurned(0);
        EXPECT_EQ(burnCDFolder(kSlot) == noErr, c.discs == 1) << c.name;
        EXPECT_EQ(getKindTotal(stationCounts(), kCountBurnedDisc), c.discs) << c.name;
        EXPECT_EQ(currentBurnedCDReport().code, c.report) << c.name;
    }
    // A report arriving from outside changes the shown status only.
    showCDImageThatWasBurned(1801);
    // The total is still the 1 from the successful burn, although the same success code was shown
    // again.
    EXPECT_EQ(getKindTotal(stationCounts(), kCountBurnedDisc), 1u);
}

// The burner runs in its own process while the progress indicator runs; the operator's stop ends
// it, and no disc is counted.
class CStopWhenAsked : public MProgressSink {
public:
    void ProgressContinued(const TMyProgressIndicator&) override {
        // Waiting for the third call shows that the indicator kept running during the burn, and
        // the equality asks for the stop just once.
        if (++fContinued == 3)
            getTMyProgressIndicator()->RequestStop();
    }
    int fContinued = 0;
};

TEST_F(DiscBurningTest, AStopDuringTheBurnEndsTheBurnerAndCountsNothing) {
    const std::filesystem::path program = fPrograms / kDiscBurningProgramName;
    // With exec the shell becomes the sleep, so ending the started process leaves no child behind.
    // Ten minutes is far longer than the test needs, so a quick return comes from the stop.
    writeFile(program, "#!/bin/sh\nexec sleep 600\n");
    std::filesystem::permissions(program, std::filesystem::perms(0755));
    CStopWhenAsked stop;
    MProgressSink* const before = getTMyProgressIndicator()->SetSink(&stop);

    EXPECT_EQ(burnCDFolder(kSlot), userCanceledErr);

    // The sink is a local object, so the indicator must let go of it before the test returns.
    getTMyProgressIndicator()->SetSink(before);
    EXPECT_GE(stop.fContinued, 3) << "the indicator ran while the burner did";
    EXPECT_EQ(getKindTotal(stationCounts(), kCountBurnedDisc), 0u);
    // A stopped burn shows the same report code as a failed one, and just the return value tells
    // them apart.
    EXPECT_EQ(currentBurnedCDReport().code, 1802);
}

} // namespace

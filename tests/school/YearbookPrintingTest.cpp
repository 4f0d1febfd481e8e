// The yearbook photos printed through the print-to-file printer: one job each on the canvas the
// database settings name, the first photo starting the yearbook folder and the others following
// it, everything the run changed given back.

#include "school/YearbookPrinting.h"

#include "preferences/printers/PrintToFileNames.h"
#include "printing/jobs/JobFileReader.h"
#include "printing/request/PrintSittingFixture.h"

#include <map>

namespace {

// Slots count from 1, so this one is element 1 of the table.
constexpr short kYearbookSlot = 2;

class YearbookPrintingTest : public PrintSittingTest {
protected:
    // The canvas is prepared first and then laid over the slot, whose earlier content is saved
    // just before. The printer type is set last because getThePrinterCanvas can itself change the
    // current type. Type 1 is not the print-to-file printer, so the run has to switch and switch
    // back.
    void SetUp() override {
        PrintSittingTest::SetUp();
        useChosenImageCanvas();
        fCanvas.name.assign("Yearbook");
        fTable = getThePrinterCanvas(kPrintToFilePrinterType);
        ASSERT_NE(fTable, nullptr);
        fSaved = fTable[kYearbookSlot - 1];
        fTable[kYearbookSlot - 1] = fCanvas;
        fSavedSpecial = *getMySpecialPrintToFilePref();
        setMyPrinterType(1);
    }
    // The table and the special preference outlive the test, so both are put back before the base
    // fixture takes down its own part.
    void TearDown() override {
        fTable[kYearbookSlot - 1] = fSaved;
        setMySpecialPrintToFilePref(&fSavedSpecial);
        PrintSittingTest::TearDown();
    }
    std::filesystem::path photo(const char* name) const { return disk() / "Sitting" / name; }

    tNewCanvasSizesVersion14* fTable = nullptr;
    tNewCanvasSizesVersion14 fSaved;
    tSpecialPrintToFilePref fSavedSpecial;
};

TEST_F(YearbookPrintingTest, EachPhotoIsAJobOfTheYearbookCanvasTheFirstStartingTheFolder) {
    // The photos are handed over in reverse name order, which makes it visible that the list's
    // order, not the caller's, decides which one starts the folder.
    const YearbookPrint result =
        printYearbookPhotos(fSitting, {photo("IMG_0003.jpg"), photo("IMG_0001.jpg")}, "CLASS5", kYearbookSlot);
    EXPECT_EQ(result, YearbookPrint::printed);
    // Keyed by image, so the check does not depend on the order in which the job files are listed.
    std::map<std::string, SInt16> methods; // image, special method
    for (const std::string& name : jobNames()) {
        tJobFile job;
        ASSERT_EQ(readJobFile(disk() / "Spool" / kSpoolJobsFolderName / name, job), kJobReadOK) << name;
        EXPECT_EQ(job.header.printerType, kPrintToFilePrinterType);
        EXPECT_EQ(job.header.canvasName.toUtf8(), "Yearbook");
        EXPECT_EQ(job.header.printToFile.yearbookFolderName.toUtf8(), "CLASS5");
        EXPECT_EQ(job.header.printToFile.yearbookWord, 1);
        // A job is matched to its photo by the image name contained in the job file's name.
        for (const char* image : {"IMG_0001", "IMG_0003"})
            if (name.find(image) != std::string::npos)
                methods[image] = job.header.printToFile.method;
    }
    // The list keeps its images in name order: IMG_0001 is the first printed.
    EXPECT_EQ(methods, (std::map<std::string, SInt16>{{"IMG_0001", 3}, {"IMG_0003", 2}}));
    // The jobs carried methods 3 and 2, so finding 1 here shows that the preference was restored
    // after the run.
    EXPECT_EQ(getMySpecialPrintToFileMethod(), 1);
    EXPECT_EQ(getMyPrinterType(), 1);
    EXPECT_EQ(fSitting.GetNumberOfFiles(), 0) << "the list the photos were printed from is cleared";
}

TEST_F(YearbookPrintingTest, NoPhotosOrNoCanvasPrintNothing) {
    // The canvas is still in use at this point, so the empty list alone decides the answer.
    EXPECT_EQ(printYearbookPhotos(fSitting, {}, "CLASS5", kYearbookSlot), YearbookPrint::noPhotos);
    // Marks the slot as empty while leaving the rest of the canvas in place. TearDown puts back
    // the slot's saved content.
    fTable[kYearbookSlot - 1].inUse = 0;
    EXPECT_EQ(printYearbookPhotos(fSitting, {photo("IMG_0001.jpg")}, "CLASS5", kYearbookSlot), YearbookPrint::noCanvas);
    EXPECT_TRUE(jobNames().empty());
    EXPECT_EQ(getMyPrinterType(), 1);
}

} // namespace

/*
 * Checks the compile that turns the orders of a sitting into a tab-separated log and then marks
 * the customers as processed. Each test writes customer files and orders, runs
 * compilePackageOrders through the fixture's compile, and reads back the log, the copies recorded
 * by the host and the processed marks. The marks steer the next run, since a default compile
 * passes over processed customers, so the order of compiles within a test matters. The last tests
 * check the naming of logged images and of the log folder.
 */
#include "school/PackageOrderLog.h"
#include "PackagesOnHand.h"
#include "SchoolFixture.h"
#include "school/CustomerBeside.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Stands in for the host of the compile: it notes which image each copy was made from and can ask
// for a stop after a chosen number of copies.
class RecordingHost : public MOrderCompileHost {
public:
    bool saveJpegCopy(const std::filesystem::path& image, const std::filesystem::path& copy) override {
        copies[copy.filename().string()] = image.filename().string();
        // The copy is a small text file holding the image's name, so no real JPEG data is needed.
        std::ofstream(copy) << image.filename().string();
        return true;
    }
    // With stopAfterCopies at 0 this never asks for a stop. The count is of different copy names,
    // since a repeated name overwrites its map entry.
    bool stopRequested() override { return stopAfterCopies > 0 && copies.size() >= size_t(stopAfterCopies); }

    std::map<std::string, std::string> copies; // copy name -> image name
    int stopAfterCopies = 0;
};

class PackageOrderLogTest : public SchoolFixture {
protected:
    void SetUp() override {
        SchoolFixture::SetUp();
        fPackages.canvas(1, "8x10");
        fPackages.canvas(2, "5x7");
        fPackages.canvas(3, "Wallets");
        fPackages.package(1, "Single", 9.5f, {{1, 1}});
        // An order for Family gives three lines: the item with quantity 0 drops out, and the 2 and
        // 8 of the other items do not appear in the log.
        fPackages.package(2, "Family", 29.95f, {{1, 1}, {2, 2}, {3, 0}, {3, 8}});
    }

    // The default date must match the one in compile, because the date is part of the folder name.
    std::string logText(const std::string& date = "03-07-2008") const {
        return readFileText(fSitting / ("Log sitting " + date) / kPackageOrdersFileName);
    }

    std::string path(const std::string& name) const { return (fSitting / name).string(); }

    bool processed(const std::string& customer) {
        tCustOrder record;
        // EXPECT is used because ASSERT macros return without a value and would not compile in a
        // function returning bool.
        EXPECT_EQ(readCustomerBeside(fSitting / "x", customer, &record), noErr) << customer;
        return record.processed != 0;
    }

    tCompileResult compile(const tCompileChoices& choices, const std::string& date = "03-07-2008") {
        return compilePackageOrders(fSitting, "sitting", date, choices, fHost);
    }

    // As a member it outlives the test body, so the canvases and defaults are restored even when
    // an ASSERT ends a test early.
    PackagesOnHand fPackages;
    RecordingHost fHost;
};

// Each printing item of an ordered package is one line with the package's quantity; items of
// quantity 0 give none.
TEST_F(PackageOrderLogTest, ACompileLogsEveryItemOfEveryOrderedPackageAndMarksTheCustomersAfter) {
    // CLASS5 is set up first on purpose: the log below still lists ADAMS first.
    ASSERT_TRUE(ensureCustomerFile(fSitting, "CLASS5"));
    ASSERT_TRUE(ensureCustomerFile(fSitting, "ADAMS"));
    ASSERT_EQ(writeStudentOrderFile(image("CLASS5_0012.CR2"), orderOf({{2, 2}})), noErr);
    ASSERT_EQ(writeStudentOrderFile(image("ADAMS_0001.jpg"), orderOf({{1, 1}, {2, 1}})), noErr);
    image("ADAMS_0002.jpg"); // no order: left out

    const tCompileResult result = compile({});
    ASSERT_EQ(result.outcome, CompileOutcome::written);
    EXPECT_EQ(result.logFile, fSitting / "Log sitting 03-07-2008" / "Package Orders");
    // The fields are customer, logged name, package, canvas, package quantity and path of the
    // original, and a carriage return ends the line. CLASS5_0012.CR2 is logged as a JPG, but its
    // path keeps the real extension. Its order for 2 of package 2 puts a 2 on all three Family
    // lines.
    EXPECT_EQ(logText(), "ADAMS\tADAMS_0001.JPG\tSingle\t8x10\t1\t" + path("ADAMS_0001.jpg") + "\r" +
                             "ADAMS\tADAMS_0001.JPG\tFamily\t8x10\t1\t" + path("ADAMS_0001.jpg") + "\r" +
                             "ADAMS\tADAMS_0001.JPG\tFamily\t5x7\t1\t" + path("ADAMS_0001.jpg") + "\r" +
                             "ADAMS\tADAMS_0001.JPG\tFamily\tWallets\t1\t" + path("ADAMS_0001.jpg") + "\r" +
                             "CLASS5\tCLASS5_0012.JPG\tFamily\t8x10\t2\t" + path("CLASS5_0012.CR2") + "\r" +
                             "CLASS5\tCLASS5_0012.JPG\tFamily\t5x7\t2\t" + path("CLASS5_0012.CR2") + "\r" +
                             "CLASS5\tCLASS5_0012.JPG\tFamily\tWallets\t2\t" + path("CLASS5_0012.CR2") + "\r");
    EXPECT_EQ(fHost.copies, (std::map<std::string, std::string>{{"ADAMS_0001.JPG", "ADAMS_0001.jpg"},
                                                                {"CLASS5_0012.JPG", "CLASS5_0012.CR2"}}));
    EXPECT_TRUE(processed("CLASS5"));
    EXPECT_TRUE(processed("ADAMS"));
}

TEST_F(PackageOrderLogTest, ProcessedCustomersAreAppendedOnlyOnceAndAllFilesStartTheLogAnew) {
    ASSERT_TRUE(ensureCustomerFile(fSitting, "ADAMS"));
    ASSERT_EQ(writeStudentOrderFile(image("ADAMS_0001.jpg"), orderOf({{1, 1}})), noErr);
    ASSERT_EQ(compile({}).outcome, CompileOutcome::written);
    const std::string line = "ADAMS\tADAMS_0001.JPG\tSingle\t8x10\t1\t" + path("ADAMS_0001.jpg") + "\r";
    EXPECT_EQ(logText(), line);

    // Processed now: nothing left, the log stays.
    EXPECT_EQ(compile({}).outcome, CompileOutcome::noFiles);
    EXPECT_TRUE(shown("There are no 'Non-Processed'-files at this time…"));
    EXPECT_EQ(logText(), line);

    // A new customer the same day is appended; every file replaces the log.
    ASSERT_TRUE(ensureCustomerFile(fSitting, "BAKER"));
    ASSERT_EQ(writeStudentOrderFile(image("BAKER_0001.jpg"), orderOf({{1, 3}})), noErr);
    ASSERT_EQ(compile({}).outcome, CompileOutcome::written);
    const std::string baker = "BAKER\tBAKER_0001.JPG\tSingle\t8x10\t3\t" + path("BAKER_0001.jpg") + "\r";
    EXPECT_EQ(logText(), line + baker);
    tCompileChoices all;
    // allFiles takes in processed customers too. The log is started anew, so it again holds two
    // lines; appending would have made four.
    all.allFiles = true;
    ASSERT_EQ(compile(all).outcome, CompileOutcome::written);
    EXPECT_EQ(logText(), line + baker);
}

TEST_F(PackageOrderLogTest, ALogThatCannotBeWrittenMarksNobodyProcessed) {
    ASSERT_TRUE(ensureCustomerFile(fSitting, "ADAMS"));
    ASSERT_EQ(writeStudentOrderFile(image("ADAMS_0001.jpg"), orderOf({{1, 1}})), noErr);
    // A folder in the log's place: the log cannot be written.
    makeFolder("sitting/Log sitting 03-07-2008/Package Orders/inside");
    const tCompileResult result = compile({});
    // Marking has to wait for the log: a customer marked without a written log would be passed
    // over by the next default compile, and the order would be lost from sight.
    EXPECT_EQ(result.outcome, CompileOutcome::logFailed);
    EXPECT_TRUE(result.logFile.empty());
    EXPECT_FALSE(processed("ADAMS"));
    EXPECT_FALSE(fMessages.texts().empty());
}

TEST_F(PackageOrderLogTest, ImagesWithoutOrdersStillMarkTheirCustomerWhenKept) {
    ASSERT_TRUE(ensureCustomerFile(fSitting, "ADAMS"));
    image("ADAMS_0001.jpg");
    tCompileChoices keep;
    keep.ordersOnly = false;
    keep.saveCopies = false;
    // With ordersOnly off, an image without an order counts as compiled. The log is written but
    // empty, and the customer is marked.
    ASSERT_EQ(compile(keep).outcome, CompileOutcome::written);
    EXPECT_EQ(logText(), "");
    EXPECT_TRUE(fHost.copies.empty());
    EXPECT_TRUE(processed("ADAMS"));
}

TEST_F(PackageOrderLogTest, StoppingKeepsTheLinesLoggedSoFar) {
    for (const char* name : {"A", "B", "C"}) {
        ASSERT_TRUE(ensureCustomerFile(fSitting, name));
        ASSERT_EQ(writeStudentOrderFile(image(std::string(name) + "_0001.jpg"), orderOf({{1, 1}})), noErr);
    }
    // The stop is asked for once the copies of A and B exist, so C is neither logged nor marked
    // and stays for a later compile.
    fHost.stopAfterCopies = 2;
    const tCompileResult result = compile({});
    EXPECT_EQ(result.outcome, CompileOutcome::stopped);
    EXPECT_EQ(result.compiled.size(), 2u);
    EXPECT_EQ(logText(), "A\tA_0001.JPG\tSingle\t8x10\t1\t" + path("A_0001.jpg") + "\r" +
                             "B\tB_0001.JPG\tSingle\t8x10\t1\t" + path("B_0001.jpg") + "\r");
    EXPECT_TRUE(processed("A"));
    EXPECT_FALSE(processed("C"));
}

TEST(PackageOrderLogNames, LoggedNamesNeverCollide) {
    // The last extension gives way to JPG, which makes the first three names equal when case is
    // ignored. The first keeps its plain name, and later ones get -2 and -3 in their own spelling.
    // A.B.C.jpg loses just its final part.
    EXPECT_EQ(loggedNamesOf({"/s/IMG.CR2", "/s/IMG.JPG", "/s/img.tif", "/s/A.B.C.jpg", "/s/NOEXT"}),
              (std::vector<std::string>{"IMG.JPG", "IMG-2.JPG", "img-3.JPG", "A.B.C.JPG", "NOEXT.JPG"}));
}

TEST(PackageOrderLogNames, TheLogFolderKeepsItsDate) {
    EXPECT_EQ(logFolderName("CLASS5", "03-07-2008"), "Log CLASS5 03-07-2008");
    EXPECT_EQ(logFolderName("", "03-07-2008"), "Log  03-07-2008");
    // The sitting name is cut to 16 characters so that the date after it stays whole.
    EXPECT_EQ(logFolderName("Lincoln Elementary Spring Retakes", "03-07-2008"), "Log Lincoln Elementa 03-07-2008");
    // Slash and colon, which separate folders in paths, become hyphens.
    EXPECT_EQ(logFolderName("a/b:c", "03-07-2008"), "Log a-b-c 03-07-2008");
}

} // namespace

/*
 * Runs print jobs into a yearbook folder under a temporary desktop and checks what then lies on
 * disk: file names, the tab-separated log and the error results. The fixture fills one record and
 * one job that points at it, so a change to the record takes effect at the next call without
 * touching the job. A CYearbookRun keeps state between calls; the tests reuse one object for
 * successive pages and make another where a new run has to begin.
 */
#include "spooler/output/YearbookOutput.h"

#include "imaging/OwnedOffscreen.h"
#include "spooler/output/YearbookLog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace fs = std::filesystem;

namespace {

vorn::tOwnedOffscreen smallPage() {
    Rect bounds;
    SetRect(bounds, 0, 0, 4, 3);
    return vorn::tOwnedOffscreen(myNewGWorld(&bounds));
}

// Directory iteration has no defined order, so the names are sorted before they are compared. The
// sort goes by character code: capitals come before small letters, which puts "operator notes.txt"
// last, and a space comes before a dot, which puts "Page copy.jpg" ahead of "Page.jpg".
std::vector<std::string> itemsOf(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().front() != '.') // side files and hidden lists
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class Yearbook : public ::testing::Test {
protected:
    Yearbook() {
        fRecord.yearbookFolderName.assign("Class 4B");
        fRecord.fileType = 3;
        fRecord.baseName.assign("Page");
        fRecord.extension.assign(".jpg");
        // The job holds only a pointer, so the record has to live as long as the job; both are
        // members of the fixture.
        fJob.record = &fRecord;
        fJob.labels.fields[1].assign("Last");
        fJob.labels.fields[2].assign("First");
        fJob.values.fields[1].assign("Doe");
        fJob.values.fields[2].assign("Jane");
    }
    // Spells out the folder name the constructor sets; a test that changes yearbookFolderName has
    // to build its own path.
    fs::path folder() const { return fDesktop / kYearbookPhotosFolderName / "Class 4B"; }

    TempDir fDesktop;
    tSpecialPrintToFilePref fRecord;
    tYearbookJob fJob;
    vorn::tOwnedOffscreen fPage = smallPage();
};

TEST_F(Yearbook, LogHasOneHeadingAndTheFileNameFirst) {
    fRecord.method = 2;
    CYearbookRun run;
    ASSERT_EQ(run.DoSpecialPrintToFile(fJob, fDesktop.path(), fPage.get()), noErr);
    ASSERT_EQ(run.DoSpecialPrintToFile(fJob, fDesktop.path(), fPage.get()), noErr);
    // Empty columns keep their tabs: the file name and two filled labels take three, the 18 here
    // follow, so every line carries 21 tabs.
    const std::string tail(18, '\t');
    EXPECT_EQ(readFileText(folder() / kYearbookLogName), "File Name\tLast\tFirst\t" + tail + "\r" +
                                                             "Page_0001.jpg\tDoe\tJane\t" + tail + "\r" +
                                                             "Page_0002.jpg\tDoe\tJane\t" + tail + "\r");
}

TEST_F(Yearbook, DatabaseNameRenamesWithoutReplacing) {
    fRecord.method = 2;
    fRecord.nameFromFields = 1;
    // A field number is its slot plus 2, so 3 picks "Doe" and 4 picks "Jane". nameText1 goes
    // between the first two fields, which gives "Doe_Jane".
    fRecord.nameField1 = 3; // slot 1
    fRecord.nameField2 = 4; // slot 2
    fRecord.nameField3 = 1; // empty
    fRecord.nameText1.assign("_");
    EXPECT_EQ(yearbookDatabaseName(fRecord, fJob.values), "Doe_Jane");

    CYearbookRun run;
    std::vector<fs::path> written;
    ASSERT_EQ(run.DoSpecialPrintToFile(fJob, fDesktop.path(), fPage.get(), &written), noErr);
    ASSERT_EQ(run.DoSpecialPrintToFile(fJob, fDesktop.path(), fPage.get(), &written), noErr);
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].filename(), "Doe_Jane.jpg");
    // The first page gave up Page_0001.jpg when it was renamed, so the second page gets that
    // number again and not 0002.
    EXPECT_EQ(written[1].filename(), "Page_0001.jpg") << "a taken database name keeps the counted name";
}

TEST_F(Yearbook, NewBatchClearsOnlyTheSpoolersFilesOncePerRun) {
    fRecord.method = 2;
    // This run leaves Page_0001.jpg behind, the file the later run has to clear, while the
    // operator's text file beside it must survive.
    CYearbookRun earlier;
    ASSERT_EQ(earlier.DoSpecialPrintToFile(fJob, fDesktop.path(), fPage.get()), noErr);
    { std::ofstream(folder() / "operator notes.txt") << "keep"; }

    fRecord.method = 3;
    fJob.method3Flag = true;
    CYearbookRun run;
    ASSERT_EQ(run.DoSpecialPrintToFile(fJob, fDesktop.path(), fPage.get()), noErr);
    EXPECT_EQ(itemsOf(folder()), (std::vector<std::string>{"Page.jpg", "Yearbook.read me", "operator notes.txt"}));
    // A second page of the same run must not clear again: Page.jpg from the call before stays, and
    // the new page goes beside it as a copy.
    ASSERT_EQ(run.DoSpecialPrintToFile(fJob, fDesktop.path(), fPage.get()), noErr);
    EXPECT_EQ(itemsOf(folder()),
              (std::vector<std::string>{"Page copy.jpg", "Page.jpg", "Yearbook.read me", "operator notes.txt"}));
}

TEST_F(Yearbook, CraftedFolderNameStaysOnTheDesktopAndFailuresReport) {
    fRecord.yearbookFolderName.assign("../../etc");
    fRecord.method = 2;
    CYearbookRun run;
    ASSERT_EQ(run.DoSpecialPrintToFile(fJob, fDesktop.path(), fPage.get()), noErr);
    // Each slash becomes a hyphen and the leading dot an underscore, so "../../etc" turns into the
    // single folder name "_.-..-etc".
    EXPECT_EQ(itemsOf(fDesktop / kYearbookPhotosFolderName), std::vector<std::string>{"_.-..-etc"});

    EXPECT_EQ(run.DoSpecialPrintToFile(fJob, fDesktop.path(), nullptr), kYearbookNoPage);
    fRecord.fileType = 99;
    EXPECT_NE(run.DoSpecialPrintToFile(fJob, fDesktop.path(), fPage.get()), noErr);
    // Neither the missing page nor the unknown format 99 leaves a file behind; only the first,
    // successful page is there.
    EXPECT_EQ(itemsOf(fDesktop / kYearbookPhotosFolderName / "_.-..-etc"),
              (std::vector<std::string>{"Page_0001.jpg", "Yearbook.read me"}));
}

// A home without a desktop folder gets the one named; a desktop that cannot be made (a plain
// file stands in its path) fails the job with the folder's error and writes nothing.
TEST_F(Yearbook, AMissingDesktopIsMadeAndOneThatCannotBeMadeFails) {
    fRecord.method = 2;
    CYearbookRun run;
    const fs::path desktop = fDesktop / "home" / "Schreibtisch";
    ASSERT_EQ(run.DoSpecialPrintToFile(fJob, desktop, fPage.get()), noErr);
    EXPECT_EQ(itemsOf(desktop / kYearbookPhotosFolderName / "Class 4B"),
              (std::vector<std::string>{"Page_0001.jpg", "Yearbook.read me"}));

    std::ofstream(fDesktop / "plain") << "a file";
    // Nothing can be created below a plain file, so making this desktop has to fail.
    EXPECT_EQ(run.DoSpecialPrintToFile(fJob, fDesktop / "plain" / "Desktop", fPage.get()), dirNFErr);
    EXPECT_TRUE(fs::is_regular_file(fDesktop / "plain"));
}

} // namespace

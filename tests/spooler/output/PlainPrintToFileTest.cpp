/*
 * Runs plain print-to-file jobs into a temporary folder and compares the file names that appear.
 * The names come from the record's base name and extension, the quantity and the method 3 flag; a
 * failure must give an error code and no visible file. The job only points to its record, so the
 * record has to outlive the call.
 */
#include "spooler/output/PlainPrintToFile.h"

#include "imaging/OwnedOffscreen.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> itemsOf(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().front() != '.') // side files
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(PlainPrintToFile, NamesByBaseLengthAndMethod3Flag) {
    struct tCase {
        const char* name;
        const char* base;
        bool method3Flag;
        std::vector<std::string> files;
    };
    // Without the flag the two files are counted from _0001; with it one keeps the bare name and
    // the other adds " copy", which sorts first because a space comes before a dot. The 26-letter
    // base is cut to 22, ending at v, only with the flag. In ../x the first dot becomes _ and the
    // slash becomes -.
    const tCase cases[] = {
        {"counted", "Order", false, {"Order_0001.png", "Order_0002.png"}},
        {"long base keeps 63 characters",
         "Abcdefghijklmnopqrstuvwxyz",
         false,
         {"Abcdefghijklmnopqrstuvwxyz_0001.png", "Abcdefghijklmnopqrstuvwxyz_0002.png"}},
        {"method 3 flag: 22 characters, then copy",
         "Abcdefghijklmnopqrstuvwxyz",
         true,
         {"Abcdefghijklmnopqrstuv copy.png", "Abcdefghijklmnopqrstuv.png"}},
        {"crafted base stays in the folder", "../x", false, {"_.-x_0001.png", "_.-x_0002.png"}},
    };
    Rect bounds;
    SetRect(bounds, 0, 0, 3, 2);
    vorn::tOwnedOffscreen page(myNewGWorld(&bounds));
    for (const tCase& c : cases) {
        TempDir dir;
        tSpecialPrintToFilePref record;
        record.fileType = 9;
        record.baseName.assign(c.base);
        record.extension.assign(".png");
        tPlainPrintToFileJob job;
        job.record = &record;
        job.quantity = 2;
        job.method3Flag = c.method3Flag;
        ASSERT_EQ(Print2File(job, dir.path(), page.get()), noErr) << c.name;
        EXPECT_EQ(itemsOf(dir.path()), c.files) << c.name;
    }
}

TEST(PlainPrintToFile, FailuresReportAnError) {
    TempDir dir;
    Rect bounds;
    SetRect(bounds, 0, 0, 3, 2);
    vorn::tOwnedOffscreen page(myNewGWorld(&bounds));
    tSpecialPrintToFilePref record;
    record.fileType = 99;
    record.baseName.assign("Order");
    tPlainPrintToFileJob job;
    job.record = &record;
    // A folder that does not exist has its own code; for format 99 any error will do.
    EXPECT_EQ(Print2File(job, dir / "missing", page.get()), kPrintToFileFolderUnresolved);
    EXPECT_NE(Print2File(job, dir.path(), page.get()), noErr);
    EXPECT_TRUE(itemsOf(dir.path()).empty());
}

} // namespace

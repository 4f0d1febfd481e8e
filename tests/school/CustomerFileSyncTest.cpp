// Customer files brought in line with the student database: only a plain "<ID>.info" inside the
// folder is rewritten, whatever the school office's data puts in the ID.

#include "school/CustomerFileSync.h"

#include "SchoolFixture.h"
#include "school/CustomerBeside.h"
#include "sittings/CustomerOrderFiles.h"

namespace {

namespace fs = std::filesystem;

// Makes and reads back real customer files, so the tests see what a run left on disk.
class CustomerFileSyncTest : public SchoolFixture {
protected:
    // A customer file in the sitting with the yearbook photo name set (kept by the rewrite).
    void customerFile(const std::string& id) {
        // A failed ASSERT leaves only this helper; the calling test goes on, with the failure
        // recorded.
        ASSERT_TRUE(ensureCustomerFile(fSitting, id));
        FSSpec info;
        ASSERT_EQ(myMakeFSSpecFromPath(fSitting / (id + ".info"), &info), noErr);
        tCustOrder record;
        ASSERT_EQ(readCustomerInfo2(info, &record), noErr);
        // The sync has no value for this field, so finding it afterwards proves the rest of the
        // record was carried over.
        record.yearbookPhotoFileName = Str31(id + "_1.jpg");
        ASSERT_EQ(writeCustomerInfo(info, &record), noErr);
    }
    static tCustOrder read(const fs::path& path) {
        FSSpec info;
        tCustOrder record;
        // EXPECT, not ASSERT, because ASSERT can only be used in a function returning void.
        EXPECT_EQ(myMakeFSSpecFromPath(path, &info), noErr);
        EXPECT_EQ(readCustomerInfo2(info, &record), noErr);
        return record;
    }
};

TEST_F(CustomerFileSyncTest, EachStudentWithAFileGetsItsFieldsAndTheRestAreCountedApart) {
    customerFile("1001");
    customerFile("1003");
    writeFile(fSitting / "1004.info", "short"); // cannot be read
    const fs::path outside = makeFolder("elsewhere");
    // Sound customer files outside the sitting, reached through a link and through an ID.
    ASSERT_TRUE(ensureCustomerFile(outside, "target"));
    // The target is a readable customer file, so a refusal must be due to the link and not to the
    // content.
    fs::create_symlink(outside / "target.info", fSitting / "1005.info");
    ASSERT_TRUE(ensureCustomerFile(outside, "x"));

    TStudentDatabase database;
    database.SetLoaded(true);
    // The six students cover the four outcomes: 1001 and 1003 are updated, 1002 is missing, 1004
    // fails, and 1005 and the ID with a path in it are refused.
    for (const auto& fields : std::vector<std::vector<std::string>>{{"1001", "Abel", "Room 1"},
                                                                    {"1002", "Baker"},
                                                                    {"1003", "Cole"},
                                                                    {"1004", "Dunn"},
                                                                    {"1005", "Eve"},
                                                                    {"../elsewhere/x", "Far"}})
        ASSERT_EQ(database.Add(TRecordObject::fromFields(fields)), RecordChange::done);

    long steps = 0;
    // The callback runs once per student, whatever the outcome, and false lets the run go on.
    const tCustomerSyncCounts counts = synchronizeCustomerFiles(fSitting, database, "Oak High", [&] {
        ++steps;
        return false;
    });
    EXPECT_EQ(counts.updated, 2);
    EXPECT_EQ(counts.missing, 1) << "1002 has no file";
    EXPECT_EQ(counts.refused, 2) << "a link and an ID naming another folder";
    EXPECT_EQ(counts.failed, 1) << "the short file";
    EXPECT_EQ(steps, 6);

    const tCustOrder abel = read(fSitting / "1001.info");
    EXPECT_EQ(abel.textFields[0].text(), "1001");
    EXPECT_EQ(abel.textFields[1].text(), "Abel");
    EXPECT_EQ(abel.textFields[2].text(), "Room 1");
    // Abel's record has only three fields, so the fourth text stays empty.
    EXPECT_EQ(abel.textFields[3].text(), "");
    // This is 1 although three texts were filled: it marks a synchronized file and is no count.
    // The files the run must not touch are checked below by its still being 0.
    EXPECT_EQ(abel.textFieldsFilled, 1);
    EXPECT_EQ(abel.schoolName.text(), "Oak High");
    EXPECT_EQ(abel.yearbookPhotoFileName.text(), "1001_1.jpg") << "the rest of the file is kept";

    EXPECT_FALSE(fs::exists(fSitting / "1002.info")) << "a missing file is not made";
    // A file that cannot be read keeps its content and is not replaced by a fresh record.
    EXPECT_EQ(readFileText(fSitting / "1004.info"), "short");
    EXPECT_EQ(read(outside / "target.info").textFieldsFilled, 0);
    // The link itself also stays, neither removed nor replaced by a plain file.
    EXPECT_TRUE(fs::is_symlink(fSitting / "1005.info"));
    EXPECT_EQ(read(outside / "x.info").textFieldsFilled, 0);
}

TEST_F(CustomerFileSyncTest, AStopEndsTheRunAfterTheStudentInHand) {
    customerFile("1");
    customerFile("2");
    TStudentDatabase database;
    database.SetLoaded(true);
    ASSERT_EQ(database.Add(TRecordObject::fromFields({"1", "Abel"})), RecordChange::done);
    ASSERT_EQ(database.Add(TRecordObject::fromFields({"2", "Baker"})), RecordChange::done);
    // The callback asks to stop at the first call, yet one student is updated: the question comes
    // after the student's file is written. The second student's file stays as it was made.
    const tCustomerSyncCounts counts = synchronizeCustomerFiles(fSitting, database, "Oak", [] { return true; });
    EXPECT_TRUE(counts.stopped);
    EXPECT_EQ(counts.updated, 1);
    EXPECT_EQ(read(fSitting / "2.info").textFieldsFilled, 0);
}

} // namespace

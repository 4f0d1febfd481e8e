/*
 * Tests the lookups that go from an image file name to a student record in the open database. The
 * fixture fills a database and installs its address in gOpenStudentDatabase, the global through
 * which the lookups reach it. They take the student key from the file name, then copy the record's
 * fields into a record structure or a single string.
 */
#include "school/StudentLookups.h"

#include <gtest/gtest.h>

class StudentLookupsTest : public testing::Test {
protected:
    void SetUp() override {
        fDatabase.Load({TRecordObject::fromFields({"SMITH", "Smith", "Al"}),
                        TRecordObject::fromFields({"SMYTHE", "Smythe", "Zoe"})});
        // Field 25 lies beyond the form and tells apart the lookup that copies the whole record
        // from the one that copies the shown fields.
        TRecordObject withMore = TRecordObject::fromFields({"JONES", "Jones"});
        withMore.Set(25, "beyond the form");
        ASSERT_EQ(fDatabase.Add(withMore), RecordChange::done);
        fInstallations.Install(gOpenStudentDatabase, &fDatabase);
    }

    TStudentDatabase fDatabase;
    // Members are destroyed in reverse order, so this goes before fDatabase, whose address it was
    // given.
    vorn::CInstallations fInstallations;
};

TEST_F(StudentLookupsTest, NothingAnswersWithoutAnOpenDatabase) {
    // Restoring takes the database out of the global again, so the lookups below find none open.
    fInstallations.Restore();
    tRecordStruct record;
    Str255 value("kept");
    EXPECT_FALSE(findStudentRecordForFile("SMITH_0001.jpg", &record));
    EXPECT_FALSE(findInDatabaseAndReturnString("SMITH_0001.jpg", 2, value));
    EXPECT_EQ(value.text(), "kept");
    EXPECT_EQ(studentRecordLookup(&record, "SMITH_0001.jpg"), 0);
}

TEST_F(StudentLookupsTest, AFileFindsItsStudentAndNeverTheNextOne) {
    struct Case {
        const char* file;
        const char* last; // empty: no record
    };
    // The key ends at the underscore or, without one, at the extension: "smith_2.jpg" gives
    // "smith", which matches SMITH. "SMITHSON" and "SMI" sort next to held keys and must still
    // find nothing.
    const Case cases[] = {{"SMITH_0001.jpg", "Smith"}, {"smith_2.jpg", "Smith"}, {"SMYTHE.jpg", "Smythe"},
                          {"SMITHSON_0001.jpg", ""},   {"SMI_1.jpg", ""},        {"", ""}};
    for (const Case& c : cases) {
        tRecordStruct record;
        const bool found = findStudentRecordForFile(c.file, &record);
        EXPECT_EQ(found, *c.last != 0) << c.file;
        if (found) {
            EXPECT_EQ(record.fields[2].text(), c.last) << c.file;
        }
        Str255 value("kept");
        // True here means that a database was open, not that a student was found. On a miss the
        // string keeps its old text, so callers cannot tell a miss from the result alone.
        EXPECT_TRUE(findInDatabaseAndReturnString(c.file, 2, value)) << c.file;
        EXPECT_EQ(value.text(), *c.last ? c.last : "kept") << c.file;
    }
}

TEST_F(StudentLookupsTest, TheDropPageGetsTheShownFieldsOnly) {
    tRecordStruct record;
    record.fields[30] = Str255("stale");
    ASSERT_TRUE(findStringAndCopyToDatabaseStructure("JONES_7.jpg", &record));
    EXPECT_EQ(record.fields[2].text(), "Jones");
    EXPECT_TRUE(record.fields[25].empty());
    EXPECT_TRUE(record.fields[30].empty());
    tRecordStruct full;
    ASSERT_TRUE(findStudentRecordForFile("JONES_7.jpg", &full));
    EXPECT_EQ(full.fields[25].text(), "beyond the form");
    // A miss clears the structure as well, so the previous student's name cannot stay on the page.
    record.fields[2] = Str255("stale");
    EXPECT_FALSE(findStringAndCopyToDatabaseStructure("NOBODY_1.jpg", &record));
    EXPECT_TRUE(record.fields[2].empty());
}

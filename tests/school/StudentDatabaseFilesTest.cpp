/*
 * Exercises how student databases and label templates travel to and from disk. The tests fill a
 * database in memory, pass it through load, backup or export, then compare the file's text, the
 * database's flags and the messages the fixture collected. They pin down how the two ways of
 * writing differ: a backup returns noErr without writing when nothing changed or the load had
 * failed, while an export writes an unchanged database too and returns an error after a failed
 * load. Other tests cover which school names give a file path and which database a linked sitting
 * leads to.
 */
#include "school/StudentDatabaseFiles.h"

#include "SchoolFixture.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/ResultCodes.h"

namespace {

TRecordObject student(const std::string& id, const std::string& last = {}) {
    return TRecordObject::fromFields({id, last});
}

} // namespace

class StudentDatabaseFilesTest : public SchoolFixture {
protected:
    void SetUp() override {
        SchoolFixture::SetUp();
        fDatabaseFolder = makeFolder("VORN DATABASE FOLDER");
    }

    std::filesystem::path fDatabaseFolder;
};

TEST_F(StudentDatabaseFilesTest, AnExportedDatabaseLoadsBackTheSame) {
    TStudentDatabase database;
    // The IDs come in as 20, 10 and then 15, while At() counts from 1 in ID order, so the
    // comparison below also shows that the reloaded database arrives at 10, 15, 20.
    database.Load({student("20", "Lane"), student("10", "Abel")});
    ASSERT_EQ(database.Add(student("15", "Moss")), RecordChange::done);
    const std::filesystem::path file = fDatabaseFolder / "Lincoln High";
    ASSERT_EQ(exportStudentDatabase(database, file, '\t'), noErr);
    // Add had marked the database as changed; a successful export takes the mark away, so a
    // following backup has nothing to write.
    EXPECT_FALSE(database.IsChanged());
    EXPECT_EQ(finderInfoOf(file).type, fourCC("TEXT"));
    EXPECT_EQ(finderInfoOf(file).creator, fourCC("KUVz"));

    TStudentDatabase loaded;
    ASSERT_TRUE(loadStudentDatabase(loaded, file, '\t'));
    ASSERT_EQ(loaded.GetSize(), 3);
    for (long p = 1; p <= 3; ++p)
        EXPECT_EQ(*loaded.At(p), *database.At(p));
    EXPECT_TRUE(fMessages.texts().empty());
}

TEST_F(StudentDatabaseFilesTest, ARefusedImportChangesNothingAndSaysWhichLine) {
    const std::filesystem::path import = fRoot / "office.txt";
    // The third line holds a field of 300 characters, above the limit of 255, and takes the two
    // good lines before it down with it.
    writeFile(import, "30\tNew\r\n31\tNewer\r\n32\t" + std::string(300, 'x') + "\r\n");
    std::vector<TRecordObject> records{student("left")};
    EXPECT_FALSE(readStudentFile(import, '\t', &records));
    // The vector is emptied on refusal, so the caller can go on neither with the record it passed
    // in nor with part of the import.
    EXPECT_TRUE(records.empty());
    ASSERT_EQ(fMessages.texts().size(), 1u) << "one message";
    EXPECT_NE(fMessages.texts()[0].find("line 3"), std::string::npos) << fMessages.texts()[0];
    EXPECT_NE(fMessages.texts()[0].find("office.txt"), std::string::npos) << fMessages.texts()[0];
}

TEST_F(StudentDatabaseFilesTest, ADatabaseThatFailedToLoadIsNeverWrittenOver) {
    const std::filesystem::path file = fDatabaseFolder / "Lincoln High";
    const std::string damaged = "1\tOne\r" + std::string(45, '\t') + "x\r";
    writeFile(file, damaged);
    TStudentDatabase database;
    database.Load({student("old")});
    EXPECT_FALSE(loadStudentDatabase(database, file, '\t'));
    EXPECT_FALSE(database.IsLoaded());
    EXPECT_EQ(database.FindKeyRecord("old")->Key(), "old") << "the database is left as it was";
    // The removal gives the backup a change to write. Without it the backup would pass for lack of
    // changes and show nothing about the failed load.
    ASSERT_TRUE(database.Remove(1));
    EXPECT_EQ(backupStudentDatabase(database, file, '\t'), noErr) << "the automatic backup passes quietly";
    EXPECT_EQ(readFileText(file), damaged);
    EXPECT_NE(exportStudentDatabase(database, file, '\t'), noErr);
    EXPECT_EQ(readFileText(file), damaged);
    EXPECT_EQ(fMessages.texts().size(), 2u) << "the refused load and the refused export";
}

TEST_F(StudentDatabaseFilesTest, ANewSchoolStartsEmptyAndItsBackupLeavesAnEmptyFile) {
    const auto file = studentDatabaseFile(fDatabaseFolder, "Oak School");
    ASSERT_TRUE(file);
    TStudentDatabase database;
    // A file that does not exist loads as an empty database with IsLoaded() true, unlike a file
    // that exists and is refused.
    ASSERT_TRUE(loadStudentDatabase(database, *file, '\t'));
    EXPECT_TRUE(database.IsLoaded());
    EXPECT_EQ(backupStudentDatabase(database, *file, '\t'), noErr);
    EXPECT_FALSE(exists(*file)) << "nothing changed, nothing written";
    EXPECT_EQ(exportStudentDatabase(database, *file, '\t'), noErr);
    EXPECT_EQ(readFileText(*file), "");
}

TEST_F(StudentDatabaseFilesTest, AFieldHoldingTheDelimiterStopsTheExportBeforeTheFileIsTouched) {
    const std::filesystem::path file = fDatabaseFolder / "Lincoln High";
    writeFile(file, "before\r");
    TStudentDatabase database;
    // With a comma as delimiter this name would read back as two fields and shift the later
    // columns. The same record goes out with a TAB below, since no field holds one.
    database.Load({student("1", "Last, First")});
    EXPECT_NE(exportStudentDatabase(database, file, ','), noErr);
    EXPECT_EQ(readFileText(file), "before\r");
    EXPECT_EQ(fMessages.texts().size(), 1u);
    EXPECT_EQ(exportStudentDatabase(database, file, '\t'), noErr);
}

TEST_F(StudentDatabaseFilesTest, SchoolNamesBecomeFileNamesOnlyWhenSafe) {
    struct Case {
        const char* name;
        bool taken;
    };
    const Case cases[] = {{"Lincoln High 2026", true}, {"", false}, {"../etc", false}, {"a/b", false},
                          {".hidden", false},          {"..", false}, {"Bad\x01", false}};
    for (const Case& c : cases) {
        const auto file = studentDatabaseFile(fDatabaseFolder, c.name);
        EXPECT_EQ(file.has_value(), c.taken) << c.name;
        // An optional must not be dereferenced when empty, so the folder is compared just for the
        // accepted name.
        if (file) {
            EXPECT_EQ(file->parent_path(), fDatabaseFolder) << c.name;
        }
    }
}

TEST_F(StudentDatabaseFilesTest, ASittingFindsItsDatabaseOnlyInTheDatabaseFolder) {
    const std::filesystem::path file = fDatabaseFolder / "Lincoln High";
    writeFile(file, "1\tOne\r");
    EXPECT_EQ(databaseOfSittingFolder(fSitting, fDatabaseFolder), std::nullopt) << "no link, no database";
    ASSERT_TRUE(linkSittingFolderToDatabase(fSitting, file));
    EXPECT_EQ(databaseOfSittingFolder(fSitting, fDatabaseFolder), file);

    // A link to a file elsewhere leads to the file of that name in the database folder, or nowhere.
    const std::filesystem::path elsewhere = makeFolder("elsewhere");
    writeFile(elsewhere / "Lincoln High", "9\tNine\r");
    writeFile(elsewhere / "Secret", "x\r");
    // Both folders hold a "Lincoln High". The link contributes its file name, and the file in the
    // database folder is the one returned.
    ASSERT_TRUE(linkSittingFolderToDatabase(fSitting, elsewhere / "Lincoln High"));
    EXPECT_EQ(databaseOfSittingFolder(fSitting, fDatabaseFolder), file);
    // "Secret" exists in the other folder alone, so the lookup ends with no database and a message
    // to the operator.
    ASSERT_TRUE(linkSittingFolderToDatabase(fSitting, elsewhere / "Secret"));
    EXPECT_EQ(databaseOfSittingFolder(fSitting, fDatabaseFolder), std::nullopt);
    EXPECT_TRUE(shown("Original Database File could not be found!"));
}

TEST_F(StudentDatabaseFilesTest, LabelTemplateFilesRoundTripAndShortOnesAreTold) {
    tFieldLabels labels;
    labels[0] = "ID";
    labels[19] = "Teacher";
    const std::filesystem::path file = fDatabaseFolder / kLabelTemplateFileName;
    ASSERT_EQ(writeLabelTemplate(file, labels), noErr);
    EXPECT_EQ(finderInfoOf(file).type, fourCC("kuvl"));
    tFieldLabels read;
    ASSERT_TRUE(readLabelTemplate(file, &read));
    EXPECT_EQ(read, labels);

    // 19 labels of 256 bytes give 4864 bytes, one label short of the 5120 that 20 labels take. The
    // output labels must survive the refusal.
    writeFile(file, std::string(256 * 19, '\0'));
    tFieldLabels untouched = labels;
    EXPECT_FALSE(readLabelTemplate(file, &untouched));
    EXPECT_EQ(untouched, labels);
    EXPECT_EQ(fMessages.texts().size(), 1u);
}

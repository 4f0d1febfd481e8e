// What school work asks of the student database before it goes on: the sitting's database named
// for the confirmation, the schools offered instead, the confirmation only when the database is
// in use; and the group photos a sitting's folder holds.

#include "school/StudentDatabaseChecks.h"

#include "SchoolFixture.h"
#include "platform/toolbox/Installed.h"
#include "preferences/general/DatabaseSettings.h"
#include "school/GroupPhotos.h"
#include "school/StudentDatabaseFiles.h"

namespace {

class StudentDatabaseChecksTest : public SchoolFixture {
protected:
    void SetUp() override {
        SchoolFixture::SetUp();
        fDatabaseFolder = makeFolder("VORN DATABASE FOLDER");
        // The preferences are one shared object, so a test's change would reach later tests. The
        // copy is captured by value because this local is gone by the time it is put back.
        const tDatabasePrefs saved = *getMyDatabasePrefs();
        fInstallations.Keep([saved] { *getMyDatabasePrefs() = saved; });
    }

    std::filesystem::path fDatabaseFolder;
    vorn::CInstallations fInstallations;
};

TEST_F(StudentDatabaseChecksTest, TheConfirmationNamesTheDatabaseTheSittingIsLinkedTo) {
    // No link yet: the name is a text to show the operator, and the missing file is what tells a
    // caller that there is no database.
    EXPECT_EQ(databaseToConfirm(fSitting, fDatabaseFolder).name, kNoDatabaseSelected);
    EXPECT_EQ(databaseToConfirm(fSitting, fDatabaseFolder).file, std::nullopt);

    const std::filesystem::path file = fDatabaseFolder / "Lincoln High";
    writeFile(file, "1\tOne\r");
    ASSERT_TRUE(linkSittingFolderToDatabase(fSitting, file));
    const tDatabaseToConfirm linked = databaseToConfirm(fSitting, fDatabaseFolder);
    EXPECT_EQ(linked.name, "Lincoln High");
    EXPECT_EQ(linked.file, file);

    // The link stays in the sitting folder while its database is gone. That has a text of its own,
    // so the operator can tell it from a sitting that was not linked.
    std::filesystem::remove(file);
    EXPECT_EQ(databaseToConfirm(fSitting, fDatabaseFolder).name, kDatabaseNotFound);
    EXPECT_EQ(databaseToConfirm(fSitting, fDatabaseFolder).file, std::nullopt);
}

// A hidden temporary file, the label template, the alias file and a subfolder all lie beside the
// databases and must not be offered as schools. The names come back sorted although Washington is
// written first, and a missing folder gives an empty list.
TEST_F(StudentDatabaseChecksTest, TheSchoolsOfferedAreTheDatabaseFilesOnly) {
    writeFile(fDatabaseFolder / "Washington", "1\r");
    writeFile(fDatabaseFolder / "Lincoln High", "1\r");
    writeFile(fDatabaseFolder / ".Lincoln High.tmp", "1\r");
    writeFile(fDatabaseFolder / kLabelTemplateFileName, "labels");
    writeFile(fDatabaseFolder / kDatabaseAliasFileName, "link");
    (void)makeFolder("VORN DATABASE FOLDER/Old Years");
    EXPECT_EQ(schoolDatabaseNames(fDatabaseFolder), (std::vector<std::string>{"Lincoln High", "Washington"}));
    EXPECT_TRUE(schoolDatabaseNames(fDatabaseFolder / "missing").empty());
}

TEST_F(StudentDatabaseChecksTest, TheOperatorConfirmsOnlyWhileTheDatabaseIsInUse) {
    // Static because the installed function is a plain function pointer: a lambda that captured
    // these could not be converted to one.
    static int asked;
    static bool answer;
    // Statics keep their values when the test is repeated in the same process, so the count is set
    // back here.
    asked = 0;
    fInstallations.Install(gConfirmStudentDatabase, +[] {
        ++asked;
        return answer;
    });
    getMyDatabasePrefs()->useDatabase = 0;
    // With the database off the answer is yes without asking, so school work goes on; the count of
    // 0 shows that no window was called for.
    EXPECT_TRUE(confirmDatabaseWindow());
    EXPECT_EQ(asked, 0);
    getMyDatabasePrefs()->useDatabase = 1;
    for (const bool given : {true, false}) {
        answer = given;
        EXPECT_EQ(confirmDatabaseWindow(), given);
    }
    EXPECT_EQ(asked, 2);
}

// Matching ignores case and needs no extension, but the number must end where the title does, so
// 10 and 11 are not taken for 1. Titles are in capitals whatever the file is called, and they
// follow the numbers: 2 comes before 10, which sorting by name would turn round.
TEST_F(StudentDatabaseChecksTest, GroupPhotosAreFoundByTheBeginningOfTheirNames) {
    writeFile(fSitting / "GROUP PHOTO 10.jpg", "jpeg");
    writeFile(fSitting / "group photo 2.JPG", "jpeg");
    writeFile(fSitting / "GROUP PHOTO 3", "jpeg");
    writeFile(fSitting / "GROUP PHOTOS.txt", "notes");
    writeFile(fSitting / "GROUP PHOTO 11.jpg", "jpeg");
    const std::vector<tGroupPhoto> photos = groupPhotosIn(fSitting);
    std::vector<std::pair<std::string, std::string>> found;
    for (const tGroupPhoto& photo : photos)
        found.emplace_back(photo.title, photo.file.filename().string());
    EXPECT_EQ(found, (std::vector<std::pair<std::string, std::string>>{{"GROUP PHOTO 2", "group photo 2.JPG"},
                                                                      {"GROUP PHOTO 3", "GROUP PHOTO 3"},
                                                                      {"GROUP PHOTO 10", "GROUP PHOTO 10.jpg"}}))
        << "GROUP PHOTO 1 is none of 10 and 11";
}

} // namespace

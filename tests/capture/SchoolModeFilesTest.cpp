/*
 * In school mode the camera handler's file check compares a file's name with the current student,
 * and these tests pin down when that comparison applies and how strict it is. Each test sets the
 * student, preferences and sitting state on one shared handler, then asks valid(), which puts the
 * file on disk first if need be. The check can also change the handler: outside a started sitting
 * it fills in an unknown student.
 */
#include "CaptureFixture.h"

namespace {

struct StudentCase {
    const char* name;
    const char* student;
    const char* file;
    bool exactMatch;
    bool valid;
};

} // namespace

class SchoolModeFiles : public CaptureFixture {
protected:
    // School mode and a started sitting together switch the name comparison on; the tests below
    // turn one or the other off again.
    void SetUp() override {
        CaptureFixture::SetUp();
        getMyInputPrefs()->schoolPhotographyMode = 1;
        fHandler->SetStartSitting(true);
    }

    // Creates a missing file with dummy content, but keeps one the test has prepared, so its type
    // or image data survives until the check.
    bool valid(const std::string& fileName) {
        if (!exists(fSitting / fileName))
            writeFile(fSitting / fileName, "x");
        CFileObject file(itemSpec(fSitting, fileName));
        // The qualified call runs the camera base's own check, bypassing any override.
        return fHandler->TCameraHandler::IsValidFile(&file);
    }
};

TEST_F(SchoolModeFiles, FileMustBelongToTheStudent) {
    // Without exactMatch the student's name must be followed by a break such as "_", "." or a
    // space: for "Ann", "Ann copy.jpg" passes while "ANNA_0001.jpg" fails although it begins with
    // the same letters. With exactMatch the name part of "ann_0003.jpg" equals the student, again
    // ignoring case.
    const StudentCase cases[] = {
        {"same name and number", "Ann", "ANN_0001.jpg", false, true},
        {"case ignored", "ann", "Ann_0002.JPG", false, true},
        {"another student starting alike", "Ann", "ANNA_0001.jpg", false, false},
        {"longer surname", "Smith", "Smithson_0001.jpg", false, false},
        {"name then extension", "Ann", "Ann.jpg", false, true},
        {"name then space", "Ann", "Ann copy.jpg", false, true},
        {"another student", "Ann", "Bob_0001.jpg", false, false},
        {"exact: customer name equal", "Ann", "ann_0003.jpg", true, true},
        {"exact: prefix only", "Ann", "Anna_0003.jpg", true, false},
    };
    for (const StudentCase& c : cases) {
        fHandler->SetCurrentStudent(Str255(c.student));
        getMyDatabasePrefs()->exactMatch = c.exactMatch;
        EXPECT_EQ(valid(c.file), c.valid) << c.name;
    }
}

TEST_F(SchoolModeFiles, TestAppliesOnlyInSchoolSittingsWithoutAcceptAll) {
    // One file of another student is asked about throughout, so each changed answer comes from the
    // switch just set. Accept-all is turned off again before the sitting state is tried, since it
    // alone would let the file through.
    fHandler->SetCurrentStudent(Str255("Ann"));
    EXPECT_FALSE(valid("Bob_0001.jpg"));
    getMyInputPrefs()->schoolAcceptAllFiles = 1;
    EXPECT_TRUE(valid("Bob_0001.jpg")) << "accept-all";
    getMyInputPrefs()->schoolAcceptAllFiles = 0;
    fHandler->SetStartSitting(false);
    EXPECT_TRUE(valid("Bob_0001.jpg")) << "no started sitting, no special database mode";
    gIsSpecialDbMode = true;
    EXPECT_FALSE(valid("Bob_0001.jpg")) << "special database mode";
    getMyInputPrefs()->schoolPhotographyMode = 0;
    EXPECT_TRUE(valid("Bob_0001.jpg")) << "outside school mode";
}

TEST_F(SchoolModeFiles, OwnTextFilesAreNeverValid) {
    // With school mode off the student's name plays no part, so the refusal must come from the
    // file itself.
    getMyInputPrefs()->schoolPhotographyMode = 0;
    writeFile(fSitting / "notes.txt", "x");
    dress(fSitting / "notes.txt", "TEXT", "KUVz", {});
    EXPECT_FALSE(valid("notes.txt"));
    makeImage(fSitting, "photo.png");
    EXPECT_TRUE(valid("photo.png")) << "the file object's default type says nothing about the file";
}

TEST_F(SchoolModeFiles, UnknownStudentFoundFromTheFolderOnlyOutsideASitting) {
    writeFile(fSitting / "Carla.info", "");
    gIsSpecialDbMode = true;
    fHandler->SetStartSitting(false);
    // The check has a side effect here: it stores the student it found, which the next line reads
    // back.
    EXPECT_TRUE(valid("Carla_0001.jpg"));
    EXPECT_EQ(fHandler->GetCurrentStudent().toUtf8(), "Carla");

    fHandler->SetCurrentStudent(Str255("???"));
    fHandler->SetStartSitting(true);
    EXPECT_FALSE(valid("Carla_0001.jpg")) << "a started sitting compares the unknown student unchanged";
    EXPECT_EQ(fHandler->GetCurrentStudent().toUtf8(), "???");
}

TEST_F(SchoolModeFiles, UnknownStudentFallsBackToTheFileName) {
    gIsSpecialDbMode = true;
    fHandler->SetStartSitting(false);
    // The folder has no .info file this time, so the part of "Dora_0004.jpg" before the underscore
    // becomes the student.
    EXPECT_TRUE(valid("Dora_0004.jpg"));
    EXPECT_EQ(fHandler->GetCurrentStudent().toUtf8(), "Dora");
}

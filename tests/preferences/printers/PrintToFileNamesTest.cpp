/*
 * Tests how a print written to a file gets its name, from the naming method through the cleaning
 * of operator text to the claim of a free name on disk. The fixture replaces the sources of image
 * name, folder, database fields and time with fixed ones, so expected names can be written out in
 * full. Further tests fill the job record that carries these names and folders, whose contents
 * depend on the special method set beforehand. The claiming tests work on real files in a
 * temporary folder, because an existing file is what marks a name as taken.
 */
#include "preferences/printers/PrintToFileNames.h"

#include "PrintOutputRecordsSnapshot.h"
#include "platform/toolbox/ResultCodes.h"
#include "settings/CanvasModel.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class PrintToFileNames : public testing::Test {
protected:
    // The snapshot is a member and so is taken before this body resets the settings. Each test
    // then starts from factory settings, with "Print" as base name.
    PrintToFileNames() {
        setMyPrintToFilePrefToFactoryDefaults(getMyPrintToFilePrefs());
        fCanvas.name.assign("5x7");
        tPrintToFileNameSources& sources = fSources;
        // Reads fImage at call time, so a test can change the image name after the sources are
        // installed.
        sources.currentImageFileName = [this] { return fImage; };
        sources.currentImageFolder = [] { return fs::path("/photos/Sitting 12"); };
        sources.databaseNameFields = [] {
            tDatabaseNameFields fields;
            fields.nameFromFields = 1;
            // Index 3 here appears as nameField4 in the job record, and nameText[0] as nameText1:
            // the record counts from one.
            fields.nameField[3] = 4;
            fields.nameText[0].assign("Last");
            return fields;
        };
        sources.now = [] {
            DateTimeRec when;
            when.year = 2008;
            when.month = 12;
            when.day = 5;
            // An hour of one digit on purpose: the date name is then 20081205_93015, with
            // two-digit month and day but no zero before the 9.
            when.hour = 9;
            when.minute = 30;
            when.second = 15;
            return when;
        };
        fInstallations.Install(gPrintToFileNameSources, &fSources);
    }
    // Runs before the members are destroyed, so the global no longer points to fSources when that
    // goes away.
    ~PrintToFileNames() override { fInstallations.Restore(); }

    CPrintOutputRecordsSnapshot fSnapshot;
    tNewCanvasSizesVersion14 fCanvas;
    Str255 fImage{"IMG_0012.JPG"};
    tPrintToFileNameSources fSources;
    vorn::CInstallations fInstallations;
};

struct tNameCase {
    SInt16 method;
    const char* plain;
    const char* counted; // with counter 1
};

TEST_F(PrintToFileNames, NamePartFollowsTheNamingMethod) {
    // Methods 4 and 5 depend on the counter. Method 4 needs one to build canvas_counter_image, as
    // in 5x7_1_IMG_0012, and falls back to the base name without it. Method 5 uses the time only
    // without a counter. The unknown method 9 gives the base name.
    const tNameCase cases[] = {
        {1, "Print", "Print"},          {2, "5x7", "5x7"},
        {3, "IMG_0012", "IMG_0012"},    {4, "Print", "5x7_1_IMG_0012"},
        {5, "20081205_93015", "Print"}, {9, "Print", "Print"},
    };
    for (const tNameCase& c : cases) {
        getMyPrintToFilePrefs()->namingMethod = c.method;
        EXPECT_EQ(getPrintToFileName(&fCanvas).text(), c.plain) << "method " << c.method;
        EXPECT_EQ(getPrintToFileName(&fCanvas, 1).text(), c.counted) << "method " << c.method;
    }
}

// Operator text never leads out of the output folder nor hides the file.
TEST_F(PrintToFileNames, OperatorTextBecomesOneSafeName) {
    getMyPrintToFilePrefs()->baseName.assign("../Jobs/x");
    // The leading dot becomes an underscore and each slash a hyphen, while the second dot stays:
    // "../Jobs/x" gives "_.-Jobs-x".
    EXPECT_EQ(getPrintToFileName(&fCanvas).text(), "_.-Jobs-x");
    getMyPrintToFilePrefs()->namingMethod = kPrintToFileNameCanvas;
    fCanvas.name.assign("8:10");
    EXPECT_EQ(getPrintToFileName(&fCanvas).text(), "8-10");
    getMyPrintToFilePrefs()->namingMethod = kPrintToFileNameImage;
    fImage.assign(".hidden.jpg");
    // The image's extension is dropped and the leading dot replaced, so the result does not begin
    // with a dot.
    EXPECT_EQ(getPrintToFileName(&fCanvas).text(), "_hidden");
}

TEST_F(PrintToFileNames, JobRecordOfTheNormalMethodLeavesNothingBehind) {
    tPrintToFilePrefs& prefs = *getMyPrintToFilePrefs();
    prefs.fileType = 9;
    prefs.extension.assign(".PNG");
    prefs.wantedOrientation = 2;
    prefs.folder.name.assign("Output");
    setMySpecialPrintToFileMethod(1);
    tSpecialPrintToFilePref out;
    // The output record is filled with leftovers first, to show that the call clears fields the
    // normal method does not use.
    out.propertiesSwitch = 77;
    out.nameField2 = 5;
    out.folder.volume = 12;
    out.reserved[41] = 0xEE;
    getMySpecialPrintToFilePrefs(&out, &fCanvas);
    EXPECT_EQ(out.method, 1);
    EXPECT_EQ(out.baseName.text(), "Print");
    EXPECT_EQ(out.fileType, 9);
    EXPECT_EQ(out.orientation, 2);
    EXPECT_EQ(out.extension.text(), ".PNG");
    EXPECT_EQ(out.imageFolderPath.text(), "/photos/Sitting 12");
    EXPECT_EQ(out.imageFolderName.text(), "Sitting 12");
    const tSpecialPrintToFilePref zero;
    EXPECT_EQ(out.propertiesSwitch, 0);
    EXPECT_EQ(out.nameField2, 0);
    // Although the settings name the folder "Output", the job record of method 1 carries an empty
    // folder, equal to that of a new record.
    EXPECT_EQ(recordBytes(out.folder, ByteOrder::big), recordBytes(zero.folder, ByteOrder::big));
    EXPECT_EQ(out.reserved[41], 0);
}

TEST_F(PrintToFileNames, JobRecordOfTheYearbookCarriesItsFields) {
    tSpecialPrintToFilePref special;
    special.predefinedStringsFlag = 1;
    special.yearbookFolderName.assign("Class of 2009");
    special.yearbookWord = 1;
    // The special record and its method must both be set before the job record is requested, since
    // the call builds its result from them.
    setMySpecialPrintToFilePref(&special);
    setMySpecialPrintToFileMethod(3);
    getMyPrintToFilePrefs()->folder.name.assign("Yearbook");
    tSpecialPrintToFilePref out;
    getMySpecialPrintToFilePrefs(&out, &fCanvas);
    EXPECT_EQ(out.method, 3);
    EXPECT_EQ(out.yearbookFolderName.text(), "Class of 2009");
    EXPECT_EQ(out.predefinedStringsFlag, 1);
    // The naming method is still the factory one, which would give "Print"; method 3 takes the
    // image name instead.
    EXPECT_EQ(out.baseName.text(), "IMG_0012");
    EXPECT_EQ(out.folder.name.text(), "Yearbook");
    EXPECT_EQ(out.nameFromFields, 1);
    EXPECT_EQ(out.nameField4, 4);
    EXPECT_EQ(out.nameText1.text(), "Last");
}

TEST_F(PrintToFileNames, ExtensionsByFileType) {
    const std::pair<short, const char*> cases[] = {{0, ".???"},  {1, ".???"},  {2, ".tif"}, {3, ".jpg"}, {4, ".pct"},
                                                   {5, ".raw"},  {6, ".tif"},  {7, ".tga"}, {8, ".psd"}, {9, ".png"},
                                                   {10, ".jpg"}, {11, ".???"}, {-1, ".???"}};
    for (const auto& [type, extension] : cases)
        EXPECT_EQ(getExtensionFromFileType(type).text(), extension) << "type " << type;
}

// Claims from two writers of one folder, one after the other and each before it writes: the
// numbers are written without leading zeros, a number already taken in a padded form counts as
// taken, and no claim lands on a file that exists.
TEST_F(PrintToFileNames, ClaimsNeverShareANameNorTakeAnExistingFile) {
    TempDir folder;
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // first claim looks at the folder.
    std::ofstream(folder / "Print_001.jpg") << "an earlier print";
    std::ofstream(folder / "Print_3.jpg") << "another earlier print";
    const auto claim = [&] {
        Str31 name;
        fs::path file;
        EXPECT_EQ(claimPrintToFileName(folder.path(), Str255("Print"), Str255(".jpg"), &name, &file), noErr);
        EXPECT_EQ(file, folder / name.toUtf8());
        // The claim itself creates the file. This is what makes the next claim pass over the
        // number, even though nothing has been printed yet.
        EXPECT_TRUE(fs::exists(file)) << "claimed before anything is written";
        return name.toUtf8();
    };
    // 001 counts as 1 and 3 is taken, so the first claim fills the gap with 2. The second finds 1,
    // 2 and 3 taken and gets 4. After 0005 appears, the third gets 6.
    const std::string station = claim();
    const std::string spooler = claim();
    EXPECT_EQ(station, "Print_2.jpg");
    EXPECT_EQ(spooler, "Print_4.jpg");
    std::ofstream(folder / "Print_0005.jpg") << "written meanwhile in another padding";
    EXPECT_EQ(claim(), "Print_6.jpg");
    EXPECT_EQ(readFileText(folder / "Print_001.jpg"), "an earlier print");
    EXPECT_EQ(readFileText(folder / "Print_3.jpg"), "another earlier print");
    EXPECT_EQ(readFileText(folder / "Print_0005.jpg"), "written meanwhile in another padding");

    fs::path file;
    // This function takes the name as given and does not count upwards, so a taken name is an
    // error for the caller to handle.
    EXPECT_EQ(claimOutputFileName(folder.path(), Str255("Print_3.jpg"), &file), dupFNErr);
    ASSERT_EQ(claimOutputFileName(folder.path(), Str255("Print.jpg"), &file), noErr);
    EXPECT_EQ(file, folder / "Print.jpg");
    EXPECT_EQ(claimOutputFileName(folder.path(), Str255("Print.jpg"), &file), dupFNErr) << "claimed once only";
}

// Prints named with an upper-case extension before (".PSD", ".PNG", the older default) hold their
// numbers against the lower-case names written now, and the other way round for a settings
// record that still keeps the upper-case extension.
TEST_F(PrintToFileNames, AnExtensionInEitherCaseHoldsItsNumber) {
    struct tCase {
        const char* label;
        std::vector<const char*> lying; // the files in the folder
        const char* extension;
        const char* claimed;
    };
    // Numbers are held per extension without regard to case, so Print_1.PSD blocks 1 for ".psd"
    // but not for ".png". The new name keeps the case of the setting, as in Print_3.PSD.
    const tCase cases[] = {
        {"an older upper-case print", {"Print_1.PSD"}, ".psd", "Print_2.psd"},
        {"padded and upper case", {"Print_1.png", "Print_02.PNG"}, ".png", "Print_3.png"},
        {"another kind's number is free", {"Print_1.PSD"}, ".png", "Print_1.png"},
        {"an upper-case setting", {"Print_1.psd", "Print_2.Psd"}, ".PSD", "Print_3.PSD"},
    };
    for (const tCase& c : cases) {
        TempDir folder;
        for (const char* name : c.lying)
            std::ofstream(folder / name) << "an earlier print";
        Str31 name;
        fs::path file;
        ASSERT_EQ(claimPrintToFileName(folder.path(), Str255("Print"), Str255(c.extension), &name, &file), noErr)
            << c.label;
        EXPECT_EQ(name.toUtf8(), c.claimed) << c.label;
        // Reading the old files back matters where the file system ignores case: there a wrong
        // claim of Print_1.psd would open Print_1.PSD itself.
        for (const char* lying : c.lying)
            EXPECT_EQ(readFileText(folder / lying), "an earlier print") << c.label;
    }
}

TEST_F(PrintToFileNames, ClaimedNamesFitInThirtyOneCharacters) {
    TempDir folder;
    Str31 name;
    fs::path file;
    ASSERT_EQ(claimPrintToFileName(folder.path(), Str255("A very long base name of the school"), Str255(".jpg"), &name,
                                   &file),
              noErr);
    // Of the 31 characters "_1.jpg" needs 6, which leaves 25 for a base name of 35. The base is
    // cut, so the number and the extension stay whole.
    EXPECT_EQ(name.length(), 31u);
    EXPECT_EQ(name.text().substr(name.length() - 6), "_1.jpg");
    EXPECT_EQ(claimPrintToFileName(folder / "missing", Str255("Print"), Str255(".jpg"), &name, &file), dirNFErr);
}

} // namespace

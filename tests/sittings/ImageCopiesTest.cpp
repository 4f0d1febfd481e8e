/*
 * Checks how the pictures of a sitting are copied or converted into another folder. The first
 * tests call the plain name functions alone; the others go through the handler, on real files. For
 * those, the fixture fills a sitting folder with A.jpg and B.png, loads it, and keeps the target
 * folder as the volume and folder number that the saving calls take. Where a method would ask the
 * operator, the test first puts the answer into fQuestions or sets the preferences, then calls,
 * then looks at what lies in the folder. Names, contents, picture sizes and shown messages are the
 * evidence.
 */
#include "HandlerFixture.h"
#include "sittings/ImageCopyNames.h"

#include <gtest/gtest.h>

namespace {

// Each kind takes the extension the desktop knows it by, so image programs open the copies.
TEST(ImageCopyNames, ConvertedCopiesTakeTheExtensionOfTheirType) {
    struct Case {
        const char* source;
        short type;
        const char* expected;
    };
    // Only what follows the last dot is exchanged, so "a.b.jpg" as type 4 becomes "a.b.pct", and a
    // name without a dot gets the extension added. Several types can share an extension: 2 and 6
    // both give ".tif", 3 and 10 both ".jpg". Types 1 and 42 leave the name as it came.
    const Case cases[] = {
        {"IMG_0001.CR2", 3, "IMG_0001.jpg"},
        {"IMG_0001.CR2", 9, "IMG_0001.png"},
        {"IMG_0001.CR2", 7, "IMG_0001.tga"},
        {"IMG_0001.CR2", 8, "IMG_0001.psd"},
        {"scan", 2, "scan.tif"},
        {"IMG_0001.JPG", 6, "IMG_0001.tif"},
        {"a.b.jpg", 4, "a.b.pct"},
        {"IMG_0001.CR2", 5, "IMG_0001.raw"},
        {"IMG_0001.CR2", 10, "IMG_0001.jpg"},
        {"IMG_0001.CR2", 1, "IMG_0001.CR2"},
        {"IMG_0001.CR2", 42, "IMG_0001.CR2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(convertedCopyName(c.source, c.type), c.expected) << c.source << " type " << c.type;
    // The base gives way, not the extension: 70 letters are cut to 59, which with the four
    // characters of ".png" makes 63, the most a Str63 can hold.
    const std::string longBase(70, 'x');
    EXPECT_EQ(convertedCopyName(longBase + ".CR2", 9), std::string(59, 'x') + ".png");
}

TEST(ImageCopyNames, SpoolAndLongCopyCandidates) {
    struct Case {
        std::string name;
        long n;
        std::string expected;
    };
    const std::string base30(30, 'b');
    // The number and the extension are kept whole and the base is cut to make room. With 30
    // letters, "_t9" and ".jpg" take 7 characters and leave 24; "_t10" takes one more and leaves
    // 23. Both names come to 31 characters.
    const Case spool[] = {
        {"A.jpg", 1, "A_t1.jpg"},
        {"A.jpg", 12, "A_t12.jpg"},
        {"noext", 3, "noext_t3"},
        {base30 + ".jpg", 9, std::string(24, 'b') + "_t9.jpg"},
        {base30 + ".jpg", 10, std::string(23, 'b') + "_t10.jpg"},
    };
    for (const Case& c : spool) {
        EXPECT_EQ(spoolCopyCandidate(c.name, c.n), c.expected) << c.name << " " << c.n;
        // The limit counts the whole name, extension included, not just the base.
        EXPECT_LE(spoolCopyCandidate(c.name, c.n).size(), kSpoolCopyNameLimit);
    }
    // The number goes in front of the last dot, or at the end where the name has none. In
    // "a.b.jpg" the first dot belongs to the base.
    EXPECT_EQ(longCopyCandidate("A.jpg", 1), "A copy 1.jpg");
    EXPECT_EQ(longCopyCandidate("a.b.jpg", 2), "a.b copy 2.jpg");
    EXPECT_EQ(longCopyCandidate("scan", 3), "scan copy 3");
}

// Gives each test a loaded sitting of two images and an empty folder to copy into. The tests look
// positions up by name with positionOf where they need a certain image, so they do not lean on the
// list's order.
class ImageCopiesTest : public HandlerFixture {
protected:
    // The base class is set up first, then the images are written, and only then is the folder
    // loaded, as the handler has to find them there. B.png is 10 wide and 4 high, so that a
    // quarter turn shows in the size of a written copy.
    void SetUp() override {
        HandlerFixture::SetUp();
        fSitting = makeFolder("sitting");
        fSpool = makeFolder("spool");
        makeImage(fSitting, "A.jpg");
        makeImage(fSitting, "B.png", 10, 4);
        loadFolder(fSitting);
        fSpoolFolder = folderSpec(fSpool);
    }
    std::filesystem::path fSitting;
    std::filesystem::path fSpool;
    // Names the spool folder by vRefNum and parID, the pair handed to the saving calls.
    FSSpec fSpoolFolder;
};

TEST_F(ImageCopiesTest, SpoolCopiesGetAFreeNameAndReportWhereTheyWent) {
    const short a = positionOf("A.jpg");
    FSSpec saved;
    // The folder is still empty, so the copy keeps its source's own name and no numbered name is
    // tried.
    ASSERT_EQ(fHandler->SaveAndReturnSavedFSSpec(fSpoolFolder.vRefNum, fSpoolFolder.parID, a, &saved), noErr);
    EXPECT_EQ(saved.name.toUtf8(), "A.jpg");
    EXPECT_EQ(readFileText(fSpool / "A.jpg"), readFileText(fSitting / "A.jpg"));

    // With "A.jpg" and "A_t1.jpg" taken the copy is made as "A_t2.jpg", then given the long
    // copy name of its source.
    // Each name is told before the copy takes it (a kill in between leaves no unknown copy).
    writeFile(fSpool / "A_t1.jpg", "older job");
    std::vector<std::string> told;
    // Runs inside the saving call, once for each name about to be used. Whether the file exists
    // has to be checked here: once the call has returned, "A copy 1.jpg" is there in any case and
    // the order could no longer be seen.
    const auto naming = [&](const FSSpec& name) {
        EXPECT_EQ(name.vRefNum, fSpoolFolder.vRefNum);
        EXPECT_EQ(name.parID, fSpoolFolder.parID);
        told.push_back(name.name.toUtf8());
        EXPECT_FALSE(exists(fSpool / told.back())) << told.back() << " was told after the copy took it";
    };
    ASSERT_EQ(fHandler->SaveAndReturnSavedFSSpec(fSpoolFolder.vRefNum, fSpoolFolder.parID, a, &saved, naming), noErr);
    // Both names are told, in the order they are used: first the one the copy is made under, then
    // the one it ends with. A caller that notes them down can find the copy at either stage.
    EXPECT_EQ(told, (std::vector<std::string>{"A_t2.jpg", "A copy 1.jpg"}));
    EXPECT_EQ(saved.name.toUtf8(), "A copy 1.jpg");
    EXPECT_EQ(readFileText(fSpool / "A copy 1.jpg"), readFileText(fSitting / "A.jpg"));
    // The older job's file held the name "A_t1.jpg" and must come through with its text unchanged.
    EXPECT_EQ(readFileText(fSpool / "A_t1.jpg"), "older job");
    EXPECT_FALSE(exists(fSpool / "A_t2.jpg"));
}

TEST_F(ImageCopiesTest, SpoolCopyFailuresLeaveTheAnswerUnwritten) {
    FSSpec saved;
    // A marker value: if a failing call wrote to its answer, this name would be gone.
    saved.name = Str63("untouched");
    // Positions count from 1 and the sitting has two images, so 3 lies past the end and 0 before
    // the start.
    EXPECT_NE(fHandler->SaveAndReturnSavedFSSpec(fSpoolFolder.vRefNum, fSpoolFolder.parID, 3, &saved), noErr);
    EXPECT_NE(fHandler->SaveAndReturnSavedFSSpec(fSpoolFolder.vRefNum, fSpoolFolder.parID, 0, &saved), noErr);
    EXPECT_EQ(saved.name.toUtf8(), "untouched");

    // Here the position is good and the folder is not, so the failure comes from the copying
    // itself. Position 1 is A.jpg, the name the message has to give.
    EXPECT_NE(fHandler->SaveAndReturnSavedFSSpec(fSpoolFolder.vRefNum, kUnknownFolderID, 1, &saved), noErr);
    EXPECT_EQ(saved.name.toUtf8(), "untouched");
    // Which picture and why, in words.
    EXPECT_TRUE(shown("Image file 'A.jpg' could not be copied for the print: the folder could not be found (-120)."));
    EXPECT_TRUE(shown("You May Need to Send This Job Again… "));
}

TEST_F(ImageCopiesTest, ConvertedCopiesAreNamedTurnedAndLeaveTheHandlersRotation) {
    const short b = positionOf("B.png");
    // The image's own turn and the handler's are set apart on purpose, 90 against 0, to show which
    // of the two the conversion uses.
    fHandler->GetImage(b)->SetRotation(90);
    fHandler->SetRotationFloat(0);
    ASSERT_TRUE(
        fHandler->SaveAsCustomType(fSpoolFolder.vRefNum, fSpoolFolder.parID, b, false, 9, false, Point{}, Str255()));
    // The handler worked once, at the image's 90 degrees, and is back at its own 0 afterwards. A
    // conversion that left 90 behind would turn whatever the handler treats next.
    EXPECT_EQ(fHandler->fRotationSeen, (std::vector<float>{90}));
    EXPECT_EQ(fHandler->GetRotation(), 0.f);

    vorn::tOwnedOffscreen written(getGWorldFromFileSpec(itemSpec(fSpool, "B.png")));
    ASSERT_TRUE(written);
    Rect bounds;
    GetPortBounds(written.get(), &bounds);
    EXPECT_EQ(bounds.right - bounds.left, 4); // turned: the source is 10 wide and 4 high
    EXPECT_EQ(bounds.bottom - bounds.top, 10);

    // A name given is used as it stands.
    ASSERT_TRUE(fHandler->SaveAsCustomType(fSpoolFolder.vRefNum, fSpoolFolder.parID, b, false, 3, false, Point{},
                                           Str255("chosen.png")));
    EXPECT_TRUE(exists(fSpool / "chosen.png"));
    // Type 3 writes a JPEG although the given name ends in ".png". The content is checked, since
    // the name says nothing about it here.
    FSSpec chosen = itemSpec(fSpool, "chosen.png");
    EXPECT_TRUE(CheckIfJPEGFile(&chosen));
}

// Copies named before the desktop's extensions were used (".TARGA", ".PICT", ".TIFF") are still
// taken and read: the station knows a picture by its content, not by its name.
TEST_F(ImageCopiesTest, CopiesOfTheOlderNamesAreStillRead) {
    const short b = positionOf("B.png");
    const std::filesystem::path older = makeFolder("older copies");
    struct Case {
        short type;
        const char* made;
        const char* olderName;
    };
    // Each copy is first made under today's name, which also proves the extension for its type,
    // and then moved to a second folder under the older name. Its bytes stay the same, so only the
    // name can make a difference to the reading.
    for (const Case c : {Case{7, "B.tga", "B.TARGA"}, Case{4, "B.pct", "B.PICT"}, Case{2, "B.tif", "B.TIFF"}}) {
        ASSERT_TRUE(fHandler->SaveAsCustomType(fSpoolFolder.vRefNum, fSpoolFolder.parID, b, false, c.type, false,
                                               Point{}, Str255()))
            << c.made;
        ASSERT_TRUE(exists(fSpool / c.made));
        std::filesystem::rename(fSpool / c.made, older / c.olderName);
        const FSSpec copy = itemSpec(older, c.olderName);
        // Being recognised and being decoded are two separate steps, and both have to work without
        // help from the extension. The image is not turned in this test, so the size must still be
        // 10 by 4.
        EXPECT_TRUE(isValidQTFile(copy)) << c.olderName;
        vorn::tOwnedOffscreen read(getGWorldFromFileSpec(copy));
        ASSERT_TRUE(read) << c.olderName;
        Rect bounds;
        GetPortBounds(read.get(), &bounds);
        EXPECT_EQ(bounds.right - bounds.left, 10) << c.olderName;
        EXPECT_EQ(bounds.bottom - bounds.top, 4) << c.olderName;
    }
}

TEST_F(ImageCopiesTest, CopiesIntoAFolderListOnlyWhatWasCopied) {
    std::vector<std::unique_ptr<CFileObject>> copies;
    fHandler->SaveAllToFolder(fSpoolFolder.vRefNum, fSpoolFolder.parID, false, &copies);
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_TRUE(exists(fSpool / "A.jpg"));
    EXPECT_TRUE(exists(fSpool / "B.png"));

    // A second run without replacing gets copy names, and lists those.
    copies.clear();
    // The folder already holds A.jpg and B.png from the first run, and false as the third argument
    // forbids replacing them.
    fHandler->SaveAllToFolder(fSpoolFolder.vRefNum, fSpoolFolder.parID, false, &copies);
    ASSERT_EQ(copies.size(), 2u);
    // The exact copy names are left open. What counts is that the list gives the names really
    // used, neither of them the original one, and that each listed file exists.
    for (const auto& copy : copies) {
        const std::string name = copy->GetFileSpec().name.toUtf8();
        EXPECT_NE(name, "A.jpg");
        EXPECT_NE(name, "B.png");
        EXPECT_TRUE(exists(fSpool / name)) << name;
    }

    // Emptied first, so that nothing from the run before can be taken for an entry of the failing
    // one: an image that could not be copied must not be listed.
    copies.clear();
    fHandler->SaveAllToFolder(fSpoolFolder.vRefNum, kUnknownFolderID, false, &copies);
    EXPECT_TRUE(copies.empty());
}

TEST_F(ImageCopiesTest, SavingAllOrMarkedConvertsEachChosenImage) {
    FSSpec target = fSpoolFolder;
    // The answer stands for a folder, which volume and folder number already identify, so the name
    // is emptied.
    target.name = Str63();
    fQuestions.fFolder = target;
    // Type 9 is PNG: A.jpg arrives as "A.png", while B.png keeps its name.
    fQuestions.fFileType = 9;
    fHandler->SaveAllOrMarkedAs(cSaveAllImagesAs, true);
    EXPECT_TRUE(exists(fSpool / "A.png"));
    EXPECT_TRUE(exists(fSpool / "B.png"));

    // Marked only, and declining the type dialog saves nothing.
    const auto marked = makeFolder("marked");
    FSSpec markedFolder = folderSpec(marked);
    markedFolder.name = Str63();
    fQuestions.fFolder = markedFolder;
    // Answering the type question with 0 declines it.
    fQuestions.fFileType = 0;
    fHandler->SaveAllOrMarkedAs(1191, false);
    EXPECT_TRUE(entriesOf(marked).empty());
    // Type 1 keeps the file's own name, as in the table of converted names. Only B.png is marked,
    // so A.jpg must stay out of the folder.
    fQuestions.fFileType = 1;
    fHandler->GetImage(positionOf("B.png"))->MarkImage(true);
    fHandler->SaveAllOrMarkedAs(1191, false);
    EXPECT_TRUE(exists(marked / "B.png"));
    EXPECT_FALSE(exists(marked / "A.jpg"));
}

// Without "ask before saving" nothing is asked and the settings' type is used; before, the
// question was put anyway and nobody answered it in the program, so no image was ever saved.
TEST_F(ImageCopiesTest, SavingWithoutAskingUsesTheSettingsType) {
    FSSpec target = fSpoolFolder;
    target.name = Str63();
    fQuestions.fFolder = target;
    fQuestions.fFileType = 0; // would decline, were it asked
    getMyOutputPrefs()->askBeforeSaving = 0;
    // The setting for marked images decides here too, although the command saves all of them. PNG
    // shows that it was used, as A.jpg comes out as "A.png".
    getMyOutputPrefs()->saveMarkedType = kSaveAsPNG;
    fHandler->SaveAllOrMarkedAs(cSaveAllImagesAs, false);
    EXPECT_EQ(fQuestions.fSaveOptionsAsked, 0);
    EXPECT_TRUE(exists(fSpool / "A.png"));
    EXPECT_TRUE(exists(fSpool / "B.png"));
}

// Save As… writes the picture type typed in the name where the station writes it, else names the
// file after what it writes and says so; a file the operator agreed to replace in the dialog is
// replaced, whatever the settings say about copies.
TEST_F(ImageCopiesTest, SaveAsNamesTheFileByItsTypeAndReplacesWhatTheDialogAgreedTo) {
    // One run of Save As: the type from the settings, the name from the dialog, what lies in the
    // folder beforehand, and what must be there and be said afterwards.
    struct tCase {
        const char* name;
        short type;
        const char* typed;
        const char* existing; // a file already in the folder ("" none), with the text "old"
        const char* written;
        const char* untouched; // "" none
        const char* begins;    // the written file's first bytes; "" the image's own
        // The default lets the rows in which the operator is told nothing leave this out.
        const char* said = ""; // what the operator is told
    };
    const char* kPng = "\x89PNG";
    const char* kJpeg = "\xFF\xD8";
    const char* kTarga = "\0\0\x02";
    const char* kNoGif =
        "The image was saved as a JPEG picture, its name ending in \".jpg\": the station does not write GIF pictures.";
    // A known picture extension in the typed name wins over the type in the settings, so
    // "Portrait.png" becomes a PNG although JPEG is set. In "Mr. Smith" the text after the dot is
    // no picture type, so ".png" is added. ".gif" gives way to the type set. In the last row the
    // dialog agreed to "Portrait.gif" only; the name then turns into "Portrait.jpg", which is
    // taken, so a copy name is used and the old file stays.
    const tCase cases[] = {
        {"JPEG typed as .png", kSaveAsJPEG, "Portrait.png", "", "Portrait.png", "", kPng},
        {"Targa typed without extension", 7, "Portrait", "", "Portrait.tga", "", kTarga},
        {"PNG in upper case", kSaveAsPNG, "Portrait.PNG", "", "Portrait.PNG", "", kPng},
        {"JPEG typed as .jpeg", kSaveAsJPEG, "Portrait.jpeg", "", "Portrait.jpeg", "", kJpeg},
        {"a dot in the name", kSaveAsPNG, "Mr. Smith", "", "Mr. Smith.png", "", kPng},
        {"copy of the file typed as .png", kSaveAsCopyOfFile, "Portrait.png", "", "Portrait.png", "", kPng},
        {"JPEG typed as .gif", kSaveAsJPEG, "Portrait.gif", "", "Portrait.jpg", "", kJpeg, kNoGif},
        {"replace agreed in the dialog", kSaveAsPNG, "Portrait.png", "Portrait.png", "Portrait.png", "", kPng},
        {"copy replacing what the dialog agreed to", kSaveAsCopyOfFile, "Portrait.jpg", "Portrait.jpg", "Portrait.jpg",
         "", ""},
        {"a name changed since the dialog is not replaced", kSaveAsJPEG, "Portrait.gif", "Portrait.jpg",
         "Portrait copy.jpg", "Portrait.jpg", kJpeg, kNoGif},
    };
    // With asking off, the type comes from saveAsType, which each row sets.
    getMyOutputPrefs()->askBeforeSaving = 0;
    // Replacing is off in the settings, so the rows that do replace a file can only do so through
    // the agreement given in the dialog.
    getMyPrintingPrefs()->overwriteSavedFiles = 0;
    const short a = positionOf("A.jpg");
    int n = 0;
    for (const tCase& c : cases) {
        // Each row gets a folder of its own, because the same names come back in several rows and
        // a leftover file would change the outcome.
        const auto folder = makeFolder("save-as-" + std::to_string(++n));
        if (*c.existing)
            writeFile(folder / c.existing, "old");
        getMyOutputPrefs()->saveAsType = c.type;
        FSSpec chosen = folderSpec(folder);
        chosen.name = Str63(c.typed);
        fQuestions.fSaveFile = chosen;
        // Clears what earlier rows showed, as the messages are compared as a whole further down.
        THeadlessAlerts::shared().reset();
        EXPECT_TRUE(fHandler->SaveAs(a)) << c.name;
        std::set<std::string> expected{c.written};
        if (*c.untouched)
            expected.insert(c.untouched);
        std::set<std::string> files;
        for (const std::string& entry : entriesOf(folder))
            if (!entry.starts_with("._")) // the side files
                files.insert(entry);
        // Comparing the complete set also catches a stray file, such as a half-finished copy under
        // another name.
        EXPECT_EQ(files, expected) << c.name;
        const std::string written = readFileText(folder / c.written);
        // Where a file was there before, this tells replacing from leaving it alone.
        EXPECT_NE(written, "old") << c.name;
        EXPECT_EQ(written.substr(0, std::string(c.begins).size()), c.begins) << c.name << ": the type written";
        std::vector<std::string> said;
        for (const tShownAlert& alert : THeadlessAlerts::shared().shown())
            said.push_back(alert.message);
        // The whole list must match, so a row without a message fails on any alert at all.
        EXPECT_EQ(said, *c.said ? std::vector<std::string>{c.said} : std::vector<std::string>{}) << c.name;
        if (*c.untouched)
            EXPECT_EQ(readFileText(folder / c.untouched), "old") << c.name;
    }
}

} // namespace

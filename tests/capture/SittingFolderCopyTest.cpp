/*
 * Files from the hot folder are copied into the sitting folder through SaveCopyInSittingFolder,
 * and the tests check the name each copy gets, the start value afterwards and what is left on
 * disk. The naming settings are global and are set before each copy; the handler's start value
 * then supplies or counts the numbers. Refused, declined and failed copies share one outcome: an
 * empty name from copy(), nothing new in the sitting folder and, where checked, an unchanged start
 * value.
 */
#include "CaptureFixture.h"

#include "utilities/files/FileExistence.h"

#include <unistd.h>

class SittingFolderCopy : public CaptureFixture {
protected:
    void SetUp() override {
        CaptureFixture::SetUp();
        // Starting at 5 keeps numbers taken from the start value apart from those that restart at
        // 1.
        fHandler->SetStartValue(5);
    }

    tBaseNameStruct& naming() { return *getBaseNamePrefPtr(); }

    // Copies a hot-folder file; the name it got ("" when refused) and the file specification afterwards.
    std::string copy(const std::string& sourceName, FSSpec* after = nullptr) {
        // SaveCopyInSittingFolder gets the specification by pointer and, when it succeeds, changes
        // it to name the copy; that is where the returned name comes from. After a failure it
        // still names the source.
        FSSpec file = existingSpec(fHot / sourceName);
        const bool copied = fHandler->SaveCopyInSittingFolder(&file);
        if (after)
            *after = file;
        return copied ? GetFullFileName(&file).toUtf8() : std::string();
    }
};

TEST_F(SittingFolderCopy, NameFollowsTheBaseNameScheme) {
    struct Case {
        const char* name;
        SInt16 scheme;
        SInt16 numberingMode;
        bool fillNumberGaps;
        const char* source;
        const char* expected;
    };
    // The number is written with three digits: DSC00042 gives 042 and A7 gives 007. With
    // numberingMode 1 it comes from the start value instead, 005, unless fillNumberGaps is set,
    // when the empty sitting folder gives 001.
    const Case cases[] = {
        {"source name kept", kBaseNameSchemeOriginalName, 0, false, "DSC00042.png", "DSC00042.png"},
        {"fixed text, number of the source", kBaseNameSchemeFixedText, 0, false, "DSC00042.png", "Event_042.png"},
        {"fixed text, start value", kBaseNameSchemeFixedText, 1, false, "DSC00042.png", "Event_005.png"},
        {"fixed text, restart at 1", kBaseNameSchemeFixedText, 1, true, "DSC00043.png", "Event_001.png"},
        {"fixed text, short number of the source", kBaseNameSchemeFixedText, 0, false, "A7.png", "Event_007.png"},
    };
    for (const Case& c : cases) {
        // A fresh struct keeps the settings of one case from reaching the next.
        naming() = tBaseNameStruct{};
        naming().scheme = c.scheme;
        naming().numberingMode = c.numberingMode;
        naming().fixedText = Str31("Event");
        getMyStartSittingPrefs()->fillNumberGaps = c.fillNumberGaps;
        // Each copy raises the start value, so it has to be put back to 5 for every case.
        fHandler->SetStartValue(5);
        makeImage(fHot, c.source);
        EXPECT_EQ(copy(c.source), c.expected) << c.name;
        // The count goes from 5 to 6 even when the name took its number from the source or kept
        // the source's name.
        EXPECT_EQ(fHandler->GetStartValue(), 6) << c.name;
        EXPECT_TRUE(exists(fSitting / c.expected)) << c.name;
        EXPECT_TRUE(exists(fHot / c.source)) << c.name << ": the source stays";
        // Leaves the folder empty again, so no later case meets a taken name or a number already
        // in use.
        std::filesystem::remove(fSitting / c.expected);
    }
}

TEST_F(SittingFolderCopy, TakenNameFollowsTheDuplicateRule) {
    naming().scheme = kBaseNameSchemeOriginalName;
    // The two images differ in size and so in bytes, which lets the comparisons below tell whether
    // the old file or the new one is there.
    makeImage(fHot, "shot.png", 8, 6);
    makeImage(fSitting, "shot.png", 4, 4);
    const std::string before = readFileText(fSitting / "shot.png");

    naming().existingNameRule = 2;
    EXPECT_EQ(copy("shot.png"), "") << "rule 2 skips";
    EXPECT_EQ(readFileText(fSitting / "shot.png"), before);
    EXPECT_EQ(fHandler->GetStartValue(), 5);

    naming().existingNameRule = 0;
    const std::string unique = copy("shot.png");
    EXPECT_NE(unique, "");
    EXPECT_NE(unique, "shot.png") << "rule 0 keeps the old file and finds a free name";
    EXPECT_EQ(readFileText(fSitting / "shot.png"), before);
    EXPECT_EQ(readFileText(fSitting / unique), readFileText(fHot / "shot.png"));

    naming().existingNameRule = 1;
    EXPECT_EQ(copy("shot.png"), "shot.png") << "rule 1 overwrites";
    EXPECT_EQ(readFileText(fSitting / "shot.png"), readFileText(fHot / "shot.png"));
}

TEST_F(SittingFolderCopy, SchoolModeNamesByStudentAndCustomerNumber) {
    getMyInputPrefs()->schoolPhotographyMode = 1;
    fHandler->SetCurrentStudent(Str255("Ann"));
    makeImage(fHot, "DSC00001.png");
    const std::string first = copy("DSC00001.png");
    // The same source is copied twice, and the second copy must get a name of its own rather than
    // replace the first.
    const std::string second = copy("DSC00001.png");
    EXPECT_TRUE(first.starts_with("Ann_")) << first;
    EXPECT_TRUE(second.starts_with("Ann_")) << second;
    EXPECT_NE(first, second);
}

TEST_F(SittingFolderCopy, FailedCopyListsNothingAndChangesNothing) {
    naming().scheme = kBaseNameSchemeOriginalName;
    writeFile(fHot / "big.png", patternText(64 * 1024));
    FSSpec after;
    {
        // The limit of 1024 bytes stops the 64 KB copy partway. The block ends it before the
        // checks, so that it covers the copy alone.
        const ScopedFileSizeLimit fullDisk(1024);
        EXPECT_EQ(copy("big.png", &after), "");
    }
    EXPECT_EQ(after.name.toUtf8(), "big.png") << "the caller's file still names the source";
    EXPECT_EQ(after.parID, existingSpec(fHot / "big.png").parID);
    EXPECT_EQ(fHandler->GetStartValue(), 5);
    EXPECT_TRUE(exists(fHot / "big.png"));
    // An empty folder shows that the part already written was removed too.
    EXPECT_TRUE(entriesOf(fSitting).empty());
}

TEST_F(SittingFolderCopy, CopyIntoReadOnlySittingFolderFails) {
    // Root may write whatever the permission bits say, so the copy would succeed and the test
    // would fail for no reason.
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not hold for root; the full-disk case covers the failure";
    naming().scheme = kBaseNameSchemeOriginalName;
    makeImage(fHot, "shot.png");
    std::filesystem::permissions(fSitting, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    EXPECT_EQ(copy("shot.png"), "");
    // Write permission comes back before the checks, so the folder can be emptied afterwards even
    // if one of them fails.
    std::filesystem::permissions(fSitting, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    EXPECT_TRUE(exists(fHot / "shot.png"));
    EXPECT_TRUE(entriesOf(fSitting).empty());
}

TEST_F(SittingFolderCopy, DeclinedConfirmationCopiesNothing) {
    naming().scheme = kBaseNameSchemeOriginalName;
    getMyInputPrefs()->confirmEachImage = 1;
    fConfirmation.fAnswer = fourCC("canc");
    makeImage(fHot, "shot.png");
    EXPECT_EQ(copy("shot.png"), "");
    // The question is asked once, before anything is written, and carries the name, the target
    // folder and a preview.
    ASSERT_EQ(fConfirmation.fRequests.size(), 1u);
    EXPECT_EQ(fConfirmation.fRequests[0].fileName.toUtf8(), "shot.png");
    EXPECT_EQ(fConfirmation.fRequests[0].folderName.toUtf8(), "Sitting");
    EXPECT_NE(fConfirmation.fRequests[0].preview, nullptr);
    EXPECT_TRUE(entriesOf(fSitting).empty());
    EXPECT_EQ(fHandler->GetStartValue(), 5);

    fConfirmation.fAnswer = kConfirmPrint;
    EXPECT_EQ(copy("shot.png"), "shot.png");
    EXPECT_TRUE(fHandler->NeedsToPrint());
    // Only the accepted copy is shown; the declined one left no entry.
    EXPECT_EQ(fConfirmation.fShown, (std::vector<std::string>{"shot.png"}));
}

TEST_F(SittingFolderCopy, DateCodedNameWithoutSourceNumberIsRefused) {
    // This scheme needs a number from the source name, and "portrait" has none to give.
    naming().scheme = kBaseNameSchemeDateCoded;
    makeImage(fHot, "portrait.png");
    EXPECT_EQ(copy("portrait.png"), "");
    EXPECT_TRUE(shown("formBexaFileNameNoExt: Unable to create Name"));
    EXPECT_TRUE(entriesOf(fSitting).empty());
}

TEST_F(SittingFolderCopy, CustomName3WritesATurnedJPEG) {
    naming().scheme = kBaseNameSchemeCustom3;
    getMyInputPrefs()->defaultRotation = 2;
    makeImage(fHot, "Portrait (2).png", 8, 6);
    makeImage(fHot, "Plain.png", 8, 6);
    FSSpec after;
    const std::string name = copy("Portrait (2).png", &after);
    // The base is everything before the "(", including the space, hence "Portrait _001.jpg".
    EXPECT_EQ(name, "Portrait _001.jpg");
    EXPECT_TRUE(CheckIfJPEGFile(&after));
    vorn::tOwnedOffscreen copyImage(getGWorldFromFileSpec(after));
    ASSERT_TRUE(copyImage);
    // Point holds the vertical size first, so {8, 6} is 8 high and 6 wide.
    EXPECT_EQ(sizeOf(copyImage.get()), (Point{8, 6})) << "turned a quarter";
    EXPECT_EQ(fHandler->GetStartValue(), 5) << "this path does not count";
    EXPECT_EQ(copy("Plain.png"), "Plain.png_001.jpg") << "a name without \"(\" is used whole";

    // This scheme writes a new JPEG and so must decode the source, unlike the plain copy, where
    // the bytes are not looked at; an unreadable file is refused with a message.
    writeFile(fHot / "broken (1).png", "not an image");
    EXPECT_EQ(copy("broken (1).png"), "");
    EXPECT_TRUE(shown("Unable to read image file: broken (1).png"));
}

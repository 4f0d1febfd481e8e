/*
 * Checks the copying of images listed in a barcode match list into a sitting folder under names
 * built from the barcode fields. The command tests write the list into a temporary folder, run the
 * command on it, and compare the result, the sitting folder, the names handed to the sink and the
 * messages shown. The base name and the list parser are tested by direct calls, without any
 * folders.
 */
#include "sittings/BarcodeMatchCopy.h"

#include "SittingFilesFixture.h"
#include "platform/toolbox/TableRows.h"
#include "preferences/general/BarcodeAppSettings.h"
#include "preferences/general/DatabaseSettings.h"

#include <gtest/gtest.h>

namespace {

using table_rows::PrintTo;

// Both ways of adding end in AddToList, so a name is recorded whichever one the command calls, in
// the order of the calls.
class RecordingSink : public MFoundImageSink {
public:
    bool AddFileToList(const FSSpec& file) override { return AddToList(file); }
    bool AddToList(const FSSpec& file) override {
        fNames.push_back(file.name.toUtf8());
        return true;
    }
    long GetNumberOfFiles() override { return long(fNames.size()); }
    std::vector<std::string> fNames;
};

class BarcodeMatchCopyTest : public FileCopyFixture {
protected:
    void SetUp() override {
        FileCopyFixture::SetUp();
        fTemp = makeFolder("VORN TEMP FOLDER");
        fSitting = makeFolder("sitting");
    }

    // The list has to lie in the temporary folder under this fixed name, beside the images it
    // speaks of; without it the command reports listFound as false.
    tBarcodeCopyResult run(const std::string& list) {
        writeFile(fTemp / kBarcodeMatchListName, list);
        TCopyFilesCommand command(folderSpec(fTemp), folderSpec(fSitting));
        return command.DoIt(&fSink);
    }

    // Companion files starting with "._" are skipped, so the sets compared hold the copied images
    // alone.
    std::set<std::string> sittingFiles() const {
        std::set<std::string> names;
        for (const std::string& name : entriesOf(fSitting)) {
            if (name.rfind("._", 0) != 0)
                names.insert(name);
        }
        return names;
    }

    std::filesystem::path fTemp, fSitting;
    RecordingSink fSink;
    // The lists passed to run() depend on these two settings: fields are split at tabs, and just
    // the first naming field goes into the file name.
    ScopedSetting<UInt8> fTab{getMyDatabasePrefs()->fieldDelimiter, kDatabaseDelimiterTab};
    ScopedSetting<SInt16> fOneField{getMyBarcodeAppPrefs()->threeBarcodeIDs, 0};
};

TEST_F(BarcodeMatchCopyTest, TheCounterIsSharedByTheRunAndRisesOnlyWhenANameIsTaken) {
    // Each file holds its own name as its text, so the content of a copy tells its source.
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        writeFile(fTemp / name, name);
    const tBarcodeCopyResult result = run("a.jpg\tXXXX\rb.jpg\tXXXX\rc.jpg\tZZZZ\r");
    EXPECT_TRUE(result.complete());
    EXPECT_EQ(result.copied, 3);
    // b.jpg finds XXXX_001 taken and moves the counter to 2. The counter is not reset for a new
    // base name, so c.jpg becomes ZZZZ_002 although ZZZZ_001 is free.
    EXPECT_EQ(sittingFiles(), (std::set<std::string>{"XXXX_001.JPG", "XXXX_002.JPG", "ZZZZ_002.JPG"}));
    EXPECT_EQ(fSink.fNames, (std::vector<std::string>{"XXXX_001.JPG", "XXXX_002.JPG", "ZZZZ_002.JPG"}));
    EXPECT_EQ(readFileText(fSitting / "ZZZZ_002.JPG"), "c.jpg");
    EXPECT_TRUE(exists(fTemp / "a.jpg")); // the images stay where they were
    EXPECT_TRUE(fMessages.texts().empty());
}

TEST_F(BarcodeMatchCopyTest, AMissingImageIsReportedAndTheNextRecordGetsItsNumber) {
    writeFile(fTemp / "b.jpg", "b");
    // The failed record uses up no number, so b.jpg still gets 001.
    const tBarcodeCopyResult result = run("missing.jpg\tXXXX\nb.jpg\tXXXX\n");
    EXPECT_FALSE(result.complete());
    EXPECT_EQ(result.failed, 1);
    EXPECT_EQ(sittingFiles(), std::set<std::string>{"XXXX_001.JPG"});
    EXPECT_FALSE(fMessages.texts().empty());
}

TEST_F(BarcodeMatchCopyTest, ExistingNamesInTheDestinationAreNeverReplaced) {
    // The field "X" is padded to "000X", so this older file holds the first name the copy would
    // take.
    writeFile(fSitting / "000X_001.JPG", "older");
    writeFile(fTemp / "a.jpg", "a");
    EXPECT_TRUE(run("a.jpg\tX\r\n").complete());
    EXPECT_EQ(readFileText(fSitting / "000X_001.JPG"), "older");
    EXPECT_EQ(readFileText(fSitting / "000X_002.JPG"), "a");
}

class RefusedRecord : public BarcodeMatchCopyTest, public testing::WithParamInterface<const char*> {};

TEST_P(RefusedRecord, IsReportedAndCopiesNothing) {
    // The files the refused records point to do exist, and so does good.jpg. A refusal therefore
    // comes from the record itself and not from a missing image.
    makeFolder("secret");
    writeFile(fRoot / "secret" / "x", "outside");
    writeFile(fRoot / "x", "outside");
    writeFile(fTemp / ".hidden", "hidden");
    writeFile(fTemp / "good.jpg", "good");
    const tBarcodeCopyResult result = run(GetParam());
    EXPECT_FALSE(result.complete());
    EXPECT_EQ(result.failed, 1);
    EXPECT_TRUE(sittingFiles().empty());
    EXPECT_EQ(fMessages.texts().size(), 2u); // the record, then the summary
}

// The first five records have a file name that is refused: a path out of the folder, a hidden file
// or nothing at all. The other five name a good image but have a naming field with a slash, a
// leading dot, a control character or too many letters.
INSTANTIATE_TEST_SUITE_P(Lists, RefusedRecord,
                         testing::Values("../x\tX\r", "../secret/x\tX\r", "/etc/passwd\tX\r", ".hidden\tX\r",
                                         "\tX\r", "good.jpg\t../../evil\r", "good.jpg\tA/B\r",
                                         "good.jpg\t.dot\r", "good.jpg\tbad\x01name\r",
                                         "good.jpg\tAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\r"));

TEST_F(BarcodeMatchCopyTest, AMissingListIsReportedAndLeavesTheRunIncomplete) {
    TCopyFilesCommand command(folderSpec(fTemp), folderSpec(fSitting));
    const tBarcodeCopyResult result = command.DoIt(&fSink);
    EXPECT_FALSE(result.listFound);
    EXPECT_FALSE(result.complete());
    EXPECT_EQ(fMessages.texts().size(), 1u);
}

struct BaseCase {
    const char* name;
    const char* fields[3];
    bool threeFields;
    const char* expected;
};

class BarcodeBaseName : public testing::TestWithParam<BaseCase> {};

// Fields are filled with zeros on the left to four characters and joined by underscores. A longer
// field is not cut, and an empty one becomes "0000".
TEST_P(BarcodeBaseName, PadsTheFieldsToTheFieldWidth) {
    tBarcodeMatch match;
    match.fileName = "a.jpg";
    for (int i = 0; i < 3; ++i)
        match.namingFields[i] = GetParam().fields[i];
    EXPECT_EQ(barcodeMatchBaseName(match, GetParam().threeFields), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, BarcodeBaseName,
                         testing::Values(BaseCase{"three_fields", {"7", "12", "345"}, true, "0007_0012_0345"},
                                         BaseCase{"first_field_only", {"7", "12", "345"}, false, "0007"},
                                         BaseCase{"long_field_used_whole", {"123456", "", ""}, true, "123456_0000_0000"},
                                         BaseCase{"missing_fields", {"", "", ""}, false, "0000"}),
                         table_rows::rowName);

TEST(BarcodeMatchList, SplitsLinesAndFieldsAndReadsUtf8OrMacRoman) {
    // Lines may end in CR, LF or both, and the blank line yields no record, so three remain.
    // Naming fields a line doesn't give stay empty.
    const auto matches = parseBarcodeMatchList("a.jpg,1,2,3,4\r\n\r\nb.jpg,5\nc\xC3\xA9.jpg\r", ',');
    ASSERT_EQ(matches.size(), 3u);
    EXPECT_EQ(matches[0].fileName, "a.jpg");
    EXPECT_EQ(matches[0].namingFields[2], "3");
    EXPECT_EQ(matches[1].namingFields[0], "5");
    EXPECT_EQ(matches[1].namingFields[1], "");
    EXPECT_EQ(matches[2].fileName, "c\x8E.jpg"); // é in Mac OS Roman

    // A lone 8E byte is not valid UTF-8, so the name is kept as Mac OS Roman. The last line counts
    // without a line ending.
    const auto macRoman = parseBarcodeMatchList("c\x8E.jpg\tX", '\t');
    ASSERT_EQ(macRoman.size(), 1u);
    EXPECT_EQ(macRoman[0].fileName, "c\x8E.jpg");
}

} // namespace

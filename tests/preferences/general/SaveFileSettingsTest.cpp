/*
 * Checks how save-file entries are named, reset, repaired and read back, and how the CD name
 * becomes a folder name. getCDWriteName picks a name from the entry, the canvas or the current
 * image, then shortens it and replaces unsafe characters. The current image name comes through an
 * installed query, which the naming fixture feeds from a global string and removes again after
 * each case.
 */
#include "preferences/general/SaveFileSettings.h"

#include "platform/streams/CBufferStream_AC.h"
#include "platform/streams/CLittleEndianFilter_AC.h"
#include "settings/CanvasModel.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// A global because the installed query captures nothing: the test writes the name here and the
// query returns it.
Str255 gImageName;

struct NameCase {
    const char* name;
    SInt16 nameSource;
    const char* baseName;
    const char* canvasName;
    const char* imageName;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class CDWriteNameTest : public testing::TestWithParam<NameCase> {
protected:
    void SetUp() override {
        gCurrentImageFileNameQuery.install([] { return gImageName; });
    }
    // Both the query and the name are cleared, so no later test sees an image left over from this
    // one.
    void TearDown() override {
        gCurrentImageFileNameQuery.install(nullptr);
        gImageName = Str255();
    }
};

TEST_P(CDWriteNameTest, TakesTheNameSourceCutsAndMakesItSafe) {
    const NameCase& c = GetParam();
    tSaveFilePref entry;
    setMySaveFilePrefToFactoryDefaults(&entry);
    entry.nameSource = c.nameSource;
    entry.baseName.assign(c.baseName);
    tNewCanvasSizesVersion14 canvas;
    canvas.name.assign(c.canvasName);
    gImageName.assign(c.imageName);
    EXPECT_EQ(getCDWriteName(&canvas, &entry).text(), c.expected);
}

// Names are cut at 23 characters, so 30 digits lose their last seven while exactly 23 stay whole.
// An image name loses only its last extension: Smith.0012.jpg gives Smith.0012. In ../up/out the
// leading dot becomes an underscore and each slash a dash. The unknown source 7 falls back to the
// base name.
INSTANTIATE_TEST_SUITE_P(
    Cases, CDWriteNameTest,
    testing::Values(NameCase{"BaseName", kSaveNameFromBaseName, "Print", "5x7", "IMG_0001.JPG", "Print"},
                    NameCase{"CanvasNameOfThirtyGivesTwentyThree", kSaveNameFromCanvas, "Print",
                             "123456789012345678901234567890", "", "12345678901234567890123"},
                    NameCase{"TwentyThreeStaysWhole", kSaveNameFromCanvas, "", "12345678901234567890123", "",
                             "12345678901234567890123"},
                    NameCase{"ImageBaseName", kSaveNameFromCurrentImage, "Print", "5x7", "Smith.0012.jpg",
                             "Smith.0012"},
                    NameCase{"NoCurrentImageGivesAnEmptyStem", kSaveNameFromCurrentImage, "Print", "5x7", "", ""},
                    NameCase{"UnknownSourceKeepsTheBaseName", 7, "Print", "5x7", "x.jpg", "Print"},
                    NameCase{"SeparatorsCannotLeaveTheFolder", kSaveNameFromBaseName, "../up/out", "", "",
                             "_.-up-out"},
                    NameCase{"CanvasSlashBecomesDash", kSaveNameFromCanvas, "", "4/6 Wallet", "", "4-6 Wallet"}),
    [](const testing::TestParamInfo<NameCase>& info) { return info.param.name; });

TEST(SaveFileSettings, FactoryEntriesOfBothRecords) {
    tCDWritePrefs cd;
    // Set to a non-zero value so that the zero found afterwards proves the factory reset clears
    // the reserved bytes.
    cd.reserved[3] = 1;
    ASSERT_TRUE(setMyCDWritePrefToFactoryDefaults(&cd));
    EXPECT_EQ(cd.cdName.text(), "Untitled CD");
    EXPECT_EQ(cd.reserved[3], 0);
    tFloppyWritePrefs floppy;
    ASSERT_TRUE(setMyFloppyWritePrefToFactoryDefaults(&floppy));
    for (int n = 0; n < kSaveFileEntryCount; ++n) {
        EXPECT_EQ(cd.entries[n].fileType, 3) << n;
        EXPECT_EQ(cd.entries[n].nameSource, kSaveNameFromCurrentImage) << n;
        EXPECT_EQ(floppy.entries[n].nameSource, kSaveNameFromBaseName) << n;
        EXPECT_EQ(floppy.entries[n].baseName.text(), "Print") << n;
        EXPECT_EQ(floppy.entries[n].extension.text(), ".jpg") << n;
        EXPECT_EQ(floppy.entries[n].rotation, 2) << n;
    }
    EXPECT_FALSE(setMyCDWritePrefToFactoryDefaults(nullptr));
    EXPECT_FALSE(setMyFloppyWritePrefToFactoryDefaults(nullptr));
}

// Only a file type of exactly 0 counts as unset. The negative type -4 and the zero rotation pass
// through, so this repair is not a range check.
TEST(SaveFileSettings, RepairGivesAnUnsetFileTypeTypeOneAndNothingElse) {
    tCDWritePrefs cd;
    setMyCDWritePrefToFactoryDefaults(&cd);
    cd.entries[0].fileType = 0;
    cd.entries[17].fileType = 0;
    cd.entries[17].rotation = 0;
    cd.entries[18].fileType = -4;
    validateCDWritePrefs(&cd);
    EXPECT_EQ(cd.entries[0].fileType, 1);
    EXPECT_EQ(cd.entries[17].fileType, 1);
    EXPECT_EQ(cd.entries[17].rotation, 0);
    EXPECT_EQ(cd.entries[18].fileType, -4);
    EXPECT_EQ(cd.entries[1].fileType, 3);
}

TEST(SaveFileSettings, StoredStringsLongerThanTheFieldAreCut) {
    // One entry as the store holds it, its base name 40 characters long.
    const std::string longName(40, 'b');
    CBufferStream_AC buffer;
    {
        // The writing filter gets its own block, so it is gone before the buffer is rewound and
        // read.
        CLittleEndianFilter_AC out(buffer);
        // The order written here has to match readSaveFilePref field by field, since nothing in
        // the stream marks where a field begins.
        out.WriteInteger(2);
        out.WriteInteger(1);
        out.WriteString(Str255(longName));
        out.WriteString(Str31(".tif"));
        for (SInt16 word : {1, 2, 1})
            out.WriteInteger(word);
        const unsigned char reserved[256] = {9};
        out.WriteBytes(reserved, sizeof reserved);
    }
    buffer.SetPosition(0);
    CLittleEndianFilter_AC in(buffer);
    tSaveFilePref entry;
    readSaveFilePref(in, entry);
    // The field holds 31 characters, so the last nine of the 40 are dropped.
    EXPECT_EQ(entry.baseName.text(), longName.substr(0, 31));
    EXPECT_EQ(entry.extension.text(), ".tif");
    EXPECT_EQ(entry.wantedOrientation, 2);
    EXPECT_EQ(entry.rotation, 1);
    EXPECT_EQ(entry.reserved[0], 9);
    // Ending exactly at the end shows that the dropped characters were still consumed; otherwise
    // the fields after the name would be read from the wrong place.
    EXPECT_EQ(in.GetPosition(), in.GetSize());
}

TEST(SaveFileSettings, TheCDNameBecomesOneSafeFolderName) {
    tCDWritePrefs cd;
    cd.cdName.assign("Smith/Jones: 2008");
    // The slash and the colon each become a dash, and the spaces stay.
    EXPECT_EQ(getCDWriteFolderName(cd), "Smith-Jones- 2008");
    cd.cdName.assign("");
    // An empty name still has to give a usable folder name, so it becomes an underscore.
    EXPECT_EQ(getCDWriteFolderName(cd), "_");
}

} // namespace

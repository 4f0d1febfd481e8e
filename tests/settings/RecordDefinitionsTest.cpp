/*
 * Checks the field layout of the settings records against numbers taken from a big-endian byte
 * fixture. Each row of kDefinitions gives a record type, its expected stored size and a check, and
 * row() wraps that check so that the record is read from the fixture, compared, then written back.
 * The expect helpers take a start offset, so the same code serves a record on its own and one
 * nested in a larger record. Numbers are compared as values, text and reserved parts as bytes.
 */
#include "settings/ClassID.h"
#include "settings/ColorAdjustRecords.h"
#include "settings/FolderRecords.h"
#include "settings/MediaRecords.h"
#include "settings/PrintToFileRecords.h"
#include "settings/PrinterSettingsRecords.h"

#include "platform/streams/RecordFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Each record read from the big-endian fixture: its named fields hold the numbers at their
// offsets, and writing it back gives the fixture again.
struct DefinitionCase {
    const char* name;
    // Worked out from the record definition, while expectedSize is written by hand in the table.
    // Comparing the two catches a field that was added, dropped or resized.
    size_t size;
    size_t expectedSize;
    std::function<void(const RecordFixture&)> check;
};

void PrintTo(const DefinitionCase& c, std::ostream* os) { *os << c.name; }

template <DefinedRecord R>
DefinitionCase row(const char* name, size_t expectedSize, void (*check)(const R&, const RecordFixture&)) {
    // Only the plain function pointer is captured. The caller has to name R, because it cannot be
    // deduced from a lambda; once R is known, a lambda without captures converts to the pointer.
    return {name, kStoredSize<R>, expectedSize, [check](const RecordFixture& fixture) {
                const R record = fixture.read<R>();
                check(record, fixture);
                expectRoundTrip(record, fixture);
            }};
}

// The offset counts from the start of the fixture, not from the enclosing record or array, so
// callers add up the position themselves, with 12 bytes for each triple of longs.
void expectValueRec(const myValueRec& r, const RecordFixture& f, size_t at) {
    EXPECT_EQ(r.value, f.i32(at));
    EXPECT_EQ(r.minimum, f.i32(at + 4));
    EXPECT_EQ(r.maximum, f.i32(at + 8));
}

void expectUpd(const myUpdColorAdjustInfo& r, const RecordFixture& f, size_t at) {
    // The last triple, k = 9, fills bytes 108 to 119, which puts the lamination word at 120 and
    // the end of the record at 122.
    for (size_t k = 0; k < 10; ++k)
        expectValueRec(r.values[k], f, at + 12 * k);
    EXPECT_EQ(r.laminationType, f.i16(at + 120));
}

void expectMediaEntry(const tMediaTypePref& r, const RecordFixture& f, size_t at) {
    EXPECT_EQ(r.turnFlag, f.i16(at));
    EXPECT_EQ(r.mediaType, f.i16(at + 2));
    EXPECT_EQ(r.cutChoice, f.i16(at + 4));
    EXPECT_EQ(r.option3, f.i16(at + 6));
    EXPECT_EQ(r.option4, f.i16(at + 8));
    EXPECT_EQ(r.option5, f.i16(at + 10));
    EXPECT_EQ(r.option6, f.i16(at + 12));
    EXPECT_EQ(r.option7, f.i16(at + 14));
    // Eight words fill bytes 0 to 15; the other 118 of the entry's 134 bytes are compared as they
    // are stored.
    EXPECT_TRUE(f.holds(r.spare, at + 16));
}

void expectMitsuMediaEntry(const tMitsubishiMediaPref& r, const RecordFixture& f, size_t at) {
    EXPECT_EQ(r.turnFlag, f.i16(at));
    EXPECT_EQ(r.mediaType, f.i16(at + 2));
    EXPECT_EQ(r.cutFlag, f.i16(at + 4));
    EXPECT_EQ(r.cutForType2, f.i16(at + 6));
    EXPECT_EQ(r.cutForType3, f.i16(at + 8));
    EXPECT_EQ(r.cutForType4, f.i16(at + 10));
    EXPECT_EQ(r.cutForType5, f.i16(at + 12));
    // The spare words at 14, 16 and 18 are still numbers in the stored format, so they are
    // compared as values; raw bytes start only at 20.
    for (size_t k = 0; k < 3; ++k)
        EXPECT_EQ(r.spareWords[k], f.i16(at + 14 + 2 * k));
    EXPECT_TRUE(f.holds(r.spare, at + 20));
}

void expectPrint2FileItem(const tPrint2FileItem& r, const RecordFixture& f, size_t at) {
    EXPECT_EQ(r.outputFolderSet, f.i16(at));
    EXPECT_EQ(r.keepAlpha, f.i16(at + 2));
    EXPECT_EQ(r.saveIntoSubfolder, f.i16(at + 4));
    EXPECT_EQ(r.subfolderNamingA, f.i16(at + 6));
    EXPECT_EQ(r.subfolderNamingB, f.i16(at + 8));
    // Five words end at 10, leaving 120 raw bytes in an entry of 130.
    EXPECT_TRUE(f.holds(r.reserved, at + 10));
}

void expectFolder(const tFolderFSSpec& r, const RecordFixture& f, size_t at) {
    EXPECT_EQ(r.volume, f.i16(at));
    // A four-byte number at offset 2 is not aligned to four, so the stored layout is tighter than
    // a natively aligned struct would be.
    EXPECT_EQ(r.parent, f.i32(at + 2));
    // Text is compared as bytes, since byte order has no meaning for it. The name has 64 bytes
    // before the volume name at 70, which in turn has 32 before the word at 102.
    EXPECT_TRUE(f.holds(r.name.bytes, at + 6));
    EXPECT_TRUE(f.holds(r.volumeName.bytes, at + 70));
    EXPECT_EQ(r.aliasID, f.i16(at + 102));
    EXPECT_EQ(r.createDefault, f.i16(at + 104));
    EXPECT_EQ(r.reservedWord, f.i16(at + 106));
    EXPECT_TRUE(f.holds(r.title.bytes, at + 108));
    EXPECT_TRUE(f.holds(r.reserved, at + 140));
}

// Sizes and offsets are literals here, so a changed record definition shows up as a failing row. A
// row's size is the sum of its parts: six words make 12 for the first record.
const std::vector<DefinitionCase> kDefinitions = {
    row<myImageColorAdjustInfo>("myImageColorAdjustInfo", 12,
                                [](const myImageColorAdjustInfo& r, const RecordFixture& f) {
                                    EXPECT_EQ(r.red, f.i16(0));
                                    EXPECT_EQ(r.green, f.i16(2));
                                    EXPECT_EQ(r.blue, f.i16(4));
                                    EXPECT_EQ(r.dark, f.i16(6));
                                    EXPECT_EQ(r.light, f.i16(8));
                                    EXPECT_EQ(r.gamma, f.i16(10));
                                }),
    row<myValueRec>("myValueRec", 12, [](const myValueRec& r, const RecordFixture& f) { expectValueRec(r, f, 0); }),
    row<myUpdColorAdjustInfo>("myUpdColorAdjustInfo", 122,
                              [](const myUpdColorAdjustInfo& r, const RecordFixture& f) { expectUpd(r, f, 0); }),
    row<myUpdColorAdjustInfo2>("myUpdColorAdjustInfo2", 176,
                               [](const myUpdColorAdjustInfo2& r, const RecordFixture& f) {
                                   EXPECT_EQ(r.unused, f.i16(0));
                                   EXPECT_EQ(r.useFlag, f.i16(2));
                                   // The nested block starts after two words, so its own offsets
                                   // shift by 4: the lamination word, at 120 within the block,
                                   // lies at 124, and the reserved part begins at 126.
                                   expectUpd(r.colorAdjust, f, 4);
                                   EXPECT_TRUE(f.holds(r.reserved, 126));
                               }),
    row<myFujiColorAdjustInfo>("myFujiColorAdjustInfo", 282,
                               [](const myFujiColorAdjustInfo& r, const RecordFixture& f) {
                                   EXPECT_EQ(r.version, f.i16(0));
                                   EXPECT_EQ(r.useFlag, f.i16(2));
                                   EXPECT_EQ(r.printerType, f.i16(4));
                                   // Twelve triples starting at 6 end at 150, where the two flags
                                   // follow. Reserved bytes then run from 154 to the end at 282.
                                   for (size_t k = 0; k < 12; ++k)
                                       expectValueRec(r.values[k], f, 6 + 12 * k);
                                   EXPECT_EQ(r.noiseFlag, f.i16(150));
                                   EXPECT_EQ(r.imapFlag, f.i16(152));
                                   EXPECT_TRUE(f.holds(r.reserved, 154));
                               }),
    row<KodakSettings>("KodakSettings", 32,
                       [](const KodakSettings& r, const RecordFixture& f) {
                           EXPECT_EQ(r.spare0, f.i16(0));
                           EXPECT_EQ(r.rotateFlag, f.i16(2));
                           EXPECT_EQ(r.laminateFlag, f.i16(4));
                           EXPECT_EQ(r.printQuantity, f.i16(6));
                           EXPECT_EQ(r.spare8, f.i16(8));
                           EXPECT_EQ(r.sharpeningChoice, f.i16(10));
                           EXPECT_EQ(r.spare12, f.i16(12));
                           EXPECT_EQ(r.spare14, f.i16(14));
                           EXPECT_EQ(r.spare16, f.i16(16));
                           // Bytes 18 and 19 are not a number, so they are compared in stored
                           // order, as are the four at 24. Defining them as words would make the
                           // reader reverse them.
                           EXPECT_TRUE(f.holds(r.rawBytes18, 18));
                           EXPECT_EQ(r.spare20, f.i16(20));
                           EXPECT_EQ(r.spare22, f.i16(22));
                           EXPECT_TRUE(f.holds(r.rawBytes24, 24));
                           EXPECT_EQ(r.spare28, f.i16(28));
                           EXPECT_EQ(r.spare30, f.i16(30));
                       }),
    row<tMediaTypePref>("tMediaTypePref", 134,
                        [](const tMediaTypePref& r, const RecordFixture& f) { expectMediaEntry(r, f, 0); }),
    row<tDefaultMediaTypePref>("tDefaultMediaTypePref", 5750,
                               [](const tDefaultMediaTypePref& r, const RecordFixture& f) {
                                   for (size_t n = 0; n < 41; ++n)
                                       expectMediaEntry(r.entries[n], f, 134 * n);
                                   // Entry 40, the last, starts at 5360, so the entries end at
                                   // 5494. A tail of 256 bytes makes up the size of 5750.
                                   EXPECT_TRUE(f.holds(r.spareTail, 5494));
                               }),
    row<tMitsubishiMediaPref>(
        "tMitsubishiMediaPref", 148,
        [](const tMitsubishiMediaPref& r, const RecordFixture& f) { expectMitsuMediaEntry(r, f, 0); }),
    row<tMitsubishiPref>("tMitsubishiPref", 6324,
                         [](const tMitsubishiPref& r, const RecordFixture& f) {
                             // Entries are 148 bytes here: the last one starts at 5920, and the
                             // 256-byte tail at 6068 brings the size to 6324.
                             for (size_t n = 0; n < 41; ++n)
                                 expectMitsuMediaEntry(r.entries[n], f, 148 * n);
                             EXPECT_TRUE(f.holds(r.spareTail, 6068));
                         }),
    row<tPrint2FileItem>("tPrint2FileItem", 130,
                         [](const tPrint2FileItem& r, const RecordFixture& f) { expectPrint2FileItem(r, f, 0); }),
    row<tPrint2FileSetPref>("tPrint2FileSetPref", 5586,
                            [](const tPrint2FileSetPref& r, const RecordFixture& f) {
                                for (size_t n = 0; n < 41; ++n)
                                    expectPrint2FileItem(r.entries[n], f, 130 * n);
                                // 41 entries of 130 bytes end at 5330, and 256 reserved bytes make
                                // 5586.
                                EXPECT_TRUE(f.holds(r.reserved, 5330));
                            }),
    row<tNoritsuPrinterSettings>("tNoritsuPrinterSettings", 634,
                                 [](const tNoritsuPrinterSettings& r, const RecordFixture& f) {
                                     expectUpd(r.colorAdjust, f, 0);
                                     // The 122 bytes of colour values and 512 reserved bytes make
                                     // 634. The Olmec row below has the same layout under its own
                                     // type.
                                     EXPECT_TRUE(f.holds(r.reserved, 122));
                                 }),
    row<tOlmecOP800PrinterSettings>("tOlmecOP800PrinterSettings", 634,
                                    [](const tOlmecOP800PrinterSettings& r, const RecordFixture& f) {
                                        expectUpd(r.colorAdjust, f, 0);
                                        EXPECT_TRUE(f.holds(r.reserved, 122));
                                    }),
    row<tShinkoPrinterSettings>("tShinkoPrinterSettings", 380,
                                [](const tShinkoPrinterSettings& r, const RecordFixture& f) {
                                    expectUpd(r.colorAdjust, f, 0);
                                    EXPECT_EQ(r.printModeChoice, f.i16(122));
                                    // This word keeps its stored byte order when the record is
                                    // read, so the fixture is asked for it without reversal. The
                                    // spans in the converter test agree: for this record they end
                                    // with the word at 122.
                                    EXPECT_EQ(r.matteValue, f.i16Unswapped(124));
                                    EXPECT_TRUE(f.holds(r.reserved, 126));
                                }),
    row<tMitsubishiSettings>("tMitsubishiSettings", 10296,
                             [](const tMitsubishiSettings& r, const RecordFixture& f) {
                                 EXPECT_EQ(r.quantity, f.i16(0));
                                 EXPECT_EQ(r.densityChoice, f.i16(2));
                                 EXPECT_EQ(r.sharpnessChoice, f.i16(4));
                                 EXPECT_EQ(r.coefficientChoice, f.i16(6));
                                 EXPECT_EQ(r.offsetChoice, f.i16(8));
                                 EXPECT_EQ(r.printModeChoice, f.i16(10));
                                 EXPECT_EQ(r.spareWord, f.i16(12));
                                 // Seven words end at 14, and two bytes of padding bring the longs
                                 // that follow to 16, a multiple of four.
                                 EXPECT_TRUE(f.holds(r.padding14, 14));
                                 for (size_t k = 0; k < 9; ++k)
                                     EXPECT_EQ(r.spareLongs[k], f.i32(16 + 4 * k));
                                 EXPECT_EQ(r.spareWord2, f.i16(52));
                                 EXPECT_EQ(r.laminateChoice, f.i16(54));
                                 EXPECT_EQ(r.gammaChoice, f.i16(56));
                                 // Starts at 58 and takes 122 bytes, so the next word is at 180.
                                 // Unlike the spare longs above, the longs in this block are not
                                 // aligned to four.
                                 expectUpd(r.colorAdjust, f, 58);
                                 EXPECT_EQ(r.printMode2Choice, f.i16(180));
                                 EXPECT_EQ(r.mirror, f.i16(182));
                                 EXPECT_EQ(r.colorModeChoice, f.i16(184));
                                 EXPECT_TRUE(f.holds(r.reserved, 186));
                                 // Reserved bytes run from 186 to 10293, and these last two bring
                                 // the size to 10296, a multiple of four.
                                 EXPECT_TRUE(f.holds(r.padding10294, 10294));
                             }),
    row<tClassID>("tClassID", 8,
                  [](const tClassID& r, const RecordFixture& f) {
                      EXPECT_EQ(r.recordVersion, f.u32(0));
                      EXPECT_EQ(r.typeCode, f.u32(4));
                  }),
    row<tFolderFSSpec>("tFolderFSSpec", 362,
                       [](const tFolderFSSpec& r, const RecordFixture& f) { expectFolder(r, f, 0); }),
    row<tSpecialPrintToFilePref>("tSpecialPrintToFilePref", 726,
                                 [](const tSpecialPrintToFilePref& r, const RecordFixture& f) {
                                     // The whole folder record comes first, and its 362 bytes set
                                     // the offset of the next field.
                                     expectFolder(r.folder, f, 0);
                                     EXPECT_EQ(r.predefinedStringsFlag, f.i16(362));
                                     EXPECT_TRUE(f.holds(r.yearbookFolderName.bytes, 364));
                                     EXPECT_EQ(r.yearbookWord, f.i16(396));
                                     EXPECT_EQ(r.orientation, f.i16(398));
                                     EXPECT_EQ(r.turnDirection, f.i16(400));
                                     EXPECT_EQ(r.fileType, f.i16(402));
                                     EXPECT_TRUE(f.holds(r.baseName.bytes, 404));
                                     EXPECT_TRUE(f.holds(r.extension.bytes, 468));
                                     EXPECT_EQ(r.forceOrientation, f.i16(500));
                                     EXPECT_EQ(r.method, f.i16(502));
                                     EXPECT_EQ(r.nameFromFields, f.i16(504));
                                     EXPECT_EQ(r.nameField1, f.i16(506));
                                     EXPECT_EQ(r.nameField2, f.i16(508));
                                     EXPECT_EQ(r.nameField3, f.i16(510));
                                     EXPECT_EQ(r.nameField4, f.i16(512));
                                     // The four texts start 10 bytes apart. The last one leaves
                                     // byte 553 over, which is checked on its own below, and the
                                     // next word then falls on the even offset 554.
                                     EXPECT_TRUE(f.holds(r.nameText1.bytes, 514));
                                     EXPECT_TRUE(f.holds(r.nameText2.bytes, 524));
                                     EXPECT_TRUE(f.holds(r.nameText3.bytes, 534));
                                     EXPECT_TRUE(f.holds(r.nameText4.bytes, 544));
                                     EXPECT_TRUE(f.holds(r.nameText4Spare, 553));
                                     EXPECT_EQ(r.propertiesSwitch, f.i16(554));
                                     EXPECT_TRUE(f.holds(r.imageFolderPath.bytes, 556));
                                     EXPECT_TRUE(f.holds(r.imageFolderName.bytes, 620));
                                     EXPECT_TRUE(f.holds(r.reserved, 684));
                                 }),
};

class RecordDefinitions : public ::testing::TestWithParam<DefinitionCase> {};

TEST_P(RecordDefinitions, ReadNamedFieldsFromBigEndianBytesAndWriteThemBack) {
    const DefinitionCase& c = GetParam();
    // A mismatch is reported without ending the test, so the fields are still checked, against a
    // fixture as large as the definition itself asks for.
    EXPECT_EQ(c.size, c.expectedSize);
    c.check(RecordFixture(c.size));
}

// Row names become part of the test names, so they must be distinct and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Settings, RecordDefinitions, ::testing::ValuesIn(kDefinitions),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

/*
 * Pins the job header's layout byte by byte. A sample header with recognisable values is written
 * for several printer types, then walked field by field at fixed offsets, read back, and written
 * again for comparison. Separate tests cover the optional predefined strings and the size of the
 * colour and media blocks for a table of printer types. A change to a field's size or order moves
 * everything behind it, so these offsets fail together.
 */
#include "printing/jobs/JobFileFormat.h"

#include "JobBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// A header whose every field holds a value of its own, so that a field out of place shows.
tJobFileHeader sampleHeader(SInt16 printerType) {
    tJobFileHeader h;
    h.printerType = printerType;
    h.canvasNumber = 3;
    h.printingPreference = 2;
    h.variantFlag = 1;
    // The records of several printer families are filled whatever the type is. The type alone
    // decides which of them reach the file, so a wrong choice shows as a wrong value or size.
    h.color.sony.useFlag = 0x1234;
    h.color.sony.colorAdjust.values[kUpdQuantitySlot].value = 7;
    h.color.kodak.laminateFlag = 0x0102;
    h.color.kodakColor.useFlag = 0x0304;
    h.color.mitsubishi.quantity = 0x0506;
    h.color.shinko.matteValue = 0x0708;
    h.media.media.mediaType = 0x0A0B;
    h.media.mitsubishi.mediaType = 0x0C0D;
    h.media.printToFile.outputFolderSet = 2;
    h.media.printToFile.keepAlpha = 1;
    h.media.printToFile.subfolderNamingA = 1;
    h.media.printToFile.subfolderNamingB = 0x0102;
    h.quantity = 4;
    h.canvasName = Str31::fromUtf8("5x7 Portrait");
    // Height and width differ on purpose, here and in inches below, so that swapping the two
    // shows.
    h.pageHeight = 504;
    h.pageWidth = 360;
    h.inchWidth = 5;
    h.inchHeight = 7;
    h.resolution = 300;
    h.mirror = 1;
    h.inColor = 1;
    h.resizeWord1 = 3;
    h.resizeWord2 = 4;
    h.colorSync.useColorSync = 1;
    h.colorSync.useEmbeddedProfiles = 1;
    h.packageName = Str31::fromUtf8("Gold");
    h.printToFile.method = 2;
    h.jobInfo.jobName = Str31::fromUtf8("Current");
    h.jobInfo.pageNumber = 2;
    h.jobInfo.totalPages = 5;
    h.matchRotationForPrint = 1;
    h.rotationForPrint = 2;
    h.cropWhere = 3;
    h.printMode = 4;
    h.cropMode = 6;
    h.cropHSize = 10;
    h.cropVSize = 8;
    h.finalCropWhere = 2;
    h.layoutCode = 99;
    h.sepiaColor.red = 12;
    // A negative value shows that the word keeps its sign on the way through the file.
    h.sepiaColor.gamma = -5;
    h.printToFileMethod3 = 1;
    h.outputWord = 85;
    h.graphicsName = Str255::fromUtf8("Frame.png");
    h.oldTimeColor.oldTimeColor.blue = 9;
    h.oldTimeColor.oldTimeOpacity = 40;
    // A reserved byte must be carried along too; the layout test looks for it at offset 14 of its
    // record.
    h.oldTimeColor.reserved[0] = 0xEE;
    return h;
}

using tBlockCheck = std::function<void(const std::vector<unsigned char>& bytes, size_t color, size_t media)>;

SInt16 bigWordAt(const std::vector<unsigned char>& bytes, size_t at) { return loadNumber<SInt16>(&bytes[at], ByteOrder::big); }
// Needed because a few words in the blocks keep little-endian order while the rest of the header
// is big-endian.
SInt16 littleWordAt(const std::vector<unsigned char>& bytes, size_t at) {
    return loadNumber<SInt16>(&bytes[at], ByteOrder::little);
}

// One printer type with the sizes its two blocks must have. The check gets the offsets at which
// the blocks start; a null check means there is nothing to look at inside them.
struct tHeaderCase {
    const char* name;
    SInt16 printerType;
    size_t colorBytes;
    size_t mediaBytes;
    tBlockCheck checkBlocks;
};

const tHeaderCase kHeaderCases[] = {
    {"SonyWithMediaEntry", 21, 176, 134,
     [](const auto& b, size_t color, size_t media) {
         EXPECT_EQ(bigWordAt(b, color + 2), 0x1234);
         // The entries start 4 bytes into the record and take 12 bytes each, so the one at index 9
         // begins at 4 + 108 = 112.
         EXPECT_EQ(loadNumber<SInt32>(&b[color + 4 + 9 * 12], ByteOrder::big), 7); // quantity value
         EXPECT_EQ(bigWordAt(b, media + 2), 0x0A0B);
     }},
    {"KodakTwoRecordsNoMedia", 5, 208, 0,
     [](const auto& b, size_t color, size_t) {
         EXPECT_EQ(bigWordAt(b, color + 4), 0x0102);
         // The second Kodak record starts 32 bytes into the block, which leaves 176 of the 208
         // bytes for it.
         EXPECT_EQ(bigWordAt(b, color + 32 + 2), 0x0304);
     }},
    {"GenericMitsubishi", 23, 10296, 148,
     [](const auto& b, size_t color, size_t media) {
         EXPECT_EQ(bigWordAt(b, color), 0x0506);
         EXPECT_EQ(bigWordAt(b, media + 2), 0x0C0D);
     }},
    {"ShinkoMatteStaysLittleEndian", 15, 380, 134,
     [](const auto& b, size_t color, size_t) { EXPECT_EQ(littleWordAt(b, color + 124), 0x0708); }},
    {"PrintToFileSet", 25, 0, 130,
     [](const auto& b, size_t, size_t media) {
         EXPECT_EQ(bigWordAt(b, media), 2);
         EXPECT_EQ(bigWordAt(b, media + 2), 1);
         // This word and the next are little-endian although the words before them in the same
         // record are not: read as big-endian, the 1 would come out as 256.
         EXPECT_EQ(littleWordAt(b, media + 6), 1);
         EXPECT_EQ(littleWordAt(b, media + 8), 0x0102);
     }},
    {"SystemPrinting", 8, 0, 0, nullptr},
    {"PrintToFile", 17, 0, 0, nullptr},
    {"UnknownType", 22, 0, 0, nullptr},
};

class JobHeaderLayout : public testing::TestWithParam<tHeaderCase> {};

// The cursor reads in the order of the file, so each expectation also depends on the size of every
// field before it.
TEST_P(JobHeaderLayout, FieldsLieInFileOrderWithTheTypesBlocks) {
    const tHeaderCase& c = GetParam();
    const tJobFileHeader header = sampleHeader(c.printerType);
    const std::vector<unsigned char> bytes = headerBytes(header);
    CByteCursor at(bytes);

    // Read as unsigned because 0x8834 is above 32767 and would come out negative as a signed word.
    EXPECT_EQ(at.number<UInt16>(), 0x8834);
    EXPECT_EQ(at.word(), c.printerType);
    EXPECT_EQ(at.word(), 3);
    EXPECT_EQ(at.word(), 2);
    EXPECT_EQ(at.byte(), 1);
    // A type without blocks skips 0 bytes, so both offsets are 9 and the quantity follows at once.
    const size_t color = at.skip(c.colorBytes);
    const size_t media = at.skip(c.mediaBytes);
    // Four words and one byte come before the colour block: 4 x 2 + 1 = 9.
    EXPECT_EQ(color, 9u);
    if (c.checkBlocks)
        c.checkBlocks(bytes, color, media);
    EXPECT_EQ(at.word(), 4) << "quantity follows the media record";
    EXPECT_EQ(at.string(), "5x7 Portrait");
    EXPECT_EQ(at.longWord(), 504) << "height first";
    EXPECT_EQ(at.longWord(), 360);
    EXPECT_EQ(at.real(), 5.0f);
    EXPECT_EQ(at.real(), 7.0f);
    EXPECT_EQ(at.word(), 300);
    EXPECT_EQ(at.byte(), 1);
    EXPECT_EQ(at.byte(), 1);
    EXPECT_EQ(at.word(), 3);
    EXPECT_EQ(at.word(), 4);
    const size_t colorSync = at.skip(47550);
    // The offsets inside the large records are counted from the start of the record, so they hold
    // for every printer type.
    EXPECT_EQ(bigWordAt(bytes, colorSync), 1);
    EXPECT_EQ(bigWordAt(bytes, colorSync + 46524), 1) << "embedded-profiles word";
    EXPECT_EQ(at.string(), "Gold");
    const size_t printToFile = at.skip(726);
    EXPECT_EQ(bigWordAt(bytes, printToFile + 362), 0) << "no predefined strings";
    EXPECT_EQ(bigWordAt(bytes, printToFile + 502), 2);
    const size_t jobInfo = at.skip(76);
    // The job name opens its record with its length byte, and "Current" has 7 letters. The page
    // words lie at fixed offsets behind it, however long the name is.
    EXPECT_EQ(bytes[jobInfo], 7);
    EXPECT_EQ(bigWordAt(bytes, jobInfo + 70), 2);
    EXPECT_EQ(bigWordAt(bytes, jobInfo + 72), 5);
    EXPECT_EQ(at.word(), 1);
    EXPECT_EQ(at.word(), 2);
    EXPECT_EQ(at.word(), 3);
    EXPECT_EQ(at.word(), 4);
    EXPECT_EQ(at.word(), 6);
    EXPECT_EQ(at.real(), 10.0f);
    EXPECT_EQ(at.real(), 8.0f);
    EXPECT_EQ(at.word(), 2);
    EXPECT_EQ(at.word(), 99);
    EXPECT_EQ(at.word(), 12);
    // Steps over the 8 bytes between red and gamma, which the sample header does not set.
    at.skip(8);
    EXPECT_EQ(at.word(), -5);
    EXPECT_EQ(at.word(), 1);
    EXPECT_EQ(at.word(), 85);
    EXPECT_EQ(at.string(), "Frame.png");
    const size_t oldTime = at.skip(142);
    EXPECT_EQ(bigWordAt(bytes, oldTime + 4), 9);
    EXPECT_EQ(bigWordAt(bytes, oldTime + 12), 40);
    EXPECT_EQ(bytes[oldTime + 14], 0xEE);
    EXPECT_EQ(at.left(), 0u) << "nothing after field 37";
}

TEST_P(JobHeaderLayout, ReadsBackIntoTheSameValues) {
    const tJobFileHeader written = sampleHeader(GetParam().printerType);
    const std::vector<unsigned char> bytes = headerBytes(written);
    CBufferStream_AC stream(bytes);
    // The magic is the caller's to read; readJobHeaderAfterMagic expects the stream to stand just
    // behind it.
    ASSERT_EQ(stream.ReadUnsignedShort(), kJobFileMagic);
    tJobFileHeader read;
    bool unknown = false;
    readJobHeaderAfterMagic(stream, read, &unknown);
    EXPECT_EQ(stream.GetPosition(), bytes.size());
    // Types 8 and 17 have no blocks either but are known, so the flag cannot be drawn from an
    // empty block.
    EXPECT_EQ(unknown, GetParam().printerType == 22);
    // Written again, the header read gives the same bytes: every field made the trip.
    EXPECT_EQ(headerBytes(read), bytes);
}

INSTANTIATE_TEST_SUITE_P(PrinterTypes, JobHeaderLayout, testing::ValuesIn(kHeaderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JobHeaderPredefinedStrings, PresentOnlyWhenThePrintToFileRecordAsks) {
    // Type 8 has no colour or media block, so the offsets below need no allowance for one.
    tJobFileHeader header = sampleHeader(8);
    const size_t without = headerBytes(header).size();
    header.printToFile.predefinedStringsFlag = 1;
    header.predefinedLabels.fields[1] = Str255::fromUtf8("Teacher");
    header.predefinedValues.fields[2] = Str255::fromUtf8("Smith");
    const std::vector<unsigned char> bytes = headerBytes(header);
    // The flag adds two whole records, labels then values, at full size even though only one slot
    // of each is filled.
    ASSERT_EQ(bytes.size(), without + 2 * kRecordStructBytes);

    // The labels record follows field 20 directly: 9 + 2 + 13 + 8 + 8 + 2 + 2 + 4 + 47550 + 5 + 726.
    const size_t labels = 9 + 2 + 13 + 8 + 8 + 2 + 2 + 4 + 47550 + 5 + 726;
    // The sum above comes to 48329. Slots are 256 bytes wide, so slot 1 has its length at 256 and
    // its text from 257, and the text of slot 2 starts at 513.
    EXPECT_EQ(bytes[labels + 256], 7);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[labels + 257]), 7), "Teacher");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[labels + kRecordStructBytes + 513]), 5), "Smith");

    CBufferStream_AC stream(bytes);
    // Only moves past the magic; its value is checked elsewhere.
    stream.ReadUnsignedShort();
    tJobFileHeader read;
    readJobHeaderAfterMagic(stream, read);
    EXPECT_EQ(read.predefinedLabels.fields[1].text(), "Teacher");
    EXPECT_EQ(read.predefinedValues.fields[2].text(), "Smith");
    EXPECT_EQ(read.jobInfo.totalPages, 5) << "field 23 after the two records";
}

TEST(JobHeaderPredefinedStrings, SlotsCarryNothingBeyondTheirText) {
    tJobFileHeader header = sampleHeader(8);
    header.printToFile.predefinedStringsFlag = 1;
    // Bytes behind a string's length (left there by an earlier, longer text) stay out of the file.
    header.predefinedValues.fields[1] = Str255::fromUtf8("A much longer earlier text");
    // Cutting the length to 1 leaves the rest of the old text in memory behind the "A".
    header.predefinedValues.fields[1].bytes[0] = 1;
    CBufferStream_AC stream;
    writeRecordStruct(stream, header.predefinedValues);
    const std::vector<unsigned char> bytes = streamBytes(stream);
    ASSERT_EQ(bytes.size(), kRecordStructBytes);
    EXPECT_EQ(bytes[256], 1);
    EXPECT_EQ(bytes[257], 'A');
    // Slot 1 covers bytes 256 to 511: the length, one letter, and from 258 on nothing but zeros.
    for (size_t i = 258; i < 512; ++i)
        ASSERT_EQ(bytes[i], 0) << i;
}

TEST(JobPrinterBlocks, EveryTypeOfTheTablesHasItsSizes) {
    struct tRow {
        SInt16 type;
        size_t color;
        size_t media;
    };
    // Each row holds a type, its colour block size and its media record size. The last two rows
    // lie outside the range of real types and must give no blocks.
    const tRow rows[] = {{0, 0, 0},      {1, 176, 0},      {2, 176, 0},     {3, 176, 0},     {4, 0, 0},
                         {5, 208, 0},    {6, 208, 0},      {7, 208, 0},     {8, 0, 0},       {9, 176, 134},
                         {10, 176, 0},   {11, 10296, 134}, {12, 282, 0},    {13, 282, 0},    {14, 0, 0},
                         {15, 380, 134}, {16, 380, 134},   {17, 0, 0},      {18, 176, 0},    {19, 282, 0},
                         {20, 282, 0},   {21, 176, 134},   {22, 0, 0},      {23, 10296, 148}, {24, 176, 134},
                         {25, 0, 130},   {28, 0, 130},     {29, 176, 134},  {30, 634, 134},  {31, 10296, 134},
                         {32, 10296, 134}, {33, 176, 134}, {34, 0, 0},      {35, 0, 0},      {36, 10296, 134},
                         {37, 176, 134}, {38, 634, 134},   {39, 176, 134},  {40, 380, 134},  {41, 176, 134},
                         {42, 176, 134}, {43, 10296, 134}, {44, 10296, 134}, {45, 0, 0},     {-1, 0, 0}};
    for (const tRow& row : rows) {
        const tJobPrinterBlocks blocks = jobPrinterBlocks(row.type);
        EXPECT_EQ(jobColorBlockBytes(blocks.color), row.color) << row.type;
        EXPECT_EQ(jobMediaRecordBytes(blocks.media), row.media) << row.type;
        // Type 8 is the yardstick because both its sizes are 0. Type 30, for example, must make
        // the header 634 + 134 = 768 bytes longer, which ties the size table to what the writer
        // really puts out.
        EXPECT_EQ(headerBytes(sampleHeader(row.type)).size(), headerBytes(sampleHeader(8)).size() + row.color + row.media)
            << row.type;
    }
    // A size of 0 does not tell an unknown type from a known one without blocks, so the kind
    // itself is checked here.
    for (const SInt16 unknown : {0, 4, 14, 22, 35, 45, -1})
        EXPECT_EQ(jobPrinterBlocks(unknown).color, EJobColorBlock::unknown) << unknown;
}

} // namespace

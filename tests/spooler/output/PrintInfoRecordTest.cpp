/*
 * Checks the fixed-layout print info record that describes a job to the printer side.
 * printInfoForJob gathers it from the job file header, adjustPrintInfoForPrinterType swaps in the
 * media and colour values that depend on the printer type, and swapPrintInfo turns it into bytes.
 * The tests mostly read those bytes at literal offsets, so a moved field or a wrong byte order
 * fails here even if writer and reader were changed together.
 */
#include "spooler/output/PrintInfoRecord.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Words are stored most significant byte first: the bytes 0x01 0x2C read as 300.
UInt16 wordAt(const std::array<unsigned char, kPrintInfoLength>& bytes, size_t offset) {
    return UInt16(bytes[offset] << 8 | bytes[offset + 1]);
}
UInt32 longAt(const std::array<unsigned char, kPrintInfoLength>& bytes, size_t offset) {
    return UInt32(wordAt(bytes, offset)) << 16 | wordAt(bytes, offset + 2);
}
// Reads up to the first zero byte, so the field at the offset must be terminated.
std::string textAt(const std::array<unsigned char, kPrintInfoLength>& bytes, size_t offset) {
    return std::string(reinterpret_cast<const char*>(bytes.data() + offset));
}

// A job header carrying a value in every record, so that a block copied from the wrong record
// or for the wrong type shows.
tJobFileHeader headerWithEveryRecord(short printerType) {
    // The numbers differ from record to record, so a wrong source can be told from the value
    // found: 11 is the Sony colour, 22 the Kodak one. The flag 0x0155 has different high and low
    // bytes, which shows that only the low one, 0x55, can become a variant byte.
    tJobFileHeader h;
    h.printerType = printerType;
    h.resolution = 300;
    h.mirror = 1;
    h.inColor = 1;
    h.printingPreference = 0x0102;
    h.variantFlag = 3;
    h.quantity = 4;
    h.canvasName = Str31::fromUtf8("Portrait 5x7");
    h.packageName = Str31::fromUtf8("Package B");
    h.color.sony.useFlag = 0x0155;
    h.color.sony.colorAdjust.values[0].value = 11;
    h.color.kodakColor.colorAdjust.values[0].value = 22;
    h.color.kodak.printQuantity = 33;
    h.color.fuji.printerType = 44;
    h.color.mitsubishi.quantity = 55;
    h.color.shinko.printModeChoice = 66;
    h.media.media.mediaType = 5;
    h.media.media.cutChoice = 6;
    h.media.media.option5 = 7;
    h.media.mitsubishi.mediaType = 8;
    h.media.mitsubishi.cutFlag = 9;
    return h;
}

TEST(PrintInfoForJob, HeaderBytesComeFromTheJobsRecords) {
    // Type 11 takes its media words straight from the media record and leaves the second colour
    // record zero. In the checks below the first number of a sum is where a block starts and the
    // second the place within it.
    const auto bytes = swapPrintInfo(printInfoForJob(headerWithEveryRecord(11), "IMG_0042", 1));
    EXPECT_EQ(wordAt(bytes, 0), kPrintInfoMark);
    EXPECT_EQ(wordAt(bytes, 6), 11);
    EXPECT_EQ(wordAt(bytes, 8), 300);
    EXPECT_EQ(bytes[10], 1) << "mirror in the first byte";
    EXPECT_EQ(bytes[12], 1) << "colour in the first byte";
    EXPECT_EQ(wordAt(bytes, 14), 0x0102);
    EXPECT_EQ(bytes[16], 3) << "the job's variant byte";
    EXPECT_EQ(wordAt(bytes, 18), 4);
    EXPECT_EQ(wordAt(bytes, 20), 1) << "the spool folder's dual word";
    EXPECT_EQ(bytes[28], kImageDataInterleavedRGB) << "form stored least significant byte first";
    EXPECT_EQ(longAt(bytes, 32 + 4), 11u) << "Sony colour record";
    EXPECT_EQ(longAt(bytes, 208 + 4), 0u) << "second colour record only for 24, 29, 33";
    EXPECT_EQ(wordAt(bytes, 384 + 6), 33) << "Kodak settings";
    EXPECT_EQ(wordAt(bytes, 416 + 4), 44) << "Fuji record";
    EXPECT_EQ(wordAt(bytes, 698 + 2), 5) << "media type";
    EXPECT_EQ(wordAt(bytes, 698 + 4), 6) << "print mode";
    EXPECT_EQ(wordAt(bytes, 832), 55) << "Mitsubishi settings";
    EXPECT_EQ(wordAt(bytes, 11128 + 122), 66) << "Shinko settings";
    EXPECT_EQ(textAt(bytes, 11508), "Portrait 5x7");
    EXPECT_EQ(textAt(bytes, 11636), "IMG_0042");
    EXPECT_EQ(textAt(bytes, 11764), "Package B");
}

TEST(PrintInfoForJob, PerTypeReplacementsAndVariant) {
    struct tCase {
        const char* name;
        short printerType;
        UInt16 mediaType, printMode, word5;
        UInt32 secondColour;
        UInt8 variant;
    };
    // Type 24 replaces only the media type, so print mode and word 5 stay 0, while 33 takes all
    // three words, 5, 6 and 7. For 23 the cut flag 9 stands in place of the cut choice 6. Type 9
    // gets variant 0x55 from the low byte of 0x0155; type 1 keeps the job's 3.
    const tCase cases[] = {
        // The Kodak types carry their media record for the replaced words only.
        {"kodak6800", 24, 5, 0, 0, 22, 3},
        {"kodak9810", 33, 5, 6, 7, 22, 3},
        // The generic Mitsubishi's print mode comes from its own media record.
        {"mitsubishi generic", 23, 5, 9, 7, 0, 3},
        // Sony types with a media record take the variant from their colour record.
        {"sony DR150", 9, 5, 6, 7, 0, 0x55},
        {"sony 8800", 1, 5, 6, 7, 0, 3},
    };
    for (const tCase& c : cases) {
        const auto bytes = swapPrintInfo(printInfoForJob(headerWithEveryRecord(c.printerType), {}, 0));
        EXPECT_EQ(wordAt(bytes, 698 + 2), c.mediaType) << c.name;
        EXPECT_EQ(wordAt(bytes, 698 + 4), c.printMode) << c.name;
        EXPECT_EQ(wordAt(bytes, 698 + 10), c.word5) << c.name;
        EXPECT_EQ(longAt(bytes, 208 + 4), c.secondColour) << c.name;
        EXPECT_EQ(bytes[16], c.variant) << c.name;
    }
}

TEST(PrintInfoForJob, FormByPrinterTypeAndNothingElseWithoutRecords) {
    tJobFileHeader h;
    h.printerType = 5;
    const tPrintInfoStruct info = printInfoForJob(h, {}, 0);
    const auto bytes = swapPrintInfo(info);
    EXPECT_EQ(bytes[28], 0x20);
    EXPECT_EQ(bytes[29], 0);
    // Everything but the mark, the type and the form is zero.
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The mark fills bytes 0 and 1. Type 5 fits in the low byte of its word, byte 7, so byte 6
        // is still checked for zero, as are the three bytes after the form at 28.
        if (i <= 1 || i == 7 || i == 28)
            continue;
        ASSERT_EQ(bytes[i], 0) << "byte " << i;
    }
}

TEST(PrintInfoRecord, MediaWordsAndSecondColourByPrinterType) {
    struct tCase {
        short printerType;
        SInt16 mediaType, cut, option5;
        bool keepsSecondColour;
    };
    // The record starts with 1, 1, 2 and the second media record holds 7, 8, 9. Types 24 and 29
    // take only the 7, 33 takes all three, 23 takes just the cut flag 5, and 12 changes nothing.
    // The second colour is cleared for types other than 24, 29 and 33.
    const tCase cases[] = {
        {24, 7, 1, 2, true}, {29, 7, 1, 2, true}, {33, 7, 8, 9, true}, {23, 1, 5, 2, false}, {12, 1, 1, 2, false},
    };
    tMediaTypePref second;
    second.mediaType = 7, second.cutChoice = 8, second.option5 = 9;
    tMitsubishiMediaPref mitsubishi;
    mitsubishi.cutFlag = 5;
    for (const tCase& c : cases) {
        tPrintInfoStruct info;
        info.printerType = c.printerType;
        info.media.mediaType = 1, info.media.cutChoice = 1, info.media.option5 = 2;
        info.secondSonyColor.useFlag = 1;
        adjustPrintInfoForPrinterType(info, second, mitsubishi);
        EXPECT_EQ(info.media.mediaType, c.mediaType) << c.printerType;
        EXPECT_EQ(info.media.cutChoice, c.cut) << c.printerType;
        EXPECT_EQ(info.media.option5, c.option5) << c.printerType;
        EXPECT_EQ(info.secondSonyColor.useFlag != 0, c.keepsSecondColour) << c.printerType;
    }
}

TEST(PrintInfoRecord, TextFieldsAreCutAndTerminated) {
    tPrintInfoStruct info;
    // The field has 128 bytes: of 200 letters 127 stay, in bytes 0 to 126, and byte 127 is the
    // terminator.
    setPrintInfoText(info.canvasName, std::string(200, 'x'));
    const auto bytes = swapPrintInfo(info);
    EXPECT_EQ(bytes[11508 + 126], 'x');
    EXPECT_EQ(bytes[11508 + 127], 0);
    EXPECT_EQ(bytes[11508 + 128], 0) << "the next field stays empty";

    // A cut never leaves half a character: "é" is two bytes, the second would be byte 127.
    setPrintInfoText(info.canvasName, std::string(126, 'x') + "\xC3\xA9");
    // The earlier text had an x in byte 126, so a length of 126 also shows that the shorter text
    // was ended there and nothing of the old one shows through.
    EXPECT_EQ(std::strlen(info.canvasName), 126u);
}

} // namespace

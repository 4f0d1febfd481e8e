/*
 * Checks how one output canvas becomes stream bytes and comes back, and how the forty canvases of
 * a printer type are stored as an array of such blocks. The first tests build canvases from a
 * seed, stream them into memory, read them again, and damage the bytes to see the read fail. The
 * later ones work on the shared canvas table of one printer type, which their fixture saves and
 * puts back, and check that a damaged array changes no slot.
 */
#include "settings/CanvasStream.h"

#include "platform/streams/CBufferStream_AC.h"
#include "platform/streams/CLittleEndianFilter_AC.h"
#include "platform/toolbox/Failure.h"
#include "settings/PrinterTypes.h"
#include "utilities/operator/ShownMessages.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

std::vector<unsigned char> streamed(const tNewCanvasSizesVersion14& canvas) {
    CBufferStream_AC buffer;
    CLittleEndianFilter_AC stream(buffer);
    // The stream object takes a plain reference because the same class also reads into the canvas.
    // The cast relies on WriteTo leaving the canvas alone: the round-trip test passes an object
    // that is itself const.
    TCanvasStreamObject(const_cast<tNewCanvasSizesVersion14&>(canvas)).WriteTo(&stream);
    const auto bytes = buffer.Bytes();
    return {bytes.begin(), bytes.end()};
}

// Reads over its own copy of the given canvas and returns that copy; a failure in ReadFrom passes
// through to the caller.
tNewCanvasSizesVersion14 readBack(const std::vector<unsigned char>& bytes, tNewCanvasSizesVersion14 into = {}) {
    CBufferStream_AC buffer(std::span<const unsigned char>(bytes.data(), bytes.size()));
    CLittleEndianFilter_AC stream(buffer);
    TCanvasStreamObject object(into);
    object.ReadFrom(&stream);
    return into;
}

// Equal seeds give equal canvases. The seed changes the name, layout code and template name, while
// the numbered words differ from one another so that two swapped fields show up.
tNewCanvasSizesVersion14 sampleCanvas(int seed) {
    tNewCanvasSizesVersion14 c;
    c.inUse = 1;
    c.name = Str31("Canvas " + std::to_string(seed));
    c.layoutCode = SInt16(seed);
    c.mirror = 1;
    c.color = 1;
    c.spareString = Str31("spare");
    c.spareWord70 = 2;
    c.imageSource = 3;
    c.spareWord74 = -4;
    c.minimumMarkedImages = 5;
    c.pageIndex = 6;
    c.spareWord80 = 7;
    c.spareWords82[0] = 8;
    c.spareWords82[1] = 9;
    c.spareWords82[2] = 10;
    c.spareReals88[0] = 0.25f;
    c.spareReals88[1] = -3.5f;
    c.spareWord96 = 11;
    c.resolution = 300;
    c.spareWords100[0] = 12;
    c.spareWords100[1] = 13;
    c.spareWords100[2] = 14;
    c.templateVolume = -100;
    c.templateFolderID = 0x01020304;
    c.templateFileName = Str63("Template " + std::to_string(seed));
    c.wrapAround = 1;
    return c;
}

// The strings still cost their length bytes: 7 bytes up to the spare string's length, 18 of words,
// 8 of reals, 12 of words, 4 of folder ID, 64 of template name and 1 of wrap-around make 114.
TEST(CanvasStream, EmptyStringsGive114Bytes) { EXPECT_EQ(streamed(tNewCanvasSizesVersion14{}).size(), 114u); }

TEST(CanvasStream, FieldsFollowInTheirOrderLittleEndian) {
    const std::vector<unsigned char> b = streamed(sampleCanvas(0x0102));
    const size_t name = 1 + 10, spare = 1 + 5; // "Canvas 258", "spare"
    ASSERT_EQ(b.size(), 114 + 10 + 5u);
    EXPECT_EQ(b[0], 1);
    EXPECT_EQ(b[1], 10);
    EXPECT_EQ(b[1 + name], 0x02); // layout code, low byte first
    EXPECT_EQ(b[2 + name], 0x01);
    // Five bytes hold the in-use byte, the two-byte layout code, mirror and colour; with 11 for
    // the name and 6 for the spare string the words start at 22.
    const size_t words = 5 + name + spare;
    EXPECT_EQ(b[words], 2);       // word at 70
    EXPECT_EQ(b[words + 2], 3);   // image source
    EXPECT_EQ(b[words + 16], 10); // word at 86
    // Nine words (18 bytes), two reals (8) and six words (12) come first, so the folder ID starts
    // at 60. The last of those words is the template volume, -100 or 0xFF9C, whose low byte lies
    // at 58.
    const size_t folder = words + 18 + 8 + 12;
    EXPECT_EQ(b[folder - 2], 0x9C); // template volume -100
    EXPECT_EQ(b[folder], 0x04);
    EXPECT_EQ(b[folder + 4], 12);     // "Template 258"
    EXPECT_EQ(b[folder + 4 + 64], 1); // wrap-around
}

TEST(CanvasStream, RoundTripIsByteForByte) {
    const tNewCanvasSizesVersion14 original = sampleCanvas(3);
    const std::vector<unsigned char> bytes = streamed(original);
    const tNewCanvasSizesVersion14 back = readBack(bytes);
    EXPECT_EQ(back, original);
    EXPECT_EQ(streamed(back), bytes);
}

// "Template 1" fills bytes 1 to 10 behind the length byte, so bytes 40 and 63 are leftovers. The
// name is streamed as a fixed 64 bytes, and leftovers must not make equal canvases differ.
TEST(CanvasStream, BytesBehindTheTemplateNameAreWrittenAsZeros) {
    tNewCanvasSizesVersion14 a = sampleCanvas(1), b = sampleCanvas(1);
    b.templateFileName.bytes[40] = 0xEE;
    b.templateFileName.bytes[63] = 0x77;
    EXPECT_EQ(streamed(a), streamed(b));
}

struct BadStreamCase {
    const char* name;
    std::function<void(std::vector<unsigned char>&)> damage;
};

// googletest finds this overload by argument type and prints the case name; otherwise it would
// dump the raw bytes of the struct.
void PrintTo(const BadStreamCase& c, std::ostream* os) { *os << c.name; }

class CanvasStreamDamage : public testing::TestWithParam<BadStreamCase> {};

TEST_P(CanvasStreamDamage, FailsWithParamErrAndLeavesTheCanvas) {
    std::vector<unsigned char> bytes = streamed(sampleCanvas(2));
    GetParam().damage(bytes);
    tNewCanvasSizesVersion14 target = sampleCanvas(9);
    try {
        target = readBack(bytes, target);
        FAIL() << "read without failure";
    } catch (const TFailure& failure) {
        EXPECT_EQ(failure.GetError(), paramErr);
    }
    EXPECT_EQ(target, sampleCanvas(9));
}

// The offsets fit sampleCanvas(2), whose name "Canvas 2" takes 9 bytes: the spare string's length
// is at 1 + 9 + 4 = 14. The template name and the wrap-around byte are the last 65 bytes, so its
// length is at size - 65. Lengths of 32 and 64 are one more than the strings hold.
INSTANTIATE_TEST_SUITE_P(Damage, CanvasStreamDamage,
                         testing::Values(BadStreamCase{"name_of_32", [](auto& b) { b[1] = 32; }},
                                         BadStreamCase{"spare_string_of_200", [](auto& b) { b[1 + 9 + 4] = 200; }},
                                         BadStreamCase{"template_name_of_64", [](auto& b) { b[b.size() - 65] = 64; }},
                                         BadStreamCase{"one_byte_short", [](auto& b) { b.pop_back(); }},
                                         BadStreamCase{"ends_inside_the_name", [](auto& b) { b.resize(4); }},
                                         BadStreamCase{"empty", [](auto& b) { b.clear(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CanvasStream, KeyCarriesTheTypeAsTwoDigits) {
    EXPECT_EQ(outputCanvasesKey(9), "OutputCanvases 09");
    EXPECT_EQ(outputCanvasesKey(44), "OutputCanvases 44");
}

class StoredCanvasArray : public testing::Test {
protected:
    static constexpr SInt16 kType = 5;

    // The canvas table is shared by the whole program, so its contents are saved before the
    // samples go in and TearDown puts them back, even after a failed ASSERT.
    void SetUp() override {
        std::copy_n(canvasTableOf(kType), kCanvasSlotCount, fSaved.begin());
        for (int i = 0; i < kCanvasSlotCount; ++i)
            canvasTableOf(kType)[i] = sampleCanvas(i);
    }
    void TearDown() override { std::copy(fSaved.begin(), fSaved.end(), canvasTableOf(kType)); }

    static std::array<tNewCanvasSizesVersion14, kCanvasSlotCount> current() {
        std::array<tNewCanvasSizesVersion14, kCanvasSlotCount> copy;
        std::copy_n(canvasTableOf(kType), kCanvasSlotCount, copy.begin());
        return copy;
    }

private:
    std::array<tNewCanvasSizesVersion14, kCanvasSlotCount> fSaved;
};

TEST_F(StoredCanvasArray, WritesFortyPaddedBlocksAndReadsThemBack) {
    const auto before = current();
    const tDefaultsArray blocks = makeStoredCanvasArray(canvasTableOf(kType));
    ASSERT_EQ(blocks.size(), 40u);
    for (const tDefaultsData& block : blocks)
        EXPECT_EQ(block.size(), kCanvasNominalLength);
    // The table is blanked so that the match below can come from nothing but the read.
    for (int i = 0; i < kCanvasSlotCount; ++i)
        canvasTableOf(kType)[i] = tNewCanvasSizesVersion14{};
    ShownMessages shown;
    EXPECT_TRUE(readStoredCanvasesOfPrinter(kType, blocks));
    EXPECT_EQ(current(), before);
    EXPECT_TRUE(shown.texts().empty());
}

// The damage takes the array by value, so the good one stays whole, and returns a general value
// because one case is no array at all. The slot counts from 1, and 0 means the array as a whole
// was refused.
struct ArrayCase {
    const char* name;
    std::function<tDefaultsValue(tDefaultsArray)> damage;
    tCanvasArrayProblem problem;
    int slot;
};

void PrintTo(const ArrayCase& c, std::ostream* os) { *os << c.name; }

class StoredCanvasArrayDamage : public StoredCanvasArray, public testing::WithParamInterface<ArrayCase> {};

TEST_P(StoredCanvasArrayDamage, KeepsEverySlotAndReportsOnce) {
    tDefaultsArray good = makeStoredCanvasArray(canvasTableOf(kType));
    // The good blocks hold resolution 300. With 150 in the table, a slot written before the fault
    // was found would show, as with the case whose first 39 blocks are sound and whose last is
    // not.
    for (int i = 0; i < kCanvasSlotCount; ++i)
        canvasTableOf(kType)[i].resolution = 150;
    const auto before = current();
    const tDefaultsValue value = GetParam().damage(good);

    const tCanvasArrayReadResult result = readStoredCanvasArray(value, canvasTableOf(kType));
    EXPECT_EQ(result.problem, GetParam().problem);
    EXPECT_EQ(result.slot, GetParam().slot);
    EXPECT_EQ(current(), before);

    ShownMessages shown;
    EXPECT_FALSE(readStoredCanvasesOfPrinter(kType, value));
    EXPECT_EQ(current(), before);
    ASSERT_EQ(shown.texts().size(), 1u);
    EXPECT_NE(shown.texts()[0].find("Kodak XLS8600"), std::string::npos) << shown.texts()[0];
}

using P = tCanvasArrayProblem;

INSTANTIATE_TEST_SUITE_P(
    Damage, StoredCanvasArrayDamage,
    testing::Values(ArrayCase{"data_block_instead_of_array", [](tDefaultsArray a) { return tDefaultsValue(a[0]); },
                              P::notAnArray, 0},
                    ArrayCase{"thirty_nine_entries",
                              [](tDefaultsArray a) {
                                  a.pop_back();
                                  return tDefaultsValue(a);
                              },
                              P::wrongEntryCount, 0},
                    ArrayCase{"no_entries", [](tDefaultsArray) { return tDefaultsValue(tDefaultsArray{}); },
                              P::wrongEntryCount, 0},
                    ArrayCase{"forty_one_entries",
                              [](tDefaultsArray a) {
                                  a.push_back(a[0]);
                                  return tDefaultsValue(a);
                              },
                              P::wrongEntryCount, 0},
                    ArrayCase{"oversize_block",
                              [](tDefaultsArray a) {
                                  a[7].resize(179);
                                  return tDefaultsValue(a);
                              },
                              P::entryTooLong, 8},
                    ArrayCase{"undersize_block",
                              [](tDefaultsArray a) {
                                  a[39].resize(50);
                                  return tDefaultsValue(a);
                              },
                              P::entryUnreadable, 40},
                    ArrayCase{"empty_block",
                              [](tDefaultsArray a) {
                                  a[0].clear();
                                  return tDefaultsValue(a);
                              },
                              P::entryUnreadable, 1},
                    ArrayCase{"name_too_long",
                              [](tDefaultsArray a) {
                                  a[2][1] = 40;
                                  return tDefaultsValue(a);
                              },
                              P::entryUnreadable, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// Forty empty blocks have the right count, so it is the type that ends the read, and without the
// message a damaged array brings.
TEST(StoredCanvases, TypeWithoutTableReadsNothing) {
    ShownMessages shown;
    EXPECT_FALSE(readStoredCanvasesOfPrinter(kNoPrinterType, tDefaultsArray(40)));
    EXPECT_FALSE(readStoredCanvasesOfPrinter(45, tDefaultsArray(40)));
    EXPECT_TRUE(shown.texts().empty());
}

} // namespace

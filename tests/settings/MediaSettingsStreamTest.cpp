/*
 * Tests how a printer's media block is turned into a stored byte string and back. A
 * tMyMediaWriteClass is first pointed at a global block by SetPrinter and then streams it with
 * WriteTo or ReadFrom; writeMediaPrefs and readMediaPrefs do the same job for a printer type in
 * one call, with words stored low byte first. The tests pin the byte offsets, the word order, the
 * refusal of short input and of unknown types, and the sharing of blocks between copies. Tests
 * that change the global blocks use the fixture, which puts the blocks back afterwards.
 */
#include "settings/MediaSettingsStream.h"

#include "platform/streams/CBufferStream_AC.h"
#include "platform/streams/CLittleEndianFilter_AC.h"
#include "platform/toolbox/Failure.h"
#include "platform/toolbox/ResultCodes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

using Bytes = std::vector<unsigned char>;

// Compares raw memory, so the spare bytes count as much as the named words. This only means
// equality while the block holds plain values and no pointers.
bool sameBlock(const tDefaultMediaTypePref& a, const tDefaultMediaTypePref& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A block whose every word and byte differs from its neighbours, so a field moved, swapped or
// dropped shows.
tDefaultMediaTypePref patternBlock(int seed) {
    tDefaultMediaTypePref block;
    for (int e = 0; e < 41; ++e) {
        tMediaTypePref& entry = block.entries[e];
        SInt16* words[] = {&entry.turnFlag, &entry.mediaType, &entry.cutChoice, &entry.option3,
                           &entry.option4,  &entry.option5,   &entry.option6,   &entry.option7};
        // Neighbouring words are 257 apart, so they differ in both bytes: with seed 1, entry 0
        // starts with 1256 and 1513. The seeds used here, up to 10, keep the largest value at
        // 12695, within a signed 16-bit word.
        for (int w = 0; w < 8; ++w)
            *words[w] = SInt16(seed * 1000 + e * 16 + w + 0x0100 * (w + 1));
        // The bytes wrap at 256, and each entry starts 7 higher than the one before, so a spare
        // area read from the wrong entry doesn't match.
        for (int i = 0; i < 118; ++i)
            entry.spare[i] = static_cast<unsigned char>(seed + e * 7 + i);
    }
    for (int i = 0; i < 256; ++i)
        block.spareTail[i] = static_cast<unsigned char>(seed * 3 + i);
    return block;
}

// Keeps the global blocks the tests change as they were.
class MediaSettingsStreamTest : public testing::Test {
protected:
    // Saves copies of the blocks, not their pointers, since the tests write through those same
    // pointers.
    void SetUp() override {
        for (SInt16 type : kMediaPrefsPrinterTypes)
            saved_[type] = *getMediaPrefsOfPrinter(type);
    }
    // GoogleTest runs this even after a failed ASSERT in the test body, so a changed block doesn't
    // leak into the next test.
    void TearDown() override {
        for (const auto& [type, block] : saved_)
            *getMediaPrefsOfPrinter(type) = block;
    }

private:
    std::map<SInt16, tDefaultMediaTypePref> saved_;
};

// Streams straight into the buffer, without the little-endian filter, so words come out high byte
// first.
Bytes streamedBigEndian(const tMyMediaWriteClass& writer) {
    CBufferStream_AC buffer;
    writer.WriteTo(&buffer);
    const auto bytes = buffer.Bytes();
    return {bytes.begin(), bytes.end()};
}

TEST(MediaPrefsKey, IsTheNameAndTheTypeInDecimal) {
    EXPECT_EQ(mediaPrefsKey(9), "mediaPrefs 9");
    EXPECT_EQ(mediaPrefsKey(11), "mediaPrefs 11");
    EXPECT_EQ(mediaPrefsKey(44), "mediaPrefs 44");
}

struct BlockCase {
    SInt16 type;
    // The getter of this type's global block, compared by address with what SetPrinter chooses.
    tDefaultMediaTypePref* (*getter)();
};

TEST(MediaSetPrinter, ChoosesEachTypesOwnBlock) {
    const BlockCase cases[] = {
        {9, getMyUPDR150Prefs},
        {11, getMyMitsubishi9000MediaPrefs},
        {15, getMyCHCS1245MediaPrefs},
        {16, getMyCHCS9045MediaPrefs},
        {21, getMyUPDR100Prefs},
        {24, getMyKodak6800MediaPrefs},
        {29, getMyKodak8500MediaPrefs},
        {30, getMyNoritsuMediaPrefs},
        {31, getMyMitsubishi9550MediaPrefs},
        {32, getMyMitsubishi3020MediaPrefs},
        {33, getMyKodak9810MediaPrefs},
        {36, getMyMitsubishi3020DAUMediaPrefs},
        {37, getMyUPCX1Prefs},
        {38, getMyOlmecOP800MediaPrefs},
        {39, getMyUPCR10LPrefs},
        {40, getMyCHCS2145MediaPrefs},
        {41, getMyUPGR700MediaPrefs},
        {42, getMyUPDR200Prefs},
        {43, getMyMitsubishi9800MediaPrefs},
        {44, getMyMitsubishi3800MediaPrefs},
    };
    // Ties the table to the list of types: a type added to kMediaPrefsPrinterTypes without a row
    // here stops the test.
    ASSERT_EQ(std::size(cases), kMediaPrefsPrinterTypes.size());
    std::map<const tDefaultMediaTypePref*, SInt16> owners;
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.type);
        tMyMediaWriteClass object;
        EXPECT_TRUE(object.SetPrinter(c.type));
        EXPECT_EQ(object.GetBlock(), c.getter());
        EXPECT_EQ(getMediaPrefsOfPrinter(c.type), c.getter());
        // emplace refuses an address that is already a key, so two types sharing a block fail
        // here, and the message names the type that claimed it first.
        EXPECT_TRUE(owners.emplace(c.getter(), c.type).second) << "block shared with type " << owners[c.getter()];
    }
}

TEST(MediaSetPrinter, OtherTypesLeaveNoBlock) {
    struct Case {
        const char* name;
        short type;
    };
    const Case cases[] = {
        {"no printer chosen", 0},  {"type 1", 1},
        {"no printer type", 14},   {"generic Mitsubishi", 23},
        {"print-to-file set", 25}, {"past the last type", 45},
        {"negative", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tMyMediaWriteClass object;
        // Starts from a valid block, so the null check below proves that a refused type drops the
        // earlier choice instead of keeping it.
        ASSERT_TRUE(object.SetPrinter(9));
        EXPECT_FALSE(object.SetPrinter(c.type));
        EXPECT_EQ(object.GetBlock(), nullptr);
        EXPECT_TRUE(writeMediaPrefs(c.type).empty());
        // The value has the full stored length, which leaves the printer type as the reason for
        // the refusal.
        EXPECT_FALSE(readMediaPrefs(c.type, Bytes(kMediaPrefsStoredLength, 1)));
    }
}

TEST_F(MediaSettingsStreamTest, WithoutBlockBothDirectionsFail) {
    tMyMediaWriteClass object;
    CBufferStream_AC buffer(kMediaPrefsStoredLength);
    // ADD_FAILURE is reached only if nothing is thrown. An exception of another type isn't caught
    // here and fails the test through GoogleTest itself.
    try {
        object.WriteTo(&buffer);
        ADD_FAILURE() << "writing without a block";
    } catch (const TFailure& failure) {
        EXPECT_EQ(failure.GetError(), paramErr);
    }
    try {
        object.ReadFrom(&buffer);
        ADD_FAILURE() << "reading without a block";
    } catch (const TFailure& failure) {
        EXPECT_EQ(failure.GetError(), paramErr);
    }
}

TEST_F(MediaSettingsStreamTest, RoundTripGivesIdenticalBlock) {
    *getMyUPDR150Prefs() = patternBlock(1);
    *getMyKodak6800MediaPrefs() = patternBlock(2);
    const Bytes stored = writeMediaPrefs(9);
    ASSERT_EQ(stored.size(), kMediaPrefsStoredLength);
    // Types 9 and 24 start with different patterns, so the blocks can match only if the read
    // really replaced the second one. Writing type 24 again must then give the same bytes.
    ASSERT_TRUE(readMediaPrefs(24, stored));
    EXPECT_TRUE(sameBlock(*getMyKodak6800MediaPrefs(), *getMyUPDR150Prefs()));
    EXPECT_EQ(writeMediaPrefs(24), stored);
}

struct OffsetCase {
    const char* name;
    size_t offset;
    Bytes expected;
};

TEST_F(MediaSettingsStreamTest, FieldsLieAtTheirStoredOffsets) {
    tDefaultMediaTypePref& block = *getMyUPDR150Prefs();
    block = {};
    block.entries[0].turnFlag = 0x1122;
    block.entries[0].mediaType = 0x3344;
    block.entries[0].option7 = 0x5566;
    block.entries[0].spare[0] = 0xA0;
    block.entries[0].spare[117] = 0xA1;
    block.entries[1].turnFlag = 0x7788;
    block.entries[1].spare[0] = 0xB0;
    block.entries[3].turnFlag = 0x0102;
    block.entries[40].option7 = 0x0A0B;
    block.entries[40].spare[117] = 0xC0;
    block.spareTail[0] = 0xD0;
    block.spareTail[255] = 0xD1;

    // An entry takes 134 bytes: eight words of 2 bytes, then 118 raw bytes. Entry n starts at n *
    // 134, so entry 3 is at 402, and its raw bytes start 16 further on. The 41 entries end at
    // 5494, where the 256 tail bytes begin, giving 5750 in total. Expected words are low byte
    // first, so 0x1122 is stored as 22 11.
    const OffsetCase cases[] = {
        {"entry 0 turn flag", 0, {0x22, 0x11}},
        {"entry 0 media type", 2, {0x44, 0x33}},
        {"entry 0 last word", 14, {0x66, 0x55}},
        {"entry 0 first raw byte", 16, {0xA0}},
        {"entry 0 last raw byte", 133, {0xA1}},
        {"entry 1 turn flag", 134, {0x88, 0x77}},
        {"entry 1 first raw byte", 150, {0xB0}},
        {"entry 3 turn flag", 402, {0x02, 0x01}},
        {"entry 40 last word", 40 * 134 + 14, {0x0B, 0x0A}},
        {"entry 40 last raw byte", 5493, {0xC0}},
        {"tail first byte", 5494, {0xD0}},
        {"tail last byte", 5749, {0xD1}},
    };
    const Bytes stored = writeMediaPrefs(9);
    ASSERT_EQ(stored.size(), kMediaPrefsStoredLength);
    for (const OffsetCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Must stop the test on failure, since the iterators on the next line would otherwise run
        // past the end of the stored bytes.
        ASSERT_LE(c.offset + c.expected.size(), stored.size());
        EXPECT_EQ(Bytes(stored.begin() + c.offset, stored.begin() + c.offset + c.expected.size()), c.expected);
    }
}

TEST_F(MediaSettingsStreamTest, WordsFollowTheStreamsOrderAndRawBytesDoNot) {
    tDefaultMediaTypePref& block = *getMyUPDR150Prefs();
    block = {};
    block.entries[3].turnFlag = 0x0102;
    block.entries[3].spare[0] = 0x01;
    block.entries[3].spare[1] = 0x02;
    tMyMediaWriteClass writer;
    ASSERT_TRUE(writer.SetPrinter(9));
    const Bytes big = streamedBigEndian(writer);
    ASSERT_EQ(big.size(), kMediaPrefsStoredLength);
    EXPECT_EQ(big[402], 0x01);
    EXPECT_EQ(big[403], 0x02);
    const Bytes little = writeMediaPrefs(9);
    EXPECT_EQ(little[402], 0x02);
    EXPECT_EQ(little[403], 0x01);
    // Offset 418 is entry 3's first raw byte, 402 + 16. Raw bytes are copied one by one and must
    // look the same in both streams, while the word at 402 is turned round.
    for (const Bytes* stored : {&big, &little}) {
        EXPECT_EQ((*stored)[418], 0x01);
        EXPECT_EQ((*stored)[419], 0x02);
    }
}

TEST_F(MediaSettingsStreamTest, ShortValueKeepsTheBlockWhole) {
    *getMyUPDR150Prefs() = patternBlock(5);
    const Bytes stored = writeMediaPrefs(9);
    struct Case {
        const char* name;
        size_t length;
    };
    const Case cases[] = {
        {"empty", 0},
        {"inside the first word", 1},
        {"first entry only", 134},
        {"through entry 3's first word", 404},
        {"all entries, no tail", 5494},
        {"one byte short", kMediaPrefsStoredLength - 1},
    };
    // A different pattern from the stored one, so even a partly copied entry shows as a change.
    const tDefaultMediaTypePref before = patternBlock(6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        *getMyCHCS1245MediaPrefs() = before;
        // Passes only the first c.length bytes of a good value. The lengths stop inside a word, at
        // the end of an entry and before the tail, and the block must stay whole in each case.
        EXPECT_FALSE(readMediaPrefs(15, std::span(stored.data(), c.length)));
        EXPECT_TRUE(sameBlock(*getMyCHCS1245MediaPrefs(), before));
    }
}

TEST_F(MediaSettingsStreamTest, ShortStreamThrowsParamErrFromReadFrom) {
    const tDefaultMediaTypePref before = patternBlock(7);
    *getMyUPDR200Prefs() = before;
    // 1000 bytes hold seven whole entries (938 bytes) and part of an eighth. ReadFrom could
    // therefore fill several entries before the data runs out, yet the block must come out
    // unchanged when it throws.
    const Bytes stored(1000, 0xEE);
    CBufferStream_AC buffer{std::span<const unsigned char>(stored)};
    // The filter works on the buffer declared above it; declared later, it is destroyed first and
    // never outlives the buffer.
    CLittleEndianFilter_AC stream(buffer);
    tMyMediaWriteClass reader;
    ASSERT_TRUE(reader.SetPrinter(42));
    try {
        reader.ReadFrom(&stream);
        ADD_FAILURE() << "a short stream was read";
    } catch (const TFailure& failure) {
        EXPECT_EQ(failure.GetError(), paramErr);
    }
    EXPECT_TRUE(sameBlock(*getMyUPDR200Prefs(), before));
}

TEST_F(MediaSettingsStreamTest, BytesPastTheBlockAreIgnored) {
    *getMyUPDR150Prefs() = patternBlock(8);
    Bytes stored = writeMediaPrefs(9);
    const Bytes exact = stored;
    stored.insert(stored.end(), 100, 0xFF);
    ASSERT_TRUE(readMediaPrefs(16, stored));
    EXPECT_TRUE(sameBlock(*getMyCHCS9045MediaPrefs(), *getMyUPDR150Prefs()));
    // Writing type 16 gives the exact length again, so the 100 extra bytes were neither kept nor
    // passed on.
    EXPECT_EQ(writeMediaPrefs(16), exact);
}

TEST_F(MediaSettingsStreamTest, MitsubishiModelsUseTheDefaultEntryForm) {
    // The Mitsubishi models with a media key keep 134-byte entries; only the generic Mitsubishi
    // (23) has the 148-byte form, and it has no media key.
    const SInt16 models[] = {11, 31, 32, 36, 43, 44};
    for (SInt16 type : models) {
        SCOPED_TRACE(type);
        tDefaultMediaTypePref& block = *getMediaPrefsOfPrinter(type);
        // Clearing the block makes the zero expected at offset 148 meaningful.
        block = {};
        block.entries[1].turnFlag = 0x0304;
        const Bytes stored = writeMediaPrefs(type);
        ASSERT_EQ(stored.size(), kMediaPrefsStoredLength);
        EXPECT_EQ(stored[134], 0x04);
        EXPECT_EQ(stored[135], 0x03);
        // With 134-byte entries, 148 falls on entry 1's last word (134 + 14), which is zero. With
        // 148-byte entries the turn flag of entry 1 would start here and give 0x04.
        EXPECT_EQ(stored[148], 0x00);
    }
    EXPECT_EQ(getMediaPrefsOfPrinter(23), nullptr);
    EXPECT_TRUE(writeMediaPrefs(23).empty());
}

TEST_F(MediaSettingsStreamTest, CopiesAndClonesWorkOnTheSameBlock) {
    *getMyNoritsuMediaPrefs() = patternBlock(9);
    tMyMediaWriteClass object;
    ASSERT_TRUE(object.SetPrinter(30));
    const tMyMediaWriteClass copy(object);
    const auto clone = object.Clone();
    // Copy and clone refer to the printer's global block instead of holding one of their own, so a
    // change to that block shows through each of them.
    EXPECT_EQ(copy.GetBlock(), getMyNoritsuMediaPrefs());
    EXPECT_EQ(clone->GetBlock(), getMyNoritsuMediaPrefs());
    EXPECT_EQ(streamedBigEndian(*clone), streamedBigEndian(object));
}

TEST_F(MediaSettingsStreamTest, BaseWriterWritesWhatReadFromReads) {
    *getMyOlmecOP800MediaPrefs() = patternBlock(10);
    tMyMediaWriteClass object;
    ASSERT_TRUE(object.SetPrinter(38));
    // Calling through the base class checks that the streaming framework, which knows only
    // MStreamable_AC, reaches the media writer.
    const MStreamable_AC& base = object;
    CBufferStream_AC buffer;
    CLittleEndianFilter_AC stream(buffer);
    base.WriteTo(&stream);
    const auto bytes = buffer.Bytes();
    EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), writeMediaPrefs(38));
}

} // namespace

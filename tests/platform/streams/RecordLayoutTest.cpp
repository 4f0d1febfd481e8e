/*
 * Pins down the stored form of records by comparing it with bytes spelled out by hand. sample()
 * fills a record, and expectedBytes() gives the same values for either byte order without using
 * the layout code, so a mistake in the layout cannot cancel itself out. The tests then write,
 * read, reverse and stream the record against those bytes, and check that input or output that is
 * too short changes nothing.
 */
#include "platform/streams/RecordLayout.h"
#include "platform/streams/CBufferStream_AC.h"
#include "platform/toolbox/ResultCodes.h"

#include "platform/streams/RecordFixture.h"

#include <gtest/gtest.h>

#include <bit>

namespace {

struct tPair {
    SInt16 low = 0;
    UInt8 flag = 0;
};

// Every kind of field, declared in an order unlike the stored one.
struct tEveryKind {
    double ratio = 0;
    Str31 name;
    tPair pairs[2];
    SInt16 word = 0;
    UInt32 count = 0;
    float scale = 0;
    unsigned char reserved[3] = {};
    SInt16 hostWord = 0;
    SInt32 longs[2] = {};
};

} // namespace

template <> struct RecordDefinition<tPair> {
    using R = tPair;
    using Layout = RecordLayout<R, 3, Field<0, &R::low>, Field<2, &R::flag>>;
};

// Offsets follow the stored sizes, not the sizes in memory. The name takes 32 bytes from 18, so
// the pairs start at 50; two pairs of 3 bytes end at 56, and the two longs at 61 end at 69.
template <> struct RecordDefinition<tEveryKind> {
    using R = tEveryKind;
    using Layout = RecordLayout<R, 69, Field<0, &R::word>, Field<2, &R::count>, Field<6, &R::scale>,
                                Field<10, &R::ratio>, Field<18, &R::name>, Field<50, &R::pairs>,
                                Field<56, &R::reserved>, Field<59, &R::hostWord, Unswapped>, Field<61, &R::longs>>;
};

namespace {

static_assert(kStoredSize<tPair> == 3);
static_assert(kStoredSize<tEveryKind> == 69);

tEveryKind sample() {
    tEveryKind r;
    r.word = 0x0102;
    r.count = 0x03040506;
    // These bits are a NaN with the quiet bit clear, which floating-point handling may alter. They
    // survive only if the field is moved as plain bits.
    r.scale = std::bit_cast<float>(0x7F800001u);
    r.ratio = std::bit_cast<double>(0x0708090A0B0C0D0Eull);
    r.name = Str31("Hi");
    r.pairs[0] = {0x1112, 0x13};
    r.pairs[1] = {0x1415, 0x16};
    r.reserved[0] = 0x21, r.reserved[1] = 0x22, r.reserved[2] = 0x23;
    r.hostWord = 0x3132;
    r.longs[0] = 0x41424344;
    r.longs[1] = 0x45464748;
    return r;
}

std::vector<unsigned char> expectedBytes(ByteOrder order) {
    const bool big = order == ByteOrder::big;
    // Takes its bytes by value, since the little-endian case reverses them in place.
    auto number = [&](std::vector<unsigned char> bytesBigEndian) {
        if (!big)
            std::reverse(bytesBigEndian.begin(), bytesBigEndian.end());
        return bytesBigEndian;
    };
    std::vector<unsigned char> bytes;
    auto add = [&](const std::vector<unsigned char>& part) { bytes.insert(bytes.end(), part.begin(), part.end()); };
    add(number({0x01, 0x02}));
    add(number({0x03, 0x04, 0x05, 0x06}));
    add(number({0x7F, 0x80, 0x00, 0x01}));
    add(number({0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E}));
    // A stored string is its length byte, the text, and zeros up to the full 32 bytes.
    std::vector<unsigned char> name(32, 0);
    name[0] = 2, name[1] = 'H', name[2] = 'i';
    add(name);
    add(number({0x11, 0x12}));
    add({0x13});
    add(number({0x14, 0x15}));
    add({0x16});
    add({0x21, 0x22, 0x23});
    // Does not pass through number(): the unswapped word 0x3132 is stored low byte first in both
    // orders.
    add({0x32, 0x31});
    add(number({0x41, 0x42, 0x43, 0x44}));
    add(number({0x45, 0x46, 0x47, 0x48}));
    return bytes;
}

TEST(RecordLayout, WritesEveryKindOfFieldInBothOrders) {
    EXPECT_TRUE(sameBytes(recordBytes(sample(), ByteOrder::big), expectedBytes(ByteOrder::big)));
    EXPECT_TRUE(sameBytes(recordBytes(sample(), ByteOrder::little), expectedBytes(ByteOrder::little)));
}

TEST(RecordLayout, ReadsBackWhatItWrote) {
    for (ByteOrder order : {ByteOrder::big, ByteOrder::little}) {
        tEveryKind r;
        readRecord(r, expectedBytes(order), order);
        EXPECT_TRUE(sameBytes(recordBytes(r, order), expectedBytes(order)));
        EXPECT_EQ(r.hostWord, 0x3132);
        // Compared as bits because a NaN is unequal even to itself.
        EXPECT_EQ(std::bit_cast<UInt32>(r.scale), 0x7F800001u);
        EXPECT_EQ(r.pairs[1].low, 0x1415);
        EXPECT_EQ(r.name.text(), "Hi");
    }
}

// The converter reverses what the definition converts, so a converted record written in host
// order gives the stored big-endian bytes.
TEST(RecordLayout, ConverterReversesExactlyTheConvertedNumbers) {
    tEveryKind r = sample();
    reverseRecordNumbers(r);
    // For example, word 0x0102 becomes 0x0201 in memory, and writing that low byte first gives 01
    // 02, the big-endian form.
    EXPECT_TRUE(sameBytes(recordBytes(r, ByteOrder::little), expectedBytes(ByteOrder::big)));
    EXPECT_EQ(r.hostWord, 0x3132);
    EXPECT_EQ(r.pairs[0].flag, 0x13);
    EXPECT_EQ(r.name.text(), "Hi");
    reverseRecordNumbers(r);
    EXPECT_TRUE(sameBytes(recordBytes(r, ByteOrder::big), expectedBytes(ByteOrder::big)));
}

TEST(RecordLayout, TooFewBytesFailAndLeaveTheRecordAlone) {
    const std::vector<unsigned char> bytes = expectedBytes(ByteOrder::big);
    tEveryKind r;
    r.word = -7;
    try {
        // One byte short of the 69 needed. The word is stored first, so a read that filled fields
        // until the bytes ran out would have replaced the -7.
        readRecord(r, std::span(bytes).first(68), ByteOrder::big);
        FAIL() << "the read did not fail";
    } catch (const TFailure& failure) {
        EXPECT_EQ(failure.GetError(), paramErr);
    }
    EXPECT_EQ(r.word, -7);

    std::vector<unsigned char> small(68, 0xEE);
    EXPECT_THROW(writeRecord(sample(), small, ByteOrder::big), TFailure);
    EXPECT_EQ(small, std::vector<unsigned char>(68, 0xEE));
}

TEST(RecordLayout, StreamsRecordsAsTheirStoredBytes) {
    CBufferStream_AC out;
    // The leading two bytes put the record at offset 2, so reading and writing must work from the
    // stream's current position.
    out.WriteInteger(0x7777);
    writeRecord(out, sample(), ByteOrder::big);
    ASSERT_EQ(out.GetSize(), 2u + 69u);

    const std::vector<unsigned char> stored(out.Bytes().begin(), out.Bytes().end());
    CBufferStream_AC in{std::span<const unsigned char>(stored)};
    in.ReadInteger();
    tEveryKind r;
    readRecord(in, r, ByteOrder::big);
    EXPECT_TRUE(sameBytes(recordBytes(r, ByteOrder::big), expectedBytes(ByteOrder::big)));

    // 70 bytes less the 2 already read leave 68, one too few. The position must stay at 2, so a
    // failed read consumes nothing.
    CBufferStream_AC shortStream{std::span<const unsigned char>(stored).first(70)};
    shortStream.ReadInteger();
    tEveryKind untouched;
    untouched.word = -7;
    EXPECT_THROW(readRecord(shortStream, untouched, ByteOrder::big), TFailure);
    EXPECT_EQ(untouched.word, -7);
    EXPECT_EQ(shortStream.GetPosition(), 2u);
}

} // namespace

/*
 * Checks the typed reads and writes of CStream_AC, once straight on a buffer for big-endian and
 * once through CLittleEndianFilter_AC. A table gives each value with its exact bytes in both
 * orders, and writing and reading are tested against those bytes separately. The later tests cut a
 * record short or store a string too long for its field. They expect paramErr or a TFailure, and a
 * target that keeps its old value wherever a read did not complete.
 */
#include "platform/streams/CBufferStream_AC.h"
#include "platform/streams/CLittleEndianFilter_AC.h"
#include "platform/streams/MStreamable_AC.h"
#include "platform/toolbox/Failure.h"
#include "platform/toolbox/PascalString.h"
#include "platform/toolbox/ResultCodes.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes bytesOf(const CBufferStream_AC& stream) { return Bytes(stream.Bytes().begin(), stream.Bytes().end()); }

// Writes through the stream in the given order, as the settings store does for little-endian.
Bytes written(ByteOrder order, const std::function<void(CStream_AC&)>& write) {
    // The filter has no bytes of its own here: it writes into buffer, so the result is taken from
    // buffer in both orders.
    CBufferStream_AC buffer;
    if (order == ByteOrder::little) {
        CLittleEndianFilter_AC filter(buffer);
        write(filter);
    } else {
        write(buffer);
    }
    return bytesOf(buffer);
}

void readBack(const Bytes& bytes, ByteOrder order, const std::function<void(CStream_AC&)>& read) {
    CBufferStream_AC buffer{std::span<const unsigned char>(bytes)};
    if (order == ByteOrder::little) {
        CLittleEndianFilter_AC filter(buffer);
        read(filter);
    } else {
        read(buffer);
    }
    // A read that took too few bytes could still give the right value, and would then put the next
    // field out of step; the final position shows it.
    EXPECT_EQ(buffer.GetPosition(), bytes.size()) << "the read takes exactly the written bytes";
}

// The two actions take the base class, so one pair of lambdas serves the plain buffer and the
// filter. big and little hold the bytes expected for each.
struct TypedCase {
    const char* name;
    std::function<void(CStream_AC&)> write;
    std::function<void(CStream_AC&)> readAndCheck;
    Bytes big;
    Bytes little;
};

void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.name; }

const Str31 kAbc("Abc");

// Numbers are reversed as a whole in little-endian: -1000000 is 0xFFF0BDC0 and becomes C0 BD F0
// FF. Booleans, characters, strings and raw bytes are the same in both orders. The signalling NaN
// is compared by its bits, since a NaN is not equal to itself and a floating-point conversion on
// the way could set its quiet bit and turn 0x7F800001 into 0x7FC00001.
const std::vector<TypedCase> kTypedCases = {
    {"Integer",
     [](CStream_AC& s) { s.WriteInteger(0x1234); },
     [](CStream_AC& s) { EXPECT_EQ(s.ReadInteger(), 0x1234); },
     {0x12, 0x34},
     {0x34, 0x12}},
    {"NegativeInteger",
     [](CStream_AC& s) { s.WriteInteger(-2); },
     [](CStream_AC& s) { EXPECT_EQ(s.ReadInteger(), -2); },
     {0xFF, 0xFE},
     {0xFE, 0xFF}},
    {"Long",
     [](CStream_AC& s) { s.WriteLong(0x12345678); },
     [](CStream_AC& s) { EXPECT_EQ(s.ReadLong(), 0x12345678); },
     {0x12, 0x34, 0x56, 0x78},
     {0x78, 0x56, 0x34, 0x12}},
    {"NegativeLong",
     [](CStream_AC& s) { s.WriteLong(-1000000); },
     [](CStream_AC& s) { EXPECT_EQ(s.ReadLong(), -1000000); },
     {0xFF, 0xF0, 0xBD, 0xC0},
     {0xC0, 0xBD, 0xF0, 0xFF}},
    {"UnsignedShort",
     [](CStream_AC& s) { s.WriteUnsignedShort(0xFEDC); },
     [](CStream_AC& s) { EXPECT_EQ(s.ReadUnsignedShort(), 0xFEDC); },
     {0xFE, 0xDC},
     {0xDC, 0xFE}},
    {"UnsignedLong",
     [](CStream_AC& s) { s.WriteUnsignedLong(0xFEDCBA98); },
     [](CStream_AC& s) { EXPECT_EQ(s.ReadUnsignedLong(), 0xFEDCBA98u); },
     {0xFE, 0xDC, 0xBA, 0x98},
     {0x98, 0xBA, 0xDC, 0xFE}},
    {"Float",
     [](CStream_AC& s) { s.WriteFloat(1.5f); },
     [](CStream_AC& s) { EXPECT_EQ(s.ReadFloat(), 1.5f); },
     {0x3F, 0xC0, 0x00, 0x00},
     {0x00, 0x00, 0xC0, 0x3F}},
    {"SignallingNaNFloat",
     [](CStream_AC& s) { s.WriteFloat(std::bit_cast<float>(0x7F800001u)); },
     [](CStream_AC& s) { EXPECT_EQ(std::bit_cast<UInt32>(s.ReadFloat()), 0x7F800001u); },
     {0x7F, 0x80, 0x00, 0x01},
     {0x01, 0x00, 0x80, 0x7F}},
    {"Double",
     [](CStream_AC& s) { s.WriteDouble(-2.5); },
     [](CStream_AC& s) { EXPECT_EQ(s.ReadDouble(), -2.5); },
     {0xC0, 0x04, 0, 0, 0, 0, 0, 0},
     {0, 0, 0, 0, 0, 0, 0x04, 0xC0}},
    {"BooleanTrue",
     [](CStream_AC& s) { s.WriteBoolean(true); },
     [](CStream_AC& s) { EXPECT_TRUE(s.ReadBoolean()); },
     {0x01},
     {0x01}},
    {"BooleanFalse",
     [](CStream_AC& s) { s.WriteBoolean(false); },
     [](CStream_AC& s) { EXPECT_FALSE(s.ReadBoolean()); },
     {0x00},
     {0x00}},
    {"Character",
     [](CStream_AC& s) { s.WriteCharacter('A'); },
     [](CStream_AC& s) { EXPECT_EQ(s.ReadCharacter(), 'A'); },
     {0x41},
     {0x41}},
    {"String",
     [](CStream_AC& s) { s.WriteString(kAbc); },
     [](CStream_AC& s) {
         // Filled beforehand, so that a read which leaves the string alone is noticed.
         Str31 text("previous");
         // The 32 counts the length byte as well, so it matches a Str31 with its 31 characters.
         s.ReadString(text, 32);
         EXPECT_EQ(text.text(), "Abc");
     },
     {3, 'A', 'b', 'c'},
     {3, 'A', 'b', 'c'}},
    {"EmptyString",
     [](CStream_AC& s) { s.WriteString(Str31()); },
     [](CStream_AC& s) {
         Str31 text("previous");
         s.ReadString(text, 32);
         // The old text must be gone although the stream holds no characters, just a length byte
         // of 0.
         EXPECT_TRUE(text.empty());
     },
     {0},
     {0}},
    {"NullStringIsWrittenEmpty",
     [](CStream_AC& s) { s.WriteString(nullptr); },
     [](CStream_AC& s) {
         // A null string reads back like an empty one, as it is stored as the same single zero
         // byte.
         Str31 text("previous");
         s.ReadString(text, 32);
         EXPECT_TRUE(text.empty());
     },
     {0},
     {0}},
    {"Bytes",
     [](CStream_AC& s) {
         // Three different bytes would show a filter that swapped raw data as if it were a number.
         const unsigned char raw[] = {0x01, 0x02, 0x03};
         s.WriteBytes(raw, sizeof raw);
     },
     [](CStream_AC& s) {
         unsigned char raw[3] = {};
         s.ReadBytes(raw, sizeof raw);
         EXPECT_EQ(Bytes(raw, raw + 3), (Bytes{0x01, 0x02, 0x03}));
     },
     {0x01, 0x02, 0x03},
     {0x01, 0x02, 0x03}},
};

class TypedRoundTrip : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedRoundTrip, StoresTheExactBytesAndReadsThemBack) {
    const TypedCase& c = GetParam();
    for (ByteOrder order : {ByteOrder::big, ByteOrder::little}) {
        // Names the byte order in failure messages, as both orders run through the same lines.
        SCOPED_TRACE(order == ByteOrder::big ? "big-endian" : "little-endian");
        const Bytes& expected = order == ByteOrder::big ? c.big : c.little;
        const Bytes bytes = written(order, c.write);
        EXPECT_EQ(bytes, expected);
        // Reads the bytes from the table, not the ones just written, so a matching mistake in
        // writing and reading cannot cancel out.
        readBack(expected, order, c.readAndCheck);
    }
}

INSTANTIATE_TEST_SUITE_P(CStream, TypedRoundTrip, ::testing::ValuesIn(kTypedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A stream object of the settings kind: fields read in order straight into its record.
struct tSample {
    SInt16 first = 0;
    SInt32 second = 0;
    Str31 name;
    SInt16 last = 0;
};

// Keeps a reference, so reading fills the caller's record directly and the record must outlive the
// object. The stream carries no field names or markers: WriteTo and ReadFrom have to go through
// the fields in the same order with the same types.
class TSampleObject : public MStreamable_AC {
public:
    explicit TSampleObject(tSample& record) : fRecord(record) {}
    void WriteTo(CStream_AC* stream) const override {
        stream->WriteInteger(fRecord.first);
        stream->WriteLong(fRecord.second);
        stream->WriteString(fRecord.name);
        stream->WriteInteger(fRecord.last);
    }
    void ReadFrom(CStream_AC* stream) override {
        // Each field is set only once its read has returned, so a failure further on leaves the
        // earlier fields new and the later ones old.
        fRecord.first = stream->ReadInteger();
        fRecord.second = stream->ReadLong();
        stream->ReadString(fRecord.name, 32);
        fRecord.last = stream->ReadInteger();
    }

private:
    tSample& fRecord;
};

// keptBytes is how much of the 12-byte record remains. The flags tell which fields are then read
// in full; the last field has no flag because no row leaves enough bytes for it.
struct TruncatedCase {
    const char* name;
    size_t keptBytes;
    bool firstRead;
    bool secondRead;
    bool nameRead;
};

void PrintTo(const TruncatedCase& c, std::ostream* os) { *os << c.name; }

class TruncatedRecord : public ::testing::TestWithParam<TruncatedCase> {};

// Bytes 0-1 first, 2-5 second, 6-9 the name "xyz", 10-11 last.
TEST_P(TruncatedRecord, FailsWithParamErrAndKeepsWhatWasReadBefore) {
    const TruncatedCase& c = GetParam();
    tSample source{0x0102, 0x03040506, Str31("xyz"), 0x0708};
    CBufferStream_AC out;
    CLittleEndianFilter_AC outFilter(out);
    TSampleObject(source).WriteTo(&outFilter);
    // Every cut below counts on this size; a shorter record would put the end of the copy out of
    // range.
    ASSERT_EQ(out.GetSize(), 12u);

    const Bytes cut(out.Bytes().begin(), out.Bytes().begin() + c.keptBytes);
    CBufferStream_AC in{std::span<const unsigned char>(cut)};
    CLittleEndianFilter_AC inFilter(in);
    // The old values differ from those in the stream, so each field shows whether it was read.
    tSample target{-1, -1, Str31("old"), -1};
    try {
        TSampleObject(target).ReadFrom(&inFilter);
        // Reached only if no exception came; it records the failure and leaves the test.
        FAIL() << "the read did not fail";
    } catch (const TFailure& failure) {
        EXPECT_EQ(failure.GetError(), paramErr);
    }
    EXPECT_EQ(target.first, c.firstRead ? 0x0102 : -1);
    EXPECT_EQ(target.second, c.secondRead ? 0x03040506 : -1);
    // The string is all or nothing: with 8 bytes kept, its length 3 and the "x" are there, but the
    // name stays "old".
    EXPECT_EQ(target.name.text(), c.nameRead ? "xyz" : "old");
    EXPECT_EQ(target.last, -1);
}

// The cuts fall inside fields. With 4 bytes, first has its two and second finds two of its four;
// with 11, the name ends at 10 and last finds one byte of two.
INSTANTIATE_TEST_SUITE_P(CStream, TruncatedRecord,
                         ::testing::Values(TruncatedCase{"Empty", 0, false, false, false},
                                           TruncatedCase{"InsideTheFirstField", 1, false, false, false},
                                           TruncatedCase{"InsideTheSecondField", 4, true, false, false},
                                           TruncatedCase{"InsideTheString", 8, true, true, false},
                                           TruncatedCase{"OneByteShort", 11, true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// capacity is the size of the whole field with its length byte, so a string fits when storedLength
// + 1 <= capacity. It is a short because 256 and -1 have to be possible.
struct CapacityCase {
    const char* name;
    unsigned char storedLength;
    short capacity;
    bool fits;
};

void PrintTo(const CapacityCase& c, std::ostream* os) { *os << c.name; }

class StringCapacity : public ::testing::TestWithParam<CapacityCase> {};

TEST_P(StringCapacity, RefusesALengthThatDoesNotFit) {
    const CapacityCase& c = GetParam();
    // The stream holds all the characters the length byte promises, so a refusal can come only
    // from the capacity.
    Bytes stored(1 + c.storedLength, 'q');
    stored[0] = c.storedLength;
    CBufferStream_AC stream{std::span<const unsigned char>(stored)};
    // A Str255 has room for the longest stored string, so a read that ignored the capacity would
    // show up in the text without writing past the variable.
    Str255 text("untouched");
    if (c.fits) {
        stream.ReadString(text, c.capacity);
        EXPECT_EQ(text.length(), c.storedLength);
        return;
    }
    try {
        stream.ReadString(text, c.capacity);
        FAIL() << "the read did not fail";
    } catch (const TFailure& failure) {
        EXPECT_EQ(failure.GetError(), paramErr);
    }
    EXPECT_EQ(text.text(), "untouched");
}

// With a capacity of 32, 31 characters fill the field and 32 would need 33 bytes. An empty string
// still needs one byte, so capacity 1 is enough and 0 is not. The -1 would become a huge size if
// it were taken as unsigned.
INSTANTIATE_TEST_SUITE_P(
    CStream, StringCapacity,
    ::testing::Values(CapacityCase{"FullField", 31, 32, true}, CapacityCase{"OneTooLong", 32, 32, false},
                      CapacityCase{"EmptyInLengthByteOnly", 0, 1, true}, CapacityCase{"ZeroCapacity", 0, 0, false},
                      CapacityCase{"NegativeCapacity", 3, -1, false}, CapacityCase{"Str255", 255, 256, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CStream, StringWhoseCharactersAreMissingFailsUntouched) {
    // The length says 5 but two characters follow. The capacity of 32 is ample, so here the
    // refusal comes from the end of the stream.
    const Bytes stored = {5, 'a', 'b'};
    CBufferStream_AC stream{std::span<const unsigned char>(stored)};
    Str31 text("untouched");
    EXPECT_THROW(stream.ReadString(text, 32), TFailure);
    EXPECT_EQ(text.text(), "untouched");
}

} // namespace

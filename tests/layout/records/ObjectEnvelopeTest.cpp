// The shared envelope reader trusts no length: records are read up to their kind's size, the
// rest skipped, and a length past the end refused before anything is read.
#include "layout/LayoutTestSupport.h"
#include "layout/files/ObjectRecordReader.h"
#include "layout/objects/PageObjects.h"
#include "platform/toolbox/Failure.h"
#include "platform/toolbox/ResultCodes.h"
#include "utilities/operator/ShownMessages.h"

#include <gtest/gtest.h>

namespace {

// Returns the record without its envelope, so that a test can change its length and wrap it in an
// envelope of its own. Green and blue are 2 and 3, so that lost values can be told from zeros.
tBytes backColourRecord(UInt16 red) {
    auto object = TBackColorObject::New(pointsRect(0, 0, 72, 72));
    object->fColor = {red, 2, 3};
    const tBytes written = writtenRecord(*object);
    return tBytes(written.begin() + kObjectEnvelopeBytes, written.end());
}

// Turns a thrown TFailure into its error code, and gives noErr when nothing was thrown. Other
// exceptions pass through and fail the test.
OSErr failureOf(const std::function<void()>& run) {
    try {
        run();
    } catch (const TFailure& failure) {
        return failure.GetError();
    }
    return noErr;
}

class ObjectEnvelope : public testing::Test {
protected:
    ShownMessages fMessages;
};

// 70000 does not fit in 16 bits: cut to a UInt16 it would be 4464, and the next read would start
// inside the filler.
TEST_F(ObjectEnvelope, ALengthOf70000IsReadUpToTheRecordAndTheRestSkipped) {
    tBytes record = backColourRecord(0x1111);
    record.resize(70000, 0xEE);
    tBytes bytes = envelope(1101, "bkco", record);
    const tBytes next = envelope(1101, "bkco", backColourRecord(0x2222));
    bytes.insert(bytes.end(), next.begin(), next.end());

    CBufferStream_AC stream(bytes);
    auto first = readLayoutObject(stream);
    ASSERT_TRUE(first);
    EXPECT_EQ(static_cast<TBackColorObject&>(*first).fColor.red, 0x1111);
    // The position must follow the declared length, not the 424 bytes that a "bkco" record uses;
    // the second object reads correctly only from there.
    EXPECT_EQ(stream.GetPosition(), kObjectEnvelopeBytes + 70000);
    auto second = readLayoutObject(stream);
    ASSERT_TRUE(second);
    EXPECT_EQ(static_cast<TBackColorObject&>(*second).fColor.red, 0x2222);
}

TEST_F(ObjectEnvelope, AnUnknownKindOf70000BytesIsSkippedWithOneMessage) {
    tBytes bytes = envelope(1101, "zzzz", tBytes(70000, 0xAB));
    const tBytes next = envelope(1101, "bkco", backColourRecord(7));
    bytes.insert(bytes.end(), next.begin(), next.end());
    CBufferStream_AC stream(bytes);
    tObjectEnvelope seen;
    // An unknown kind gives a null object rather than a failure, and the envelope is still handed
    // back, so the caller can see which type was skipped.
    EXPECT_FALSE(readLayoutObject(stream, &seen));
    EXPECT_EQ(seen.classID.typeCode, fourCC("zzzz"));
    EXPECT_TRUE(readLayoutObject(stream));
    EXPECT_EQ(fMessages.texts(), std::vector<std::string>{"Unknown Object; object will be ignored\u2026"});
}

TEST_F(ObjectEnvelope, AShortRecordIsFilledWithZeros) {
    tBytes record = backColourRecord(0x1234);
    record.resize(162); // up to the red word only
    const tBytes bytes = envelope(1101, "bkco", record);
    CBufferStream_AC stream(bytes);
    auto object = readLayoutObject(stream);
    ASSERT_TRUE(object);
    // The record ends after red at 160 and 161, so the 2 and 3 that were written are gone and both
    // read as 0.
    EXPECT_EQ(static_cast<TBackColorObject&>(*object).fColor, (RGBColor{0x1234, 0, 0}));
}

// The length is what the envelope declares, and present is how many record bytes really follow it.
struct BadLengthCase {
    const char* name;
    const char* type;
    UInt32 length;
    size_t present;
    OSErr error;
};

class BadLengths : public testing::TestWithParam<BadLengthCase> {
protected:
    ShownMessages fMessages;
};

TEST_P(BadLengths, AreRefusedWithoutReadingPastTheEnd) {
    const BadLengthCase& c = GetParam();
    const tBytes bytes = envelope(1101, c.type, tBytes(c.present, 0), c.length);
    CBufferStream_AC stream(bytes);
    EXPECT_EQ(failureOf([&] { readLayoutObject(stream); }), c.error);
}

// Unlike the short record above, whose envelope declares its true length, these declare more than
// the stream holds. The last case has all 592 bytes of an image record and is still refused, so
// the declared length is checked before it is cut down to the kind's size.
INSTANTIATE_TEST_SUITE_P(Envelopes, BadLengths,
                         testing::Values(BadLengthCase{"knownPastTheEnd", "bkco", 424, 100, eofErr},
                                         BadLengthCase{"unknownPastTheEnd", "zzzz", 5000, 10, eofErr},
                                         BadLengthCase{"hugeLength", "imag", 0xFFFFFFFFu, 592, eofErr}),
                         [](const testing::TestParamInfo<BadLengthCase>& info) {
                             return std::string(info.param.name);
                         });

// 20 bytes hold the version and type but end before the length at offset 40. This gives paramErr,
// where a record running past the end gives eofErr.
TEST_F(ObjectEnvelope, AStreamEndingInsideTheEnvelopeFails) {
    const tBytes bytes = envelope(1101, "bkco", {});
    CBufferStream_AC stream(bytes.data(), 20);
    EXPECT_EQ(failureOf([&] { readLayoutObject(stream); }), paramErr);
}

} // namespace

/*
 * Checks the 76-byte tJobInfo record against a byte fixture: two 32-byte names come first, then
 * big-endian numbers from offset 64 to the end. The converters must reverse the numbers and leave
 * the names as they are, and converting there and back must give the same bits.
 */
#include "printing/records/JobInfo.h"

#include "platform/streams/RecordFixture.h"

#include <gtest/gtest.h>

#include <bit>

namespace {

TEST(JobInfo, ReadsNamedFieldsFromBigEndianBytesAndWritesThemBack) {
    const RecordFixture fixture(76);
    const tJobInfo info = fixture.read<tJobInfo>();
    EXPECT_TRUE(fixture.holds(info.jobName.bytes, 0));
    EXPECT_TRUE(fixture.holds(info.secondName.bytes, 32));
    EXPECT_EQ(info.flags, fixture.i16(64));
    EXPECT_EQ(std::bit_cast<UInt32>(info.value), fixture.u32(66));
    EXPECT_EQ(info.pageNumber, fixture.i16(70));
    EXPECT_EQ(info.totalPages, fixture.i16(72));
    EXPECT_EQ(info.reserved, fixture.i16(74));
    expectRoundTrip(info, fixture);
}

TEST(JobInfo, ConvertersLeaveTheNamesAndReverseTheNumbers) {
    const ByteSpans numbers = words({64}) + longs({66}) + words({70, 72, 74});
    expectConverter(swapFromHost_JobInfo, numbers);
    expectConverter(swapMyJobInfo, numbers);
}

TEST(JobInfo, SignallingNaNKeepsItsBitsThroughBothConversions) {
    tJobInfo info;
    info.jobName = Str31("Current");
    // All exponent bits are set and the quiet bit is clear. Arithmetic on the float could turn it
    // into 0x7FC00001, so the checks compare bits.
    info.value = std::bit_cast<float>(0x7F800001u);
    swapFromHost_JobInfo(info, true);
    const std::vector<unsigned char> stored = recordBytes(info, ByteOrder::little);
    EXPECT_EQ(std::vector<unsigned char>(stored.begin() + 66, stored.begin() + 70),
              (std::vector<unsigned char>{0x7F, 0x80, 0x00, 0x01}));
    swapMyJobInfo(info, true);
    EXPECT_EQ(std::bit_cast<UInt32>(info.value), 0x7F800001u);
    EXPECT_EQ(info.jobName.text(), "Current");
}

} // namespace

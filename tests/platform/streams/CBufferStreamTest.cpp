/*
 * Exercises the in-memory stream in its two forms: a buffer of its own that grows, and borrowed
 * bytes that are copied on the first write. Reads and writes share one position, which may stand
 * at the end but not beyond it. Failures arrive as TFailure, which errorOf turns into a plain code
 * for comparison.
 */
#include "platform/streams/CBufferStream_AC.h"
#include "platform/toolbox/Failure.h"
#include "platform/toolbox/ResultCodes.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes bytesOf(const CBufferStream_AC& stream) { return Bytes(stream.Bytes().begin(), stream.Bytes().end()); }

OSErr errorOf(const std::function<void()>& action) {
    // Only TFailure is caught; another exception escapes and fails the test.
    try {
        action();
    } catch (const TFailure& failure) {
        return failure.GetError();
    }
    return noErr;
}

TEST(CBufferStream, EmptyStreamGrowsAsItIsWritten) {
    CBufferStream_AC stream;
    EXPECT_EQ(stream.GetSize(), 0u);
    stream.WriteInteger(0x0102);
    stream.WriteBoolean(true);
    EXPECT_EQ(bytesOf(stream), (Bytes{0x01, 0x02, 0x01}));
    EXPECT_EQ(stream.GetPosition(), 3u);
}

TEST(CBufferStream, NominalSizeIsKeptWhenTheFieldsTakeLess) {
    CBufferStream_AC stream(6);
    EXPECT_EQ(stream.GetSize(), 6u);
    EXPECT_EQ(stream.GetPosition(), 0u);
    // Overwrites the first two of six zero bytes, so the size does not change.
    stream.WriteInteger(0x0102);
    EXPECT_EQ(bytesOf(stream), (Bytes{0x01, 0x02, 0, 0, 0, 0}));
}

TEST(CBufferStream, NominalSizeGrowsWhenTheFieldsTakeMore) {
    CBufferStream_AC stream(2);
    stream.WriteLong(0x01020304);
    EXPECT_EQ(bytesOf(stream), (Bytes{0x01, 0x02, 0x03, 0x04}));
}

TEST(CBufferStream, ReadsBorrowedBytesInPlace) {
    const Bytes source = {0x01, 0x02, 0x03, 0x04};
    // The braces matter: with parentheses this line would declare a function. The source has to
    // outlive the stream, which points into it.
    CBufferStream_AC stream{std::span<const unsigned char>(source)};
    EXPECT_EQ(stream.Bytes().data(), source.data());
    EXPECT_EQ(stream.ReadInteger(), 0x0102);
}

TEST(CBufferStream, ReadsBorrowedBytesGivenByAddressAndLength) {
    const unsigned char source[] = {0x01, 0x02, 0x03};
    CBufferStream_AC stream(source, 2);
    EXPECT_EQ(stream.GetSize(), 2u);
    EXPECT_EQ(stream.ReadInteger(), 0x0102);
    // The array has a third byte, but the stream was given a length of 2.
    EXPECT_THROW(stream.ReadBoolean(), TFailure);
}

TEST(CBufferStream, FirstWriteCopiesBorrowedBytes) {
    const Bytes source = {0x01, 0x02, 0x03, 0x04};
    CBufferStream_AC stream{std::span<const unsigned char>(source)};
    stream.SetPosition(2);
    stream.WriteInteger(0x0A0B);
    EXPECT_EQ(bytesOf(stream), (Bytes{0x01, 0x02, 0x0A, 0x0B}));
    EXPECT_EQ(source, (Bytes{0x01, 0x02, 0x03, 0x04}));
}

TEST(CBufferStream, ReadPastTheEndFailsWithoutMoving) {
    const Bytes source = {0x01, 0x02, 0x03};
    CBufferStream_AC stream{std::span<const unsigned char>(source)};
    stream.SetPosition(1);
    // A long needs four bytes and two are left. The position must stay at 1, so the integer below
    // can still be read.
    EXPECT_EQ(errorOf([&] { stream.ReadLong(); }), paramErr);
    EXPECT_EQ(stream.GetPosition(), 1u);
    EXPECT_EQ(stream.ReadInteger(), 0x0203);
    EXPECT_EQ(errorOf([&] { stream.ReadBoolean(); }), paramErr);
}

TEST(CBufferStream, PositionStaysWithinTheBytes) {
    CBufferStream_AC stream(4);
    EXPECT_EQ(errorOf([&] { stream.SetPosition(4); }), noErr);
    // Position 4 is the end and allowed; 5 is refused and leaves the position at 4.
    EXPECT_EQ(errorOf([&] { stream.SetPosition(5); }), paramErr);
    EXPECT_EQ(stream.GetPosition(), 4u);
}

} // namespace

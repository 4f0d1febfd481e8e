/*
 * Checks the copying of pixels between offscreens and packed buffers: four bytes a pixel, three
 * bytes a pixel, and sixteen-bit samples read into a new offscreen. A conversion's result is
 * compared pixel by pixel with what argbAt or worldPixels reads from the offscreen. Refusals are
 * checked from two sides: the answer itself and, for buffers, the bytes left in place. The
 * ImagingTest fixture records the messages shown, so several tests make a run of refused calls and
 * then compare the whole list, in call order.
 */
#include "imaging/BufferConversions.h"

#include "TestWorlds.h"
#include "platform/toolbox/Memory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A Handle is a char**, which is also the pointer type of unique_ptr<char*>, so the alias owns the
// handle itself and not the block it points at.
struct HandleDeleter {
    void operator()(Handle h) const { DisposeHandle(h); }
};
using OwnedHandle = std::unique_ptr<char*, HandleDeleter>;

// The fill byte marks memory that no conversion has written; the short-handle tests look for it
// afterwards. Size 0 is allowed and fills nothing.
OwnedHandle handleOf(std::size_t size, char fill = char(0xAB)) {
    OwnedHandle h(NewHandle(size));
    std::fill(*h, *h + size, fill);
    return h;
}

using BufferConversionsTest = ImagingTest;

TEST_F(BufferConversionsTest, FourChannelsRoundTripThroughAHandle) {
    tOwnedOffscreen source = makeTestWorld(5, 3);
    // Packed rows have no padding, so 5 x 3 pixels need exactly 60 bytes.
    OwnedHandle buffer = handleOf(5 * 3 * 4);
    ASSERT_TRUE(convertGWorldToDotSeqHandle4Channels(source.get(), buffer.get()));
    const auto* bytes = reinterpret_cast<const UInt8*>(*buffer);
    // Row 1, column 2 sits at byte (1 * 5 + 2) * 4 = 28. Looking at the buffer directly matters,
    // because a round trip alone would also pass if both directions shared the same wrong byte
    // order.
    EXPECT_EQ(loadPixelARGB(bytes + (1 * 5 + 2) * 4), argbAt(source.get(), 1, 2));

    tOwnedOffscreen destination = makeTestWorld(5, 3, false);
    ASSERT_TRUE(convertDotSeqBuffer4ChannelsToGworld(reinterpret_cast<const UInt32*>(*buffer), destination.get()));
    EXPECT_EQ(worldPixels(destination.get()), worldPixels(source.get()));
    EXPECT_TRUE(rowPaddingUntouched(destination.get()));
}

TEST_F(BufferConversionsTest, RGBLeavesOutAlpha) {
    tOwnedOffscreen source = makeTestWorld(3, 2);
    OwnedHandle handle = handleOf(3 * 2 * 3);
    std::vector<unsigned char> plain(3 * 2 * 3);
    ASSERT_TRUE(convertGWorldToDotSeqHandle(source.get(), handle.get()));
    ASSERT_TRUE(convertGWorldToDKC(source.get(), plain.data()));
    // Both routes must give the same 18 bytes, so the pixel check below on the plain buffer covers
    // the handle as well.
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), reinterpret_cast<unsigned char*>(*handle)));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const UInt32 word = argbAt(source.get(), y, x);
            // The last pixel, y = 1 and x = 2, starts at (3 + 2) * 3 = 15 and ends the buffer at
            // byte 17. Red comes first, then green and blue.
            const std::size_t at = std::size_t(y * 3 + x) * 3;
            EXPECT_EQ(plain[at], UInt8(word >> 16));
            EXPECT_EQ(plain[at + 1], UInt8(word >> 8));
            EXPECT_EQ(plain[at + 2], UInt8(word));
        }
}

using tRGBIn = bool (*)(const unsigned char*, GWorldPtr);

struct tRGBInCase {
    const char* name;
    tRGBIn convert;
};

// ImagingTest is already a test fixture, so the parameter is added through WithParamInterface;
// TestWithParam would bring in a second testing::Test base.
class RGBIn : public ImagingTest, public testing::WithParamInterface<tRGBInCase> {};

TEST_P(RGBIn, WritesColoursAndKeepsEachPixelsAlpha) {
    tOwnedOffscreen world = makeTestWorld(3, 2);
    // Taken before the call, since the conversion overwrites the world and the old alpha is needed
    // for comparison.
    const std::vector<UInt32> before = worldPixels(world.get());
    std::vector<unsigned char> rgb(3 * 2 * 3);
    // The values run from 3 to 17 * 11 + 3 = 190, so no two bytes are equal and a swapped channel
    // or pixel shows.
    for (std::size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = static_cast<unsigned char>(i * 11 + 3);
    ASSERT_TRUE(GetParam().convert(rgb.data(), world.get()));
    const std::vector<UInt32> after = worldPixels(world.get());
    for (std::size_t i = 0; i < after.size(); ++i) {
        const UInt32 colour = UInt32(rgb[i * 3]) << 16 | UInt32(rgb[i * 3 + 1]) << 8 | rgb[i * 3 + 2];
        EXPECT_EQ(after[i], (before[i] & 0xFF000000u) | colour) << i;
    }
    EXPECT_TRUE(rowPaddingUntouched(world.get()));
}

TEST_P(RGBIn, NullArgumentsShowTheirMessages) {
    tOwnedOffscreen world = makeTestWorld(1, 1);
    unsigned char rgb[3] = {};
    EXPECT_FALSE(GetParam().convert(nullptr, world.get()));
    EXPECT_FALSE(GetParam().convert(rgb, nullptr));
    // Index 1 stands for the missing buffer and 2 for the missing world, in the order of the two
    // calls.
    EXPECT_EQ(shown(), entries(4101, {1, 2}));
}

// The three converters share one contract, the sepia-named one included: colours are stored as
// given and alpha stays. The name of a case becomes part of the test's name, so it must be a valid
// identifier.
INSTANTIATE_TEST_SUITE_P(Names, RGBIn,
                         testing::Values(tRGBInCase{"convertDKCtoGworld2", convertDKCtoGworld2},
                                         tRGBInCase{"convertDKCtoGworld3", convertDKCtoGworld3},
                                         tRGBInCase{"convertDKCtoGworld4Sepia", convertDKCtoGworld4Sepia}),
                         [](const auto& info) { return std::string(info.param.name); });

struct tShortHandleCase {
    const char* name;
    bool fourChannels;
    std::size_t size;
};

class ShortHandles : public ImagingTest, public testing::WithParamInterface<tShortHandleCase> {};

TEST_P(ShortHandles, AreRefusedBeforeAnythingIsWritten) {
    const tShortHandleCase& c = GetParam();
    tOwnedOffscreen source = makeTestWorld(4, 3);
    OwnedHandle handle = handleOf(c.size);
    const bool done = c.fourChannels ? convertGWorldToDotSeqHandle4Channels(source.get(), handle.get())
                                     : convertGWorldToDotSeqHandle(source.get(), handle.get());
    EXPECT_FALSE(done);
    EXPECT_EQ(shown(), entries(4101, {12}));
    // The refusal has to come before the first write; a copy that stopped at the end of the handle
    // would already have replaced the fill.
    for (std::size_t i = 0; i < c.size; ++i)
        ASSERT_EQ((*handle)[i], char(0xAB));
}

// A 4 x 3 image needs 48 bytes with four channels and 36 with three. The cases offer 47, 36, 35
// and 0, and the second is a handle that would do for RGB but not for ARGB.
INSTANTIATE_TEST_SUITE_P(Sizes, ShortHandles,
                         testing::Values(tShortHandleCase{"argb_one_byte_short", true, 4 * 3 * 4 - 1},
                                         tShortHandleCase{"argb_rgb_sized", true, 4 * 3 * 3},
                                         tShortHandleCase{"rgb_one_byte_short", false, 4 * 3 * 3 - 1},
                                         tShortHandleCase{"rgb_empty", false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BufferConversionsTest, NullArgumentsOfTheHandleConversionsShowTheWholeImageMessage) {
    tOwnedOffscreen world = makeTestWorld(2, 2);
    // 16 bytes are enough for either conversion, so a null argument is the sole reason to refuse.
    OwnedHandle handle = handleOf(2 * 2 * 4);
    EXPECT_FALSE(convertGWorldToDotSeqHandle4Channels(nullptr, handle.get()));
    EXPECT_FALSE(convertGWorldToDotSeqHandle4Channels(world.get(), nullptr));
    EXPECT_FALSE(convertGWorldToDotSeqHandle(nullptr, handle.get()));
    EXPECT_FALSE(convertGWorldToDotSeqHandle(world.get(), nullptr));
    EXPECT_EQ(shown(), entries(4106, {1, 1, 1, 1}));
}

TEST_F(BufferConversionsTest, NullArgumentsOfThePlainConversionsShowTheirMessages) {
    tOwnedOffscreen world = makeTestWorld(2, 2);
    std::vector<UInt32> words(4);
    std::vector<unsigned char> rgb(12);
    EXPECT_FALSE(convertDotSeqBuffer4ChannelsToGworld(nullptr, world.get()));
    EXPECT_FALSE(convertDotSeqBuffer4ChannelsToGworld(words.data(), nullptr));
    EXPECT_FALSE(convertGWorldToDKC(world.get(), nullptr));
    EXPECT_FALSE(convertGWorldToDKC(nullptr, rgb.data()));
    // The index follows what is missing and not its position: 1 is the buffer and 2 the offscreen,
    // although the two functions take them in opposite order.
    EXPECT_EQ(shown(), entries(4101, {1, 2, 1, 2}));
}

TEST_F(BufferConversionsTest, SixteenBitSamplesKeepTheirFirstByte) {
    // Two pixels: (0x1234, 0x5678, 0x9ABC) and (0xDEF0, 0x0102, 0x0304).
    std::vector<unsigned char> samples = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0, 0x01, 0x02, 0x03, 0x04};
    GWorldPtr world = nullptr;
    ASSERT_EQ(myConvert16bitBufferToGWorld(world, samples.data(), 2, 1), 0);
    // The call hands a new offscreen back through its reference argument, and the caller has to
    // release it.
    tOwnedOffscreen owned(world);
    ASSERT_TRUE(world);
    EXPECT_EQ(worldWidth(world), 2);
    EXPECT_EQ(worldHeight(world), 1);
    // Of 0x1234, 0x5678 and 0x9ABC the high bytes 0x12, 0x56 and 0x9A remain; nothing is rounded.
    // Alpha is masked off and not tested.
    EXPECT_EQ(argbAt(world, 0, 0) & 0xFFFFFFu, 0x12569Au);
    EXPECT_EQ(argbAt(world, 0, 1) & 0xFFFFFFu, 0xDE0103u);
}

struct tBadSixteenBitCase {
    const char* name;
    bool buffer;
    long width, height;
};

class BadSixteenBitArguments : public ImagingTest, public testing::WithParamInterface<tBadSixteenBitCase> {};

TEST_P(BadSixteenBitArguments, AnswerMinusOneAndLeaveEverythingAlone) {
    const tBadSixteenBitCase& c = GetParam();
    std::vector<unsigned char> samples(12, 0x77);
    tOwnedOffscreen callers = makeTestWorld(1, 1);
    // Starting from a real offscreen shows that a refused call neither clears nor replaces the
    // caller's pointer, which callers still owns.
    GWorldPtr world = callers.get();
    EXPECT_EQ(myConvert16bitBufferToGWorld(world, c.buffer ? samples.data() : nullptr, c.width, c.height), -1);
    EXPECT_EQ(world, callers.get());
    EXPECT_EQ(samples, std::vector<unsigned char>(12, 0x77));
}

// Offscreen bounds are signed 16-bit coordinates, which end at 32767, so 40000 does not fit. The
// samples cover just 2 x 1 pixels, so the size has to be refused before any are read.
INSTANTIATE_TEST_SUITE_P(Arguments, BadSixteenBitArguments,
                         testing::Values(tBadSixteenBitCase{"no_buffer", false, 2, 1},
                                         tBadSixteenBitCase{"zero_width", true, 0, 1},
                                         tBadSixteenBitCase{"zero_height", true, 2, 0},
                                         tBadSixteenBitCase{"negative", true, -2, 1},
                                         tBadSixteenBitCase{"wider_than_coordinates", true, 40000, 1},
                                         tBadSixteenBitCase{"taller_than_coordinates", true, 1, 40000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BufferConversionsTest, SixteenBitBufferIsLeftWholeWhenTheOffscreenCannotBeMade) {
    std::vector<unsigned char> samples(12, 0x77);
    GWorldPtr world = nullptr;
    // The limit makes the creation of the offscreen fail although the arguments are good, and it
    // lasts to the end of the test.
    GWorldMemoryLimit limit(1);
    EXPECT_EQ(myConvert16bitBufferToGWorld(world, samples.data(), 2, 1), -1);
    EXPECT_EQ(world, nullptr);
    EXPECT_EQ(samples, std::vector<unsigned char>(12, 0x77));
}

} // namespace

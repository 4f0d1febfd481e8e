/*
 * Checks that the text style record is read from big-endian bytes, written back unchanged and
 * byte-swapped word by word, and that a new style starts out black.
 */
#include "layout/records/TextInfo.h"

#include "platform/streams/RecordFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(TextInfo, ReadsTheSevenWordsFromBigEndianBytesAndWritesThemBack) {
    // Seven words of two bytes each; the colours are read as unsigned, the other four as signed.
    const RecordFixture fixture(14);
    const tTextInfo style = fixture.read<tTextInfo>();
    EXPECT_EQ(style.red, fixture.u16(0));
    EXPECT_EQ(style.green, fixture.u16(2));
    EXPECT_EQ(style.blue, fixture.u16(4));
    EXPECT_EQ(style.size, fixture.i16(6));
    EXPECT_EQ(style.font, fixture.i16(8));
    EXPECT_EQ(style.face, fixture.i16(10));
    EXPECT_EQ(style.justification, fixture.i16(12));
    expectRoundTrip(style, fixture);
}

TEST(TextInfo, ConvertersReverseEveryWord) {
    // The typed pointers select the overloads that take a reference, as others take an address.
    void (*fromHost)(tTextInfo&, bool) = swapFromHost_tTextInfo;
    void (*toHost)(tTextInfo&, bool) = swapTextInfo;
    expectConverter(fromHost, wordsFrom(0, 7));
    expectConverter(toHost, wordsFrom(0, 7));
}

TEST(TextInfo, ConvertersByAddressIgnoreNull) {
    tTextInfo style;
    style.red = 0x0102;
    swapTextInfo(&style, true);
    EXPECT_EQ(style.red, 0x0201);
    swapFromHost_tTextInfo(&style, true);
    EXPECT_EQ(style.red, 0x0102);
    // Passing means returning without touching the null address.
    swapTextInfo(static_cast<tTextInfo*>(nullptr), true);
    swapFromHost_tTextInfo(static_cast<tTextInfo*>(nullptr), true);
}

TEST(TextInfo, NewStyleIsBlack) {
    const tTextInfo style;
    EXPECT_EQ(style.red, 0);
    EXPECT_EQ(style.green, 0);
    EXPECT_EQ(style.blue, 0);
}

} // namespace

/*
 * Checks the factory values of the external display record and the exact byte layout of its stream
 * form. One test dirties a record before the factory setter runs, which shows both the fields it
 * overwrites and the ones it leaves. The other writes a record through a little-endian filter over
 * a memory buffer, looks at chosen bytes by offset, then reads the bytes back into a fresh record.
 */
#include "preferences/general/ExternalDisplaySettings.h"

#include "platform/streams/CBufferStream_AC.h"
#include "platform/streams/CLittleEndianFilter_AC.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<unsigned char> streamed(const tExternalVideoPrefStruct& record) {
    CBufferStream_AC buffer;
    CLittleEndianFilter_AC stream(buffer);
    writeExternalVideoPref(stream, record);
    const auto bytes = buffer.Bytes();
    return {bytes.begin(), bytes.end()};
}

TEST(ExternalDisplaySettings, FactoryValues) {
    tExternalVideoPrefStruct record;
    // The name and the second option flag must outlive the reset; the stamp text and the last
    // reserved byte must be cleared by it.
    record.displayNames[0] = Str255("kept");
    record.stamps[1].secondOptionFlag = 1;
    record.stamps[3].text[5] = 'x';
    record.reserved[119] = 1;
    ASSERT_TRUE(setMyExternalVideoPrefToFactoryDefaults(&record));
    EXPECT_EQ(record.use, 1);
    EXPECT_EQ(record.matchOrientation, 1);
    EXPECT_EQ(record.orientationRotation, 2);
    EXPECT_EQ(record.shiftDirection, kNewestOnLastDisplay);
    for (int n = 0; n < kExternalStampCount; ++n) {
        const tMonitorStamp& stamp = record.stamps[n];
        EXPECT_EQ(stamp.useFlag, 0) << n;
        EXPECT_EQ(stamp.firstOptionFlag, 1) << n;
        EXPECT_EQ(stamp.textStyle.size, 12) << n;
        EXPECT_EQ(stamp.textStyle.font, 3) << n;
        // The OR is 0 only when all three colour channels are 0.
        EXPECT_EQ(stamp.textStyle.red | stamp.textStyle.green | stamp.textStyle.blue, 0) << n;
        EXPECT_EQ(stamp.kind, n == 2 ? kStampFolderName : kStampFileName) << n;
        EXPECT_EQ(stamp.position, 3) << n;
        EXPECT_EQ(stamp.thirdOptionFlag, 0) << n;
    }
    EXPECT_EQ(record.stamps[3].text[5], 0);
    EXPECT_EQ(record.stamps[1].secondOptionFlag, 1); // the hide-extension flag is left
    EXPECT_EQ(record.displayNames[0].text(), "kept");
    EXPECT_EQ(record.displayNames[1].text(), "Set MonitorA");
    EXPECT_EQ(record.displayNames[5].text(), "Set MonitorE");
    EXPECT_EQ(record.previewOnDisplays, 0);
    EXPECT_EQ(record.reserved[119], 0);
    EXPECT_FALSE(setMyExternalVideoPrefToFactoryDefaults(nullptr));
}

TEST(ExternalDisplaySettings, StreamHoldsEveryFieldInItsPlace) {
    tExternalVideoPrefStruct record;
    setMyExternalVideoPrefToFactoryDefaults(&record);
    record.stamps[4].position = 1;
    record.stamps[4].text[127] = 0x7F;
    record.displayNames[5] = Str255("East");
    record.backgroundGreen = 0xABCD;
    const std::vector<unsigned char> bytes = streamed(record);
    ASSERT_EQ(bytes.size(), kExternalVideoPrefsLength); // 8 + 5 x 154 + 1536 + 8 + 120
    // Stamp 4 starts after the 8 leading bytes and four stamps: 8 + 616 = 624.
    const size_t stamp4 = 8 + 4 * 154;
    EXPECT_EQ(bytes[stamp4 + 22], 1);           // rotation code, after 11 words
    EXPECT_EQ(bytes[stamp4 + 26 + 127], 0x7F);  // last text byte
    // 778 is 8 + 5 x 154, where the 256-byte names begin; six of them end at 2314, where the
    // background colour's block begins.
    EXPECT_EQ(bytes[778 + 5 * 256], 4);         // name 5's length
    EXPECT_EQ(bytes[2314 + 4], 0xCD);           // green, little-endian
    EXPECT_EQ(bytes[2314 + 5], 0xAB);

    CBufferStream_AC buffer(std::span<const unsigned char>(bytes.data(), bytes.size()));
    CLittleEndianFilter_AC in(buffer);
    tExternalVideoPrefStruct read;
    readExternalVideoPref(in, read);
    // Writing the read record again compares every streamed byte, so a field dropped by the reader
    // shows up wherever it differs from a fresh record.
    EXPECT_EQ(streamed(read), bytes);
}

} // namespace

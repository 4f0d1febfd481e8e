#include "preferences/general/SlideShowSettings.h"

#include <gtest/gtest.h>

namespace {

TEST(SlideShowSettings, StampLabelsNameTheKind) {
    struct tCase {
        SInt16 kind;
        const char* label;
    };
    for (const tCase& c : {tCase{1, "Stamp Date"}, tCase{2, "Stamp Time"}, tCase{3, "Stamp File Name"},
                           tCase{4, "Stamp Folder Name"}, tCase{5, "Stamp Package Name"}, tCase{0, "Stamp ??"},
                           tCase{9, "Stamp ??"}, tCase{-3, "Stamp ??"}})
        EXPECT_EQ(GetStampString(c.kind), c.label) << c.kind;
}

TEST(SlideShowSettings, FactoryStampsAreFileNamesExceptTheSecondShown) {
    tSlideShowPrefStruct prefs;
    ASSERT_TRUE(setMySlideShowPrefToFactoryDefaults(&prefs));
    // The array is indexed from 0, so n == 2 is its third element, the one that starts with the
    // folder name.
    for (int n = 0; n < kSlideShowStampCount; ++n) {
        const tMonitorStamp& stamp = prefs.slideStamps[n];
        EXPECT_EQ(stamp.kind, n == 2 ? kStampFolderName : kStampFileName) << n;
        EXPECT_EQ(stamp.useFlag, 0);
        EXPECT_EQ(stamp.firstOptionFlag, 1);
        EXPECT_EQ(stamp.position, 3);
        EXPECT_EQ(stamp.textStyle.size, 12);
        EXPECT_EQ(stamp.textStyle.font, 3);
        EXPECT_EQ(stamp.textStyle.red + stamp.textStyle.green + stamp.textStyle.blue, 0);
    }
    // A null record is refused with false, so callers can test the result.
    EXPECT_FALSE(setMySlideShowPrefToFactoryDefaults(nullptr));
}

} // namespace

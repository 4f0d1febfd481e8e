/*
 * Checks that the image adjustment defaults survive a round trip through the user defaults store,
 * and what loading does when the stored record is absent or unfit. The values live in two
 * process-wide places, gImageAdjustments and the colour defaults in memory. Each test sets or
 * clears these, stores or loads, and compares; the fixture gives it an in-memory store and
 * restores both places afterwards.
 */
#include "sittings/ImageAdjustmentDefaults.h"

#include "platform/defaults/UserDefaults.h"
#include "platform/streams/RecordLayout.h"

#include <gtest/gtest.h>

namespace {

using vorn::gImageAdjustments;
using vorn::tAdjustment;
using vorn::tImageAdjustments;

// A store of its own, the process-wide values and the defaults in memory put back afterwards.
class ImageAdjustmentDefaults : public testing::Test {
protected:
    void SetUp() override { fOldBackend = setUserDefaultsBackend(&fBackend); }
    void TearDown() override {
        setUserDefaultsBackend(fOldBackend);
        gImageAdjustments = fValues;
        *getMyCocoaImageColorDefaults() = fDefaults;
    }

    CMemoryUserDefaultsBackend fBackend;
    MUserDefaultsBackend* fOldBackend = nullptr;
    // The initialisers run when the fixture is constructed, before SetUp and the test body, so
    // they hold the values from before the test.
    tImageAdjustments fValues = gImageAdjustments;
    myCocoaImageColorAdjustInfo fDefaults = *getMyCocoaImageColorDefaults();
};

tImageAdjustments someValues() { return {{0.5, 0.25, 1.5, 0.75, 1.25, 1.5, 0.5, 2, -1, 0.5}}; }

TEST_F(ImageAdjustmentDefaults, StoredValuesComeBackAndReachImagesWithoutARecord) {
    gImageAdjustments = someValues();
    storeAdjustmentDefaults();
    ASSERT_EQ(fBackend.saved().count(kCocoaColorDefaultsKey), 1u) << "written out at once";
    EXPECT_EQ(defaultsData(ReadFromMyUserDefaults(kCocoaColorDefaultsKey))->size(), kCocoaColorAdjustSize);

    // Both copies in memory are emptied, so the values compared below can only have come from the
    // store.
    gImageAdjustments = {};
    *getMyCocoaImageColorDefaults() = {};
    loadAdjustmentDefaults();
    EXPECT_EQ(gImageAdjustments, someValues());

    myCocoaImageColorAdjustInfo record;
    SetDefaultForMyCocoaImageColorAdjustFromPrefs(&record);
    EXPECT_EQ(adjustmentsOf(record), someValues());
}

TEST_F(ImageAdjustmentDefaults, WithoutAStoredRecordTheValuesAreNeutral) {
    *getMyCocoaImageColorDefaults() = {};
    // Starting from other values shows that loading resets them to neutral when nothing is stored.
    gImageAdjustments = someValues();
    loadAdjustmentDefaults();
    EXPECT_TRUE(gImageAdjustments.isIdentity());
}

TEST_F(ImageAdjustmentDefaults, AStoredBlockOfAnotherSizeOrOutOfRangeValuesIsNotTaken) {
    *getMyCocoaImageColorDefaults() = {};
    // A block of 40 bytes is not the size of a full record, so it is passed over as a whole.
    WriteToMyUserDefaults(tDefaultsData(40, 0), kCocoaColorDefaultsKey, false);
    loadAdjustmentDefaults();
    EXPECT_TRUE(gImageAdjustments.isIdentity());

    myCocoaImageColorAdjustInfo stored;
    stored.values[kCocoaGamma] = 0;  // no gamma
    stored.values[kCocoaHue] = 1.5f; // beyond a turn of the slider
    stored.values[kCocoaExposure] = 0.5f;
    // Here the size is right and the values are judged one by one: gamma 0 and hue 1.5 fall back
    // to neutral, while exposure 0.5 is kept.
    WriteToMyUserDefaults(recordBytes(stored, ByteOrder::big), kCocoaColorDefaultsKey, false);
    loadAdjustmentDefaults();
    tImageAdjustments expected;
    expected[tAdjustment::exposure] = 0.5;
    EXPECT_EQ(gImageAdjustments, expected);
}

} // namespace

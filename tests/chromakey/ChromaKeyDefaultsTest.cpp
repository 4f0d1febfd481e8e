/*
 * Checks that the default key settings, a parameter block plus four program-wide values, go to the
 * user defaults and come back, and that a refusal or unusable data leaves things as they were. The
 * fixture swaps in a store held in memory and puts back the real one and the globals afterwards.
 * Each test sets the globals to known values, calls the store or read function and then looks at
 * the block, the globals and the store.
 */
#include "chromakey/ChromaKeyDefaults.h"

#include "platform/defaults/UserDefaults.h"
#include "utilities/operator/ShownMessages.h"

#include <gtest/gtest.h>

namespace {

// Keeps the program-wide keying values and the store as the test found them.
class ChromaKeyDefaults : public testing::Test {
protected:
    void SetUp() override { fOldBackend = setUserDefaultsBackend(&fBackend); }
    // The old backend must return before fBackend is destroyed with the fixture, or the program
    // would keep a dangling pointer.
    void TearDown() override {
        setUserDefaultsBackend(fOldBackend);
        gExclusionMaskRect = fMask;
        gDefocusValue = fDefocus;
        gInwardFlag = fInward;
        gShrinkValue = fShrink;
    }

    static void setGlobals(tJunkMaskStructure mask, SInt16 defocus, SInt16 inward, float shrink) {
        gExclusionMaskRect = mask;
        gDefocusValue = defocus;
        gInwardFlag = inward;
        gShrinkValue = shrink;
    }

    ShownMessages fMessages;
    CMemoryUserDefaultsBackend fBackend;

private:
    MUserDefaultsBackend* fOldBackend = nullptr;
    // These initialisers run when gtest constructs the fixture, before SetUp and the test body, so
    // they hold the values from before any change.
    tJunkMaskStructure fMask = gExclusionMaskRect;
    SInt16 fDefocus = gDefocusValue;
    SInt16 fInward = gInwardFlag;
    float fShrink = gShrinkValue;
};

TEST_F(ChromaKeyDefaults, StoredBlockAndValuesComeBack) {
    fixcoef block;
    block.flag = 300;
    block.center_g = 4096.5f;
    setGlobals({10, 20, 30, 40, kOvalMaskShape}, 7, 1, 0.75f);
    ASSERT_TRUE(setDefaultChromaKeySettings(&block, true));
    EXPECT_EQ(fBackend.saveCount(), 1); // synchronised at once

    // Clearing the globals first proves that the values checked below came from the store.
    setGlobals({}, 0, 0, 0);
    fixcoef loaded;
    ASSERT_TRUE(getDefaultChromaKeySettings(&loaded));
    EXPECT_EQ(fixcoefStoredBytes(loaded), fixcoefStoredBytes(block));
    EXPECT_EQ(gExclusionMaskRect.right, 40);
    EXPECT_EQ(gExclusionMaskRect.shape, kOvalMaskShape);
    EXPECT_EQ(gDefocusValue, 7);
    EXPECT_EQ(gInwardFlag, 1);
    EXPECT_EQ(gShrinkValue, 0.75f);
}

TEST_F(ChromaKeyDefaults, DecliningTheQuestionStoresNothing) {
    // Answer 1 declines and answer 2 agrees. The refusal comes first, while the store is still
    // empty, so a key found there would have been written in spite of it.
    THeadlessAlerts::shared().queueAnswer(kStoreDefaultKeyAlertID, 1);
    fixcoef block;
    EXPECT_FALSE(setDefaultChromaKeySettings(&block, false));
    EXPECT_FALSE(ReadFromMyUserDefaults(kChromaKeySettingsKey));

    THeadlessAlerts::shared().queueAnswer(kStoreDefaultKeyAlertID, 2);
    EXPECT_TRUE(setDefaultChromaKeySettings(&block, false));
    EXPECT_TRUE(ReadFromMyUserDefaults(kChromaKeySettingsKey));
}

// Nothing stored, a short value or one of another kind: the block and the four values stay.
TEST_F(ChromaKeyDefaults, UnusableStoredValuesChangeNothing) {
    struct tCase {
        const char* name;
        std::optional<tDefaultsValue> stored;
        bool reported;
    };
    // The order matters, because all cases share one store: "nothing" must run before the others
    // write the key. The short value is one byte too small, and its 0xFF bytes would show if any
    // were copied. The list holds data of the right length, so only its kind is wrong.
    const tCase cases[] = {
        {"nothing", std::nullopt, false},
        {"short", tDefaultsData(kChromaKeySettingsStoredSize - 1, 0xFF), true},
        {"list", tDefaultsArray{tDefaultsData(kChromaKeySettingsStoredSize, 0)}, true},
    };
    for (const tCase& c : cases) {
        if (c.stored)
            WriteToMyUserDefaults(*c.stored, kChromaKeySettingsKey, false);
        setGlobals({1, 2, 3, 4, 0}, 5, 1, 0.25f);
        fixcoef block;
        block.flag = 2;
        // Messages pile up over the cases, so each one compares with the count before its own
        // read.
        const size_t shownBefore = fMessages.texts().size();
        EXPECT_FALSE(readDefaultChromaKeySettings(&block)) << c.name;
        EXPECT_EQ(block.flag, 2) << c.name;
        EXPECT_EQ(gExclusionMaskRect.bottom, 3) << c.name;
        EXPECT_EQ(gDefocusValue, 5) << c.name;
        EXPECT_EQ(gShrinkValue, 0.25f) << c.name;
        EXPECT_EQ(fMessages.texts().size() > shownBefore, c.reported) << c.name;
    }
}

} // namespace

/*
 * Checks the media tables that give a media type and cut settings for each canvas slot. The first
 * tests build a table of their own and look at its factory values and its repair. The later ones
 * name slots in the live canvas tables and follow a canvas name to its slot number, then to the
 * media entry with that number. They change globals, so their fixture saves the canvas and media
 * tables and puts them back.
 */
#include "preferences/printers/MitsubishiMediaSettings.h"

#include "preferences/printers/MediaSettingsLookup.h"
#include "settings/CanvasModel.h"
#include "settings/MediaSettingsStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>

namespace {

TEST(MitsubishiMediaSettings, FreshTableFollowsTheSlotMap) {
    auto table = std::make_unique<tMitsubishiPref>();
    table->spareTail[10] = 1;
    table->entries[40].spare[0] = 1;
    ASSERT_TRUE(setMyMitsubishiPrefToFactoryDefaults(table.get()));
    for (int e = 0; e < 41; ++e) {
        const tMitsubishiMediaPref& entry = table->entries[e];
        // The last entries return to the first type: 31 expects 5, while 32 to 40 expect 2, as 0
        // to 8 do.
        const SInt16 expected = e <= 8 ? 2 : e <= 18 ? 3 : e <= 26 ? 4 : e <= 31 ? 5 : 2;
        EXPECT_EQ(entry.mediaType, expected) << "entry " << e;
        EXPECT_EQ(entry.turnFlag, 0);
        EXPECT_EQ(entry.cutFlag, 0);
        for (SInt16 cut : {entry.cutForType2, entry.cutForType3, entry.cutForType4, entry.cutForType5})
            EXPECT_EQ(cut, 1) << "entry " << e;
    }
    EXPECT_EQ(table->spareTail[10], 0);
    EXPECT_EQ(table->entries[40].spare[0], 0);
    EXPECT_FALSE(setMyMitsubishiPrefToFactoryDefaults(nullptr));
}

// The repair leaves 5 alone, and also 0, so it does not fill in entries that were never set.
TEST(MitsubishiMediaSettings, RepairTurnsMediaTypeOneIntoTwo) {
    auto table = std::make_unique<tMitsubishiPref>();
    table->entries[3].mediaType = 1;
    table->entries[4].mediaType = 5;
    ASSERT_TRUE(validateMyMitsubishiMediaPref(table.get()));
    EXPECT_EQ(table->entries[3].mediaType, 2);
    EXPECT_EQ(table->entries[4].mediaType, 5);
    EXPECT_EQ(table->entries[0].mediaType, 0);
}

// Names two slots of a printer's canvas table for one test.
class CanvasLookup : public testing::Test {
protected:
    void SetUp() override {
        for (SInt16 type : {SInt16(23), SInt16(29)})
            std::copy_n(canvasTableOf(type), kCanvasSlotCount, fSaved[type == 23 ? 0 : 1].begin());
    }
    void TearDown() override {
        std::copy(fSaved[0].begin(), fSaved[0].end(), canvasTableOf(23));
        std::copy(fSaved[1].begin(), fSaved[1].end(), canvasTableOf(29));
        gMitsubishiPrefs = fMedia;
        *getMyKodak8500MediaPrefs() = fKodak;
    }
    // Slots count from 1 and the array from 0, so slot 12 is element 11. Media entries are indexed
    // by the slot number itself: slot 12 goes with entries[12].
    static void name(SInt16 type, int slot, const char* text) { canvasTableOf(type)[slot - 1].name = Str31(text); }

private:
    std::array<std::array<tNewCanvasSizesVersion14, kCanvasSlotCount>, 2> fSaved;
    // Copied when the fixture object is built, which is before SetUp and before the test body
    // changes anything.
    tMitsubishiPref fMedia = gMitsubishiPrefs;
    tDefaultMediaTypePref fKodak = *getMyKodak8500MediaPrefs();
};

// Slots 12 and 20 carry the same name, and 12 is returned. A miss gives 0, whether the case
// differs or the printer's table lacks the name, and mediaEntryForCanvas answers a miss with a
// null pointer.
TEST_F(CanvasLookup, FirstSlotOfTheNameWinsAndCaseCounts) {
    name(29, 12, "5x7 Print");
    name(29, 20, "5x7 Print");
    EXPECT_EQ(findCanvasNameInMediaList(29, Str255("5x7 Print")), 12);
    EXPECT_EQ(findCanvasNameInMediaList(29, Str255("5X7 print")), 0);
    EXPECT_EQ(findCanvasNameInMediaList(14, Str255("5x7 Print")), 0);
    getMyKodak8500MediaPrefs()->entries[12].mediaType = 4;
    ASSERT_NE(mediaEntryForCanvas(29, Str255("5x7 Print")), nullptr);
    EXPECT_EQ(mediaEntryForCanvas(29, Str255("5x7 Print"))->mediaType, 4);
    EXPECT_EQ(mediaEntryForCanvas(29, Str255("No such canvas")), nullptr);
}

// A miss still yields an entry here, number 0, whereas the lookup for type 29 yields null.
TEST_F(CanvasLookup, GenericMitsubishiSendsEntryZeroForAnUnknownName) {
    name(23, 7, "Wallets");
    gMitsubishiPrefs.entries[0].mediaType = 3;
    gMitsubishiPrefs.entries[7].mediaType = 5;
    EXPECT_EQ(findCanvasNameInMitsubishiList(Str255("Wallets")), 7);
    EXPECT_EQ(mitsubishiMediaEntryForCanvas(Str255("Wallets")).mediaType, 5);
    EXPECT_EQ(mitsubishiMediaEntryForCanvas(Str255("Unknown")).mediaType, 3);
}

} // namespace

/*
 * Checks where floating windows are placed and how their places are remembered. One part is plain
 * arithmetic: the frame for an alignment choice on a display, and the move of a place to a display
 * of another size. The other part is a handler with a fixed number of slots, each an identifier
 * and a frame, which it loads from the user defaults when made and writes back slot by slot. The
 * tests put a memory backend under the defaults and imitate a restart by synchronizing and then
 * setting the same backend again. Which display a place belonged to, and whether the operator
 * chose it, are stored beside the slots.
 */
#include "platform/framework/FloatWindows.h"
#include "platform/framework/FloatWindowDisplays.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/framework/Views.h"
#include "platform/toolbox/FourCharCode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Rectangles are written top, left, bottom, right, so this display is 1920 wide and 1080 high.
const tGlobalRect kMainDisplay{0, 0, 1080, 1920};
// A display to the right of the main one and lower: nothing of its origin is zero.
const tGlobalRect kSecondDisplay{200, 1920, 1224, 3200};

TEST(AlignedFrame, EachChoiceOnTheMainAndOnASecondDisplay) {
    // The upper places start 10 below the display's top: 10 to 111 on the main one. The lower
    // places end 1 above its bottom: 1079 - 101 = 978. The middle ones reach 50 to either side of
    // the centre, 540 - 50 = 490 to 590, so they lose one row of the 101. The right-hand places
    // start at 1920 - 200 = 1720.
    constexpr SInt32 W = 200, H = 101; // an odd height: the middle places keep 2 × (H/2)
    const struct {
        const char* name;
        tGlobalRect display;
        short choice;
        // Horizontal part first, unlike the rectangles. It is added to the finished place: {0,
        // -99} lifts 978 to 879, and {7, -3} moves even the whole display, from top 200 to 197 and
        // from left 1920 to 1927.
        tFrameOffset offset;
        tGlobalRect frame;
    } cases[] = {
        {"main, upper left", kMainDisplay, kAlignUpperLeft, {}, {10, 0, 111, 200}},
        {"main, middle left", kMainDisplay, kAlignMiddleLeft, {}, {490, 0, 590, 200}},
        {"main, lower left", kMainDisplay, kAlignLowerLeft, {}, {978, 0, 1079, 200}},
        {"main, upper right", kMainDisplay, kAlignUpperRight, {}, {10, 1720, 111, 1920}},
        {"main, middle right", kMainDisplay, kAlignMiddleRight, {}, {490, 1720, 590, 1920}},
        {"main, lower right", kMainDisplay, kAlignLowerRight, {}, {978, 1720, 1079, 1920}},
        {"main, whole display", kMainDisplay, kAlignWholeDisplay, {}, kMainDisplay},
        {"second, upper left", kSecondDisplay, kAlignUpperLeft, {}, {210, 1920, 311, 2120}},
        {"second, middle left", kSecondDisplay, kAlignMiddleLeft, {}, {662, 1920, 762, 2120}},
        {"second, lower left", kSecondDisplay, kAlignLowerLeft, {}, {1122, 1920, 1223, 2120}},
        {"second, upper right", kSecondDisplay, kAlignUpperRight, {}, {210, 3000, 311, 3200}},
        {"second, middle right", kSecondDisplay, kAlignMiddleRight, {}, {662, 3000, 762, 3200}},
        {"second, lower right", kSecondDisplay, kAlignLowerRight, {}, {1122, 3000, 1223, 3200}},
        {"second, whole display", kSecondDisplay, kAlignWholeDisplay, {}, kSecondDisplay},
        // The layout size window sits 99 above its place, the object list 162.
        {"main, lower right, size info", kMainDisplay, kAlignLowerRight, {0, -99}, {879, 1720, 980, 1920}},
        {"second, lower left, object list", kSecondDisplay, kAlignLowerLeft, {0, -162}, {960, 1920, 1061, 2120}},
        {"second, whole display, offset", kSecondDisplay, kAlignWholeDisplay, {7, -3}, {197, 1927, 1221, 3207}},
    };
    for (const auto& c : cases) {
        const auto frame = alignedFrame(c.choice, c.display, W, H, c.offset);
        // The optional must hold a frame before the next line reads it.
        ASSERT_TRUE(frame) << c.name;
        EXPECT_EQ(*frame, c.frame) << c.name;
    }
}

TEST(AlignedFrame, AChoiceWithoutAPlaceGivesNone) {
    // The result is an empty optional, not a zero frame, so callers have to test it before use.
    for (short choice : {0, 7, 8, 9, 11, -1})
        EXPECT_FALSE(alignedFrame(choice, kMainDisplay, 100, 100)) << choice;
}

TEST(FloatWindowStore, KeysCarryTwoSpacesAndTwoDigits) {
    // Saved places are found again by this exact text, so a change to the spaces or the padding
    // would lose them.
    EXPECT_EQ(floatWindowKey(0), "floatWindow  00");
    EXPECT_EQ(floatWindowKey(24), "floatWindow  24");
}

TEST(FloatWindowStore, ASlotIsIdentifierLeftTopRightBottomLittleEndian) {
    // The frame is top, left, bottom, right in memory but is stored as left, top, right, bottom.
    // The negative top checks that the sign survives: -2 is stored as FE FF FF FF.
    const tFloatWindows slot{fourCC("tool"), {-2, 1920, 300, 2120}};
    const std::vector<unsigned char> expected = {
        'l',  'o',  'o',  't',  // 'tool' as a number, least significant byte first
        0x80, 0x07, 0x00, 0x00, // left 1920
        0xFE, 0xFF, 0xFF, 0xFF, // top -2
        0x48, 0x08, 0x00, 0x00, // right 2120
        0x2C, 0x01, 0x00, 0x00, // bottom 300
    };
    EXPECT_EQ(encodeFloatWindow(slot), expected);
    const auto decoded = decodeFloatWindow(expected);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->identifier, slot.identifier);
    EXPECT_EQ(decoded->frame, slot.frame);
    // A slot takes 20 bytes, the identifier and four numbers of 4 bytes each. With 19 it is
    // refused as a whole and not read in part.
    EXPECT_FALSE(decodeFloatWindow(std::vector<unsigned char>(expected.begin(), expected.end() - 1)));
}

class FloatWindowHandler : public ::testing::Test {
protected:
    // The real user settings are swapped for a backend in memory and put back in TearDown, while
    // fBackend still exists.
    void SetUp() override { fPrevious = setUserDefaultsBackend(&fBackend); }
    void TearDown() override { setUserDefaultsBackend(fPrevious); }

    // What the store holds under the slot's key; empty when nothing.
    static std::vector<unsigned char> stored(int slot) {
        return defaultsData(ReadFromMyUserDefaults(floatWindowKey(slot))).value_or(std::vector<unsigned char>{});
    }

    CMemoryUserDefaultsBackend fBackend;
    MUserDefaultsBackend* fPrevious = nullptr;
};

TEST_F(FloatWindowHandler, SixWindowsAlwaysHaveASlotAndOthersNone) {
    TFloatWindowHandler handler;
    // The order is part of the rule, as position i in this list is slot i: 'cams' is slot 4, and
    // the first free slot is 6.
    const char* always[] = {"wind", "swmd", "rgbw", "ddtw", "cams", "prpv"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(handler.Slots()[size_t(i)].identifier, fourCCFromString(always[i])) << i;
    tGlobalRect frame{1, 2, 3, 4};
    // True means that the window has a slot, not that a place was recorded. A window that was
    // never placed gives a zero frame, and callers must tell the two apart.
    EXPECT_TRUE(handler.GetFrame4Window(fourCC("cams"), frame));
    EXPECT_TRUE(frame.isZero());
    frame = {1, 2, 3, 4};
    EXPECT_FALSE(handler.GetFrame4Window(fourCC("tool"), frame));
    EXPECT_EQ(frame, (tGlobalRect{1, 2, 3, 4})) << "untouched";
}

TEST_F(FloatWindowHandler, AFrameSurvivesARestart) {
    {
        // This handler is gone before the second one is made, so the frames can reach the second
        // one only through the stored settings.
        TFloatWindowHandler handler;
        handler.SetFrame4Window(fourCC("tool"), {210, 1920, 311, 2120});
        handler.SetFrame4Window(fourCC("cams"), {5, 6, 7, 8});
        ASSERT_EQ(synchronize(), noErr);
    }
    setUserDefaultsBackend(&fBackend); // the next run loads what was saved
    TFloatWindowHandler handler;
    tGlobalRect frame;
    ASSERT_TRUE(handler.GetFrame4Window(fourCC("tool"), frame));
    EXPECT_EQ(frame, (tGlobalRect{210, 1920, 311, 2120}));
    ASSERT_TRUE(handler.GetFrame4Window(fourCC("cams"), frame));
    EXPECT_EQ(frame, (tGlobalRect{5, 6, 7, 8}));
    // Slots 0 to 5 belong to the windows that always have one. 'cams' used its own slot 4 and so
    // did not take a free one.
    EXPECT_EQ(handler.Slots()[6].identifier, fourCC("tool")) << "the first free slot";
}

// Every change used to rewrite all 25 keys; only the slot that changed is written now, and an
// unchanged frame writes nothing.
TEST_F(FloatWindowHandler, OnlyTheSlotThatChangedIsWritten) {
    TFloatWindowHandler handler;
    handler.SetFrame4Window(fourCC("tool"), {10, 20, 30, 40});
    // Making the handler writes nothing, so the six fixed slots have no entry until one of them
    // changes.
    for (int slot = 0; slot < kFloatWindowSlots; ++slot)
        EXPECT_EQ(stored(slot).empty(), slot != 6) << floatWindowKey(slot);

    const tDefaultsData marker(20, 0xAA);
    // Replaces the stored slot behind the handler's back. If the handler wrote again for an
    // unchanged frame, the marker would be gone.
    WriteToMyUserDefaults(marker, floatWindowKey(6), false);
    handler.SetFrame4Window(fourCC("tool"), {10, 20, 30, 40}); // hidden again at the same place
    EXPECT_EQ(stored(6), marker);
    // A move by one row is a change, so this time the marker is overwritten.
    handler.SetFrame4Window(fourCC("tool"), {11, 20, 31, 40});
    EXPECT_EQ(stored(6), encodeFloatWindow({fourCC("tool"), {11, 20, 31, 40}}));
}

TEST_F(FloatWindowHandler, ATwentySixthWindowIsNotRememberedAndTheOthersKeepTheirSlots) {
    TFloatWindowHandler handler;
    // Fills slots 6 to 24 with 19 different identifiers, after which none of the 25 is free.
    for (int i = 6; i < kFloatWindowSlots; ++i)
        handler.SetFrame4Window(OSType(0x77000000 + i), {i, i, i + 1, i + 1});
    handler.SetFrame4Window(fourCC("last"), {1, 1, 2, 2});
    tGlobalRect frame;
    // A window that finds no slot is dropped without an error, and no older window gives up its
    // slot for it.
    EXPECT_FALSE(handler.GetFrame4Window(fourCC("last"), frame));
    for (int i = 6; i < kFloatWindowSlots; ++i) {
        ASSERT_TRUE(handler.GetFrame4Window(OSType(0x77000000 + i), frame)) << i;
        EXPECT_EQ(frame, (tGlobalRect{i, i, i + 1, i + 1}));
    }
}

TEST_F(FloatWindowHandler, AShortOrMissingEntryLeavesItsSlotAsMade) {
    // One byte shorter than a slot, so it cannot be decoded. Slot 0 keeps 'wind' with a zero
    // frame.
    WriteToMyUserDefaults(tDefaultsData(19, 0x11), floatWindowKey(0), false);
    WriteToMyUserDefaults(encodeFloatWindow({fourCC("tool"), {1, 2, 3, 4}}), floatWindowKey(1), false);
    // Made after the two entries are written, since it takes the stored slots in when it is
    // constructed. Slot 2 has no entry at all and keeps its 'rgbw'.
    TFloatWindowHandler handler;
    EXPECT_EQ(handler.Slots()[0].identifier, fourCC("wind"));
    EXPECT_TRUE(handler.Slots()[0].frame.isZero());
    EXPECT_EQ(handler.Slots()[1].identifier, fourCC("tool")) << "a stored slot replaces the made one";
    EXPECT_EQ(handler.Slots()[2].identifier, fourCC("rgbw"));
}

// Counts how often it is told to align and moves nothing, so a test can see which windows a reset
// reached.
class CAlignedProbe : public TWindow, public MAlignedWindow {
public:
    CAlignedProbe(short choice, bool floating) : fChoice(choice), fFloating(floating) {}
    short AlignmentChoice() const override { return fChoice; }
    bool IsFloating() const override { return fFloating; }
    std::optional<tGlobalRect> AlignedFrame() const override { return std::nullopt; }
    void AlignForChoice() override { ++aligned; }
    int aligned = 0;

private:
    short fChoice;
    bool fFloating;
};

TEST_F(FloatWindowHandler, AResetForgetsEveryFrameAndPlacesTheOpenAlignedWindowsAgain) {
    TFloatWindowHandler handler;
    handler.SetFrame4Window(fourCC("tool"), {10, 20, 30, 40});
    handler.SetFrame4Window(fourCC("cams"), {1, 2, 3, 4});
    // Just the first is both floating and aligned. The other two each fail one of these
    // conditions, which shows that the reset asks for both.
    CAlignedProbe upperLeft(kAlignUpperLeft, true), notAligned(kAlignNone, true), notFloating(kAlignLowerRight, false);
    // Is no MAlignedWindow, so the reset has to pass over an open window of another kind.
    TWindow plain;

    handler.ResetAllFloatWindowLocations();
    tGlobalRect frame{9, 9, 9, 9};
    ASSERT_TRUE(handler.GetFrame4Window(fourCC("tool"), frame)) << "the slot stays taken";
    // The reset clears the frame but keeps the identifier, so the window finds its slot again when
    // it is next moved.
    EXPECT_TRUE(frame.isZero());
    EXPECT_EQ(stored(6), encodeFloatWindow({fourCC("tool"), {}}));
    EXPECT_EQ(stored(4), encodeFloatWindow({fourCC("cams"), {}}));
    // Slot 5 was zero before and is zero after, so the rule of writing changed slots alone holds
    // for a reset as well.
    EXPECT_TRUE(stored(5).empty()) << "a slot that did not change is not written";
    EXPECT_EQ(upperLeft.aligned, 1);
    EXPECT_EQ(notAligned.aligned, 0);
    EXPECT_EQ(notFloating.aligned, 0);
}

// A window placed again may free one behind it (a kept window made again for one whose widget
// went): the reset goes on with the windows still there.
TEST_F(FloatWindowHandler, AWindowFreedByAnotherPlacedAgainIsSkipped) {
    // Holds a reference to the test's own pointer and empties it while the reset is going through
    // the windows. A reset that kept plain pointers without checking them would then call a window
    // that no longer exists.
    class CFreeingProbe : public CAlignedProbe {
    public:
        explicit CFreeingProbe(std::unique_ptr<CAlignedProbe>& freed)
            : CAlignedProbe(kAlignUpperLeft, true), fFreed(freed) {}
        void AlignForChoice() override {
            CAlignedProbe::AlignForChoice();
            fFreed.reset();
        }

    private:
        std::unique_ptr<CAlignedProbe>& fFreed;
    };
    // Made first and so furthest back. The windows are reached as front, behind, last, and the
    // freed one lies between the two that must still be aligned.
    CAlignedProbe last(kAlignUpperLeft, true);
    auto behind = std::make_unique<CAlignedProbe>(kAlignUpperLeft, true);
    CFreeingProbe front(behind);

    TFloatWindowHandler().ResetAllFloatWindowLocations();
    EXPECT_EQ(front.aligned, 1);
    EXPECT_FALSE(behind);
    // Shows that the reset did not stop at the gap that the freed window left.
    EXPECT_EQ(last.aligned, 1);
}

} // namespace

namespace {

// A place remembered at 1366 x 768 and shown at 1920 x 1080 (and back): it stays at the edges it
// was near, where the operator left it, not at the same distance from the origin.
TEST(FloatWindowPlaces, APlaceFromAnotherDisplaySizeKeepsToTheEdgesItWasNear) {
    const tGlobalRect laptop{0, 0, 768, 1366}, large{0, 0, 1080, 1920};
    const struct {
        const char* name;
        tGlobalRect place, was, now, expected;
    } cases[] = {
        {"lower right stays lower right", {600, 1166, 758, 1366}, laptop, large, {912, 1720, 1070, 1920}},
        {"upper left stays upper left", {10, 0, 110, 200}, laptop, large, {10, 0, 110, 200}},
        {"right of the middle, high up: right edge, top", {150, 800, 300, 1100}, laptop, large, {150, 1354, 300, 1654}},
        {"back to the smaller one", {912, 1720, 1070, 1920}, large, laptop, {600, 1166, 758, 1366}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The size stays the same, and each direction keeps the distance to its nearer edge. In
        // the third case the left gap is 800 and the right one 1366 - 1100 = 266, so the right
        // edge wins: 1920 - 266 = 1654, and the left side is 1654 - 300 = 1354. The top gap of 150
        // is less than the 468 below, so the top stays at 150.
        EXPECT_EQ(keepNearerEdges(c.place, c.was, c.now), c.expected);
    }
}

TEST_F(FloatWindowHandler, TheDisplayOfAPlaceIsKeptBesideItOverARestart) {
    // Stored under a key of its own for the window, so the 20 bytes of its slot are unchanged.
    rememberFloatWindowDisplay(fourCC("cams"), {0, 0, 768, 1366});
    ASSERT_EQ(synchronize(), noErr);
    setUserDefaultsBackend(&fBackend); // the next run loads what was saved
    EXPECT_EQ(rememberedFloatWindowDisplay(fourCC("cams")), (tGlobalRect{0, 0, 768, 1366}));
    EXPECT_EQ(rememberedFloatWindowDisplay(fourCC("wind")), std::nullopt) << "none recorded";
    // A value stored under the key for another window is no display of this one.
    WriteToMyUserDefaults(encodeFloatWindow({fourCC("tool"), {0, 0, 10, 10}}), floatWindowDisplayKey(fourCC("wind")),
                          false);
    // The stored value names its window. Here it says 'tool' under the key of 'wind', and the
    // mismatch makes it count as nothing recorded.
    EXPECT_EQ(rememberedFloatWindowDisplay(fourCC("wind")), std::nullopt);
}

// Whether a recorded place is the operator's is kept beside it over a restart; settings written
// before it was kept, and a place recorded since, count as the program's.
TEST_F(FloatWindowHandler, WhetherAPlaceIsTheOperatorsIsKeptBesideItOverARestart) {
    const tGlobalRect dragged{492, 698, 802, 1320}, ruled{412, 1299, 722, 1921};
    // The place is recorded together with the answer, so the answer holds for this exact frame and
    // not for the window in general.
    rememberWhetherTheOperatorsPlace(fourCC("pque"), dragged, true);
    ASSERT_EQ(synchronize(), noErr);
    setUserDefaultsBackend(&fBackend);
    EXPECT_TRUE(isTheOperatorsPlace(fourCC("pque"), dragged));
    // Differs from the recorded frame, so the answer is no even though this window does have an
    // operator's place.
    EXPECT_FALSE(isTheOperatorsPlace(fourCC("pque"), ruled)) << "another place";
    EXPECT_FALSE(isTheOperatorsPlace(fourCC("sssn"), dragged)) << "none recorded";
    rememberWhetherTheOperatorsPlace(fourCC("pque"), ruled, false);
    // The newer record replaced the older one. A window has one such record, so going back to the
    // dragged frame does not bring the earlier answer back.
    EXPECT_FALSE(isTheOperatorsPlace(fourCC("pque"), dragged)) << "the program's place since";
    EXPECT_FALSE(isTheOperatorsPlace(fourCC("pque"), ruled));
}

} // namespace

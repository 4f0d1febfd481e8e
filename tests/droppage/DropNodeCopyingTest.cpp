/*
 * Checks how shift and zoom are copied from one page node to others, and how six colour values
 * become a small file and come back. The copying tests start with the arithmetic alone, driven by
 * a table, then run whole copies over a fixture page whose first node is the model. The colour
 * tests go from bytes in memory, through limiting and short input, to a real file in a temporary
 * folder. Each fixture test gets a freshly built page, so nothing carries over between them.
 */
#include "droppage/DropNodeCopying.h"

#include "DropToolFakes.h"
#include "droppage/ColorSettingsFile.h"
#include "platform/files/FileOperations.h"
#include "platform/files/FileSpecs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

namespace {

using vorn::tDropShiftAndZoom;

// Shift as (h, v), as the operator reads it.
Point hv(short h, short v) { return Point{v, h}; }

// One row of the table: the model's settings, the angle and scaling factor on both sides, and what
// the candidate should receive. A factor of 0 stands for one that isn't known.
struct tTurnCase {
    const char* name;
    double modelDegrees;
    double candidateDegrees;
    short modelFactor;
    short candidateFactor;
    tDropShiftAndZoom model;
    tDropShiftAndZoom expected;
};

class DropShiftAndZoomFor : public testing::TestWithParam<tTurnCase> {};

// The turn is the candidate's angle less the model's, taken modulo 360, so 270 to 0 counts as 90.
// A turn of 90 makes (h, v) into (-v, h). Shift and zoom are then multiplied by model factor over
// candidate factor: with 4 over 2, (10, 4) becomes (-4, 10) and then (-8, 20), and zoom 3 becomes
// 6.
TEST_P(DropShiftAndZoomFor, TurnsTheShiftAndScalesByTheFactorRatio) {
    const tTurnCase& c = GetParam();
    const tDropShiftAndZoom taken =
        vorn::dropShiftAndZoomFor(c.model, c.modelDegrees, c.candidateDegrees, c.modelFactor, c.candidateFactor);
    EXPECT_EQ(taken.shift.h, c.expected.shift.h);
    EXPECT_EQ(taken.shift.v, c.expected.shift.v);
    EXPECT_EQ(taken.zoomValue, c.expected.zoomValue);
}

// Halves are cut toward zero, not rounded down: at 2 over 4, 7 gives 3, -5 gives -2 and zoom 9
// gives 4. An angle that is no multiple of 90 leaves the shift unturned.
INSTANTIATE_TEST_SUITE_P(
    Cases, DropShiftAndZoomFor,
    testing::Values(
        tTurnCase{"same_turn", 90, 90, 2, 2, {hv(10, 4), 6}, {hv(10, 4), 6}},
        tTurnCase{"turned_90", 0, 90, 2, 2, {hv(10, 4), 6}, {hv(-4, 10), 6}},
        tTurnCase{"turned_minus_270", 270, 0, 2, 2, {hv(10, 4), 6}, {hv(-4, 10), 6}},
        tTurnCase{"turned_270", 0, 270, 2, 2, {hv(10, 4), 6}, {hv(4, -10), 6}},
        tTurnCase{"turned_minus_90", 90, 0, 2, 2, {hv(10, 4), 6}, {hv(4, -10), 6}},
        tTurnCase{"turned_180", 90, 270, 2, 2, {hv(10, 4), 6}, {hv(-10, -4), 6}},
        tTurnCase{"turned_minus_180", 180, 0, 2, 2, {hv(10, 4), 6}, {hv(-10, -4), 6}},
        tTurnCase{"a_whole_turn_more_is_none", 0, 360, 2, 2, {hv(10, 4), 6}, {hv(10, 4), 6}},
        tTurnCase{"turned_450_is_90", 0, 450, 2, 2, {hv(10, 4), 6}, {hv(-4, 10), 6}},
        tTurnCase{"no_quarter_turn_leaves_it", 0, 45, 2, 2, {hv(10, 4), 6}, {hv(10, 4), 6}},
        tTurnCase{"half_the_factor_doubles", 0, 0, 4, 2, {hv(10, -4), 6}, {hv(20, -8), 12}},
        tTurnCase{"twice_the_factor_halves_truncated", 0, 0, 2, 4, {hv(7, -5), 9}, {hv(3, -2), 4}},
        tTurnCase{"turned_and_scaled", 0, 90, 4, 2, {hv(10, 4), 3}, {hv(-8, 20), 6}},
        tTurnCase{"unknown_factor_takes_them_as_alike", 0, 0, 0, 2, {hv(10, 4), 6}, {hv(10, 4), 6}}),
    [](const testing::TestParamInfo<tTurnCase>& info) { return std::string(info.param.name); });

class DropNodeCopying : public testing::Test {
protected:
    void SetUp() override {
        fSitting.fCount = 3;
        // model, same image and size, same image other size, other image, empty
        for (const auto& [width, height] : std::vector<std::pair<int, int>>{{10, 10}, {10, 10}, {10, 20}, {10, 10}, {10, 10}})
            fPage.addSlot(width, height);
        // The slots must be in place before this call, and the nodes are looked up only after it.
        fPage.BuildSubviews();
        // Image position for each node in order; 0 leaves the fifth node without an image.
        const std::vector<short> images = {1, 1, 1, 2, 0};
        for (size_t i = 0; i < images.size(); ++i)
            if (images[i] != 0)
                node(i).PreviewImage(images[i], fPictures);
        // Only the model gets settings. The tests count on the other nodes still having shift (0,
        // 0) and zoom 0.
        node(0).Image().SetOffset(hv(10, 4));
        node(0).Image().SetZoomValue(6);
    }
    vorn::TDropNode& node(size_t index) { return *fPage.Nodes().at(index); }
    // Gathers the shifts in node order, so one comparison shows both what changed and what stayed.
    std::vector<Point> shifts() {
        std::vector<Point> all;
        for (vorn::TDropNode* n : fPage.Nodes())
            all.push_back(n->Image().Shift());
        return all;
    }

    TFakeDropSitting fSitting;
    TCountingPictures fPictures;
    // Declared after the sitting and the pictures because it is constructed from them, and members
    // are initialised in order of declaration.
    TSizedDropPage fPage{fSitting, fPictures};
    // Image 1 has twice the factor of image 2, so settings copied from the first to the second
    // double. A position not in the map reads as 0, the unknown factor.
    std::map<short, short> fFactors{{1, 2}, {2, 1}};
    std::function<short(short)> fFactorOf = [this](short position) { return fFactors[position]; };
};

// The result lists the nodes that were changed, without the model itself. Node 2 drops out by its
// size, node 3 by its image and node 4 because it is empty.
TEST_F(DropNodeCopying, AlikeNodesAreThoseShowingTheSameImageAtTheSameSize) {
    const auto changed = vorn::copyDropNodeSettings(fPage, node(0), vorn::tDropCopyKind::shift, false, fFactorOf);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0], &node(1));
    EXPECT_EQ(shifts(), (std::vector<Point>{hv(10, 4), hv(10, 4), hv(0, 0), hv(0, 0), hv(0, 0)}));
    EXPECT_EQ(node(1).Image().GetZoomValue(), 0) << "a shift copies no zoom";
}

// Zoom alone goes over unscaled and reaches the empty node too, so node 3 gets 6 despite its other
// factor. Shift and zoom together are scaled by 2 over 1, which gives node 3 (20, 8) and 12.
TEST_F(DropNodeCopying, AllTakesEveryOtherNodeAndShiftAndZoomPassesOverEmptyOnes) {
    vorn::copyDropNodeSettings(fPage, node(0), vorn::tDropCopyKind::zoom, true, fFactorOf);
    for (size_t i = 1; i < 5; ++i)
        EXPECT_EQ(node(i).Image().GetZoomValue(), 6) << "node " << i;

    vorn::copyDropNodeSettings(fPage, node(0), vorn::tDropCopyKind::shiftAndZoom, true, fFactorOf);
    EXPECT_EQ(node(2).Image().Shift(), hv(10, 4)) << "same image, other size: taken with all";
    EXPECT_EQ(node(3).Image().Shift(), hv(20, 8)) << "image 2 has half image 1's scaling factor";
    EXPECT_EQ(node(3).Image().GetZoomValue(), 12);
    EXPECT_EQ(node(4).Image().Shift(), hv(0, 0)) << "an empty node keeps its shift";
}

// Asking for all nodes doesn't depend on the model's image: the other four still come back.
TEST_F(DropNodeCopying, AModelWithoutAnImageHasNoAlikeNodes) {
    EXPECT_TRUE(vorn::dropCopyCandidates(fPage, node(4), false).empty());
    EXPECT_EQ(vorn::dropCopyCandidates(fPage, node(4), true).size(), 4u);
}

// --- The colour settings file ---

TEST(ColorSettingsFile, HoldsTheSixValuesLittleEndianInTheSlidersOrder) {
    // The four values not set here are expected to be written as zeros.
    myImageColorAdjustInfo values;
    values.red = 5;
    values.green = -3;
    const auto bytes = vorn::colorSettingsBytes(values);
    // Two bytes per value, low byte first: -3 is 0xFFFD and so appears as FD FF.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
              (std::vector<std::uint8_t>{0x05, 0x00, 0xFD, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Includes both ends of the range, -32 and 32, which must survive the round trip unchanged.
    values = {1, -2, 3, -32, 32, 0};
    const auto read = vorn::colorSettingsValues(vorn::colorSettingsBytes(values));
    EXPECT_EQ(read, (std::vector<SInt16>{1, -2, 3, -32, 32, 0}));
}

// Values are held to -32 through 32: 0x0100 is 256 and gives 32, 0x8000 is -32768 and 0xFFDF is
// -33, and both give -32. An odd last byte is dropped, and anything after the sixth value is
// ignored.
TEST(ColorSettingsFile, ReadingLimitsEachValueAndAShortFileGivesOnlyWhatItHolds) {
    struct tCase {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::vector<SInt16> expected;
    };
    const std::vector<tCase> cases = {
        {"out_of_range", {0x00, 0x01, 0x00, 0x80, 0xDF, 0xFF}, {32, -32, -32}},
        {"five_bytes", {0x05, 0x00, 0xFD, 0xFF, 0x07}, {5, -3}},
        {"one_byte", {0x05}, {}},
        {"longer_file", {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0}, {1, 2, 3, 4, 5, 6}},
    };
    for (const tCase& c : cases)
        EXPECT_EQ(vorn::colorSettingsValues(c.bytes), c.expected) << c.name;

    myImageColorAdjustInfo sliders{9, 9, 9, 9, 9, 9};
    const myImageColorAdjustInfo loaded = vorn::withColorSettingsValues(sliders, {5, -3});
    EXPECT_EQ(loaded.red, 5);
    EXPECT_EQ(loaded.green, -3);
    EXPECT_EQ(loaded.blue, 9) << "a value the file does not hold leaves its slider";
    EXPECT_EQ(loaded.gamma, 9);
}

TEST(ColorSettingsFile, IsWrittenWithItsTypeAndCreatorOverAnyFileOfTheName) {
    TempDir folder;
    const std::filesystem::path file = folder.path() / "Warm";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // settings are written. It is longer than the settings, so the size check below would catch
    // any left-over tail.
    std::ofstream(file) << "an older, longer file of that name";
    const myImageColorAdjustInfo values{5, -3, 0, 0, 0, 7};
    ASSERT_EQ(vorn::writeColorSettingsFile(file, values), noErr);
    EXPECT_EQ(std::filesystem::file_size(file), vorn::kColorSettingsFileSize);
    // Type and creator are not part of the file's data, so they are read back through its Finder
    // information.
    FSSpec spec;
    ASSERT_EQ(myMakeFSSpecFromPath(file, &spec), noErr);
    FInfo info;
    ASSERT_EQ(FSpGetFInfo(&spec, &info), noErr);
    EXPECT_EQ(info.fdType, vorn::kColorSettingsFileType);
    EXPECT_EQ(info.fdCreator, vorn::kColorSettingsFileCreator);
    // The reader returns an optional: a missing file gives no value at all, which differs from the
    // empty list a too short file gives.
    EXPECT_EQ(vorn::readColorSettingsFile(file), (std::vector<SInt16>{5, -3, 0, 0, 0, 7}));
    EXPECT_FALSE(vorn::readColorSettingsFile(folder.path() / "missing").has_value());
}

} // namespace

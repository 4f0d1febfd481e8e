/*
 * Checks how myMakeTextFit adjusts the current port's size and face until a text fits a box. Text
 * that fits stays as it is; otherwise the function condenses it and then tries smaller sizes,
 * stopping at 5. The outcome is read from the shared port state, so the fixture saves that state
 * before each case and writes it back afterwards.
 */
#include "utilities/text/TextFit.h"

#include "platform/toolbox/PascalString.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// With the headless metrics, size 15 has a line height of 18 and 7-pixel characters (6
// condensed); size 13 condensed has 5-pixel characters.
const Str255 kTenCharacters("ABCDEFGHIJ");

// Rect takes top, left, bottom, right, so the height comes before the width.
Rect box(int width, int height) { return Rect{0, 0, SInt16(height), SInt16(width)}; }

struct FitCase {
    const char* name;
    Rect box;
    SInt16 portSize;
    SInt16 fontSize;
    Style face;
    SInt16 expectedSize;
    Style expectedFace;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class TextFit : public testing::TestWithParam<FitCase> {
protected:
    void SetUp() override {
        // Without a measurer the headless metrics apply, and the widths in the cases are worked
        // out from those.
        fInstallations.Install(gTextMeasurer, nullptr);
        fSaved = currentPortTextState();
    }
    void TearDown() override { currentPortTextState() = fSaved; }

    tPortTextState fSaved;
    vorn::CInstallations fInstallations;
};

TEST_P(TextFit, PortSettingsAfterwards) {
    const FitCase& c = GetParam();
    TextSize(c.portSize);
    TextFace(c.face);
    myMakeTextFit(c.box, kTenCharacters, c.fontSize, c.face);
    EXPECT_EQ(currentPortTextState().fSize, c.expectedSize);
    EXPECT_EQ(currentPortTextState().fFace, c.expectedFace);
}

// Ten characters need 70 pixels at size 15, 60 when condensed and 50 at size 13 condensed, which
// is why the boxes are 70, 60 and 50 wide. A box two lines high (2 x 18 = 36) is left alone even
// at a width of 10. Bold text needs more room, so the 60-pixel box already takes it down to 13.
INSTANTIATE_TEST_SUITE_P(Cases, TextFit,
                         testing::Values(FitCase{"twoLinesHighUnchanged", box(10, 36), 15, 15, normal, 15, normal},
                                         FitCase{"fitsUnchanged", box(70, 20), 15, 15, normal, 15, normal},
                                         FitCase{"condenseIsEnough", box(60, 20), 15, 15, normal, 15, condense},
                                         FitCase{"smallerSize", box(50, 20), 15, 15, normal, 13, condense},
                                         FitCase{"sizeZeroCountsAs15", box(50, 20), 15, 0, normal, 13, condense},
                                         FitCase{"nothingFitsStopsAt5", box(5, 20), 15, 15, normal, 5, condense},
                                         FitCase{"faceKeptWithCondense", box(60, 20), 15, 15, bold, 13,
                                                 Style(bold | condense)},
                                         FitCase{"noSmallerSizeToTry", box(5, 10), 5, 5, normal, 5, condense}),
                         [](const auto& info) { return info.param.name; });

} // namespace

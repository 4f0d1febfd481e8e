/*
 * Checks font metrics and text widths, first from the built-in headless metrics and then from an
 * installed MTextMeasurer. TextFont, TextSize and TextFace write to the current port text state
 * and the measuring calls read it, so a test sets the state before it measures. That state and
 * gTextMeasurer outlive a single test, which is why the fixture saves the state at the start and
 * puts both back at the end.
 */
#include "platform/graphics/TextMeasure.h"

#include "platform/toolbox/PascalString.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string_view>

namespace {

class TextMeasureTest : public testing::Test {
protected:
    void SetUp() override { fSaved = currentPortTextState(); }
    void TearDown() override {
        fInstallations.Restore();
        // The pointer goes back to the default state before the saved values are written.
        // Otherwise they could land in a test's local state, which no longer exists at this point.
        setCurrentPortTextState(nullptr);
        currentPortTextState() = fSaved;
    }
    tPortTextState fSaved;
    vorn::CInstallations fInstallations;
};

struct MetricsCase {
    const char* name;
    SInt16 size;
    Style face;
    FontInfo info;
    SInt16 widthOfFive;
};

// GoogleTest uses this to show a case by its name in failure messages instead of dumping its
// bytes.
void PrintTo(const MetricsCase& c, std::ostream* os) { *os << c.name; }

class HeadlessMetrics : public TextMeasureTest, public testing::WithParamInterface<MetricsCase> {};

TEST_P(HeadlessMetrics, Test) {
    const MetricsCase& c = GetParam();
    TextSize(c.size);
    TextFace(c.face);
    FontInfo info;
    GetFontInfo(&info);
    EXPECT_EQ(info.ascent, c.info.ascent);
    EXPECT_EQ(info.descent, c.info.descent);
    EXPECT_EQ(info.leading, c.info.leading);
    EXPECT_EQ(StringWidth(Str255("abcde")), c.widthOfFive);
}

// Widths are for five characters: 30 is 6 each at size 12, bold makes it 7 and condense 5. The
// last number in the braces is the leading; the third is not compared.
INSTANTIATE_TEST_SUITE_P(Cases, HeadlessMetrics,
                         testing::Values(MetricsCase{"size12", 12, normal, {9, 3, 0, 2}, 30},
                                         MetricsCase{"sizeZeroIsDefault12", 0, normal, {9, 3, 0, 2}, 30},
                                         MetricsCase{"size15", 15, normal, {12, 4, 0, 2}, 35},
                                         MetricsCase{"boldWider", 12, bold, {9, 3, 0, 2}, 35},
                                         MetricsCase{"condensedNarrower", 12, condense, {9, 3, 0, 2}, 25},
                                         MetricsCase{"tinyNeverBelowOnePixel", 1, condense, {1, 1, 0, 1}, 5}),
                         [](const auto& info) { return info.param.name; });

TEST_F(TextMeasureTest, TextWidthMeasuresTheRange) {
    TextSize(10);
    TextFace(normal);
    const char text[] = "0123456789";
    // The range is a start and a count: four characters from offset 2 at 5 each make 20.
    EXPECT_EQ(TextWidth(text, 2, 4), 20);
    EXPECT_EQ(TextWidth(text, 0, 0), 0);
    EXPECT_EQ(TextWidth(nullptr, 0, 4), 0);
    EXPECT_EQ(StringWidth(nullptr), 0);
}

class FixedMeasurer : public MTextMeasurer {
public:
    FontInfo fontInfo(const tPortTextState&) const override { return FontInfo{20, 5, 40, 3}; }
    int textWidth(const tPortTextState& state, std::string_view text) const override {
        // Mixing the font number into the width shows that the port's state reaches the measurer:
        // two characters in font 7 give 2 * 100 + 7 = 207.
        return int(text.size()) * 100 + state.fFont;
    }
};

TEST_F(TextMeasureTest, InstalledMeasurerServesThePort) {
    FixedMeasurer fixed;
    fInstallations.Install(gTextMeasurer, &fixed);
    TextFont(7);
    EXPECT_EQ(StringWidth(Str255("ab")), 207);
    FontInfo info;
    GetFontInfo(&info);
    EXPECT_EQ(info.leading, 3);
    fInstallations.Restore();
    TextSize(12);
    EXPECT_EQ(StringWidth(Str255("ab")), 12) << "without one the headless metrics serve";
}

TEST_F(TextMeasureTest, PortLayerCanPointAtItsOwnState) {
    TextSize(9);
    tPortTextState portState;
    // From here the setters write to portState, so the size 9 set before must still be in the
    // default state afterwards.
    setCurrentPortTextState(&portState);
    TextSize(24);
    TextFace(condense);
    EXPECT_EQ(portState.fSize, 24);
    EXPECT_EQ(portState.fFace, condense);
    setCurrentPortTextState(nullptr);
    EXPECT_EQ(currentPortTextState().fSize, 9) << "the stand-in state was not touched";
}

} // namespace

// The page sizes a template may have, as every reader and every template choice refuses them.
#include "layout/files/TemplatePageLimits.h"

#include "layout/LayoutTestSupport.h"
#include "utilities/files/FolderTreeFixture.h"

#include <limits>

namespace {

// A suite name of its own, because GoogleTest does not allow TEST and TEST_F to share one suite,
// and only the test with files needs the folder tree.
class TemplatePageLimitsTest : public FolderTreeTest {};

TEST(TemplatePageLimits, APageIsRefusedWithItsReasonOrTaken) {
    constexpr float kEndless = std::numeric_limits<float>::infinity();
    struct tCase {
        const char* name;
        // Width before height, first in points and then in inches.
        tTemplatePage page;
        // With 0 the size in pixels is not checked: 3000 inches pass at 0 but are refused at 300
        // dpi.
        short resolution;
        const char* why; // empty: taken
    };
    // Inches times resolution gives the pixels. 3000 x 300 = 900000 is far over a side, while
    // 109.2 x 300 = 32760 stays just under 32767. 100 x 300 = 30000 would do for one side, but
    // 30000 by 30000 is too many pixels in all.
    const tCase cases[] = {
        {"a letter page at 300 dpi", {612, 792, 8.5f, 11}, 300, ""},
        {"a page of 32767 points a side, itself only", {32767, 32767, 455, 455}, 0, ""},
        {"a page without width", {0, 792, 0, 11}, 300, "its page of 0 x 792 points has no size"},
        {"a page of 2^31 points", {2147483647, 792, 8.5f, 11}, 0,
         "its page of 2147483647 x 792 points is larger than a page can be (32767 points a side)"},
        {"one point more than a side can be", {612, 32768, 8.5f, 11}, 0, "is larger than a page can be"},
        {"endless inches", {612, 792, kEndless, 11}, 0, "its page has no usable size in inches"},
        {"no inches at all", {612, 792, 0, 11}, 300, "its page has no usable size in inches"},
        {"fits in points but not in pixels", {612, 792, 3000, 11}, 300,
         "its page would be 900000 x 3300 pixels at 300 dpi, more than a page can hold"},
        {"the same page without a resolution asked", {612, 792, 3000, 11}, 0, ""},
        {"a side just inside at its resolution", {612, 792, 109.2f, 11}, 300, ""},
        {"more pixels than a page may have", {612, 792, 100, 100}, 300, "more than a page can hold"},
        {"the largest inches a header can hold", {612, 792, 3.4e38f, 11}, 300, "more than a page can hold"},
        {"a negative resolution", {612, 792, 8.5f, 11}, -72, "its page has no size at -72 dpi"},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string said = templatePageRefusal(c.page, c.resolution);
        // A taken page must give no text at all; for a refused one, part of the reason is enough,
        // since some cases list only a fragment.
        if (*c.why == '\0')
            EXPECT_EQ(said, "");
        else
            EXPECT_NE(said.find(c.why), std::string::npos) << said;
    }
}

TEST(TemplatePageLimits, AHeaderWithoutInchesHasItsPageInPoints) {
    tTemplateHeader header;
    // Without inches the points are divided by 72: 144 gives 2 inches and 72 gives 1.
    header.pageWidth = 144;
    header.pageHeight = 72;
    const tTemplatePage page = templatePageOf(header);
    EXPECT_FLOAT_EQ(page.widthInches, 2);
    EXPECT_FLOAT_EQ(page.heightInches, 1);
    // Inches given in the header win over the points, which would still make 2.
    header.inchWidth = 3;
    EXPECT_FLOAT_EQ(templatePageOf(header).widthInches, 3);
}

TEST_F(TemplatePageLimitsTest, AFileIsRefusedByNameWithTheReasonTold) {
    tTemplateLayout layout;
    layout.pageHeight = 792;
    // Far above 32767 points, yet the writer stores it unchanged; the limit is applied when the
    // template is chosen.
    layout.pageWidth = 2000000;
    layout.inchWidth = 8.5f;
    layout.inchHeight = 11;
    const tBytes absurd = writtenTemplate(layout);
    writeFile("App/Templates/Absurd", std::string(absurd.begin(), absurd.end()));
    layout.pageWidth = 612;
    const tBytes letter = writtenTemplate(layout);
    writeFile("App/Templates/Letter", std::string(letter.begin(), letter.end()));
    writeFile("App/Templates/Junk", "not a template");

    // True means refused, and the message has then been shown with the file's name in it.
    EXPECT_TRUE(refuseTemplatePage(specIn("App/Templates", "Absurd"), 300));
    EXPECT_EQ(fMessages.texts(), std::vector<std::string>{"The template \"Absurd\" cannot be used: its page of 2000000 "
                                                          "x 792 points is larger than a page can be (32767 points a "
                                                          "side)."});
    // A page that prints, and files that are no template: their readers say what is wrong.
    for (const char* name : {"Letter", "Junk", "Missing"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(refuseTemplatePage(specIn("App/Templates", name), 300));
    }
    // Still the one message about the first file: the three calls in the loop added none.
    EXPECT_EQ(fMessages.texts().size(), 1u);
}

} // namespace

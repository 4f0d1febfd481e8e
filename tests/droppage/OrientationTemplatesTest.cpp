// The orientation template switch: the variant's name for each orientation, and what the page
// does with an image by its template's variant and its number of image slots.

#include "droppage/OrientationTemplates.h"

#include "sittings/HandlerFixture.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// An expected name is the template's name in capitals, cut where an orientation suffix begins,
// with the image's orientation put after it. A name without a suffix keeps its whole text, spaces
// included, so "Sports Team" gives "SPORTS TEAM_LANDSCAPE".
TEST(OrientationTemplates, TheVariantTakesTheImagesOrientationInCapitals) {
    struct tCase {
        const char* name;
        const char* templateName;
        short orientation;
        // Empty when there is nothing to switch to: the suffix, in any case, already matches the
        // image, or the orientation is 0.
        std::optional<std::string> variant;
    };
    const tCase cases[] = {
        {"portrait template, landscape image", "School_Portrait", kLandscapeImage, "SCHOOL_LANDSCAPE"},
        {"landscape template, portrait image", "school_landscape", kPortraitImage, "SCHOOL_PORTRAIT"},
        {"no suffix, landscape", "Sports Team", kLandscapeImage, "SPORTS TEAM_LANDSCAPE"},
        {"no suffix, portrait", "Sports Team", kPortraitImage, "SPORTS TEAM_PORTRAIT"},
        {"already landscape", "Day_LANDSCAPE", kLandscapeImage, std::nullopt},
        {"already portrait, any case", "day_Portrait", kPortraitImage, std::nullopt},
        {"what follows the suffix goes too", "Day_PORTRAIT 2", kLandscapeImage, "DAY_LANDSCAPE"},
        {"no orientation", "Day_PORTRAIT", 0, std::nullopt},
    };
    for (const tCase& c : cases)
        EXPECT_EQ(orientationTemplateName(c.templateName, c.orientation), c.variant) << c.name;
}

// Stands in for the page with plain fields that a case sets beforehand and reads afterwards.
class TFakePage : public MOrientationTemplatePage {
public:
    bool UsesOrientationTemplates() override { return fUses; }
    std::string CurrentTemplateName() override { return fTemplate; }
    // An exact, case-sensitive lookup, so the variant is found only under its name in capitals.
    bool TemplateExists(const std::string& name) override { return fExisting.count(name) > 0; }
    void SwitchTemplate(const std::string& name) override { fTemplate = name; }
    int CountImageSlots() override { return fSlots; }
    // Notes the image even when it answers false, so fShown alone does not tell that the page took
    // it.
    bool ShowInImageView(TImageFileObject& image) override {
        fShown = &image;
        return fHasImageView;
    }

    bool fUses = true;
    std::string fTemplate = "Class_PORTRAIT";
    std::set<std::string> fExisting{"CLASS_LANDSCAPE"};
    int fSlots = 1;
    bool fHasImageView = true;
    TImageFileObject* fShown = nullptr;
};

// Gives each test a sitting of one landscape image, 30 by 20, which asks a portrait template for
// its landscape variant.
class OrientationTemplatesTest : public HandlerFixture {
protected:
    void SetUp() override {
        HandlerFixture::SetUp();
        const std::filesystem::path folder = makeFolder("sitting");
        makeImage(folder, "wide.jpg", 30, 20);
        loadFolder(folder);
        ASSERT_EQ(fHandler->GetNumberOfFiles(), 1);
    }
    // Positions count from 1. SetUp's ASSERT on the file count comes first, so the reference has
    // an image behind it.
    TImageFileObject& wide() { return *fHandler->GetImage(1); }
};

TEST_F(OrientationTemplatesTest, ThePageSwitchesToTheVariantAndASingleSlotTakesTheImage) {
    struct tCase {
        const char* name;
        std::function<void(TFakePage&)> arrange;
        std::string templateAfter;
        bool taken;
    };
    // Each case changes one thing on a page that would otherwise switch and take the image. The
    // spelling shows whether a switch happened: a switched template reads "CLASS_LANDSCAPE", while
    // one left alone keeps its small letters, as "Class_LANDSCAPE" does in the last case.
    const tCase cases[] = {
        {"switched and taken", [](TFakePage&) {}, "CLASS_LANDSCAPE", true},
        {"no variant: the template stays, the image is taken", [](TFakePage& p) { p.fExisting.clear(); },
         "Class_PORTRAIT", true},
        {"two slots: switched, the caller shows the image", [](TFakePage& p) { p.fSlots = 2; }, "CLASS_LANDSCAPE",
         false},
        {"no image view on the page", [](TFakePage& p) { p.fHasImageView = false; }, "CLASS_LANDSCAPE", false},
        {"setting off or another mode: nothing", [](TFakePage& p) { p.fUses = false; }, "Class_PORTRAIT", false},
        {"already landscape", [](TFakePage& p) { p.fTemplate = "Class_LANDSCAPE"; }, "Class_LANDSCAPE", true},
    };
    for (const tCase& c : cases) {
        // A new page for each case, since both the arranging and the call change it.
        TFakePage page;
        c.arrange(page);
        EXPECT_EQ(loadNewTemplateIfNecessary(wide(), page), c.taken) << c.name;
        EXPECT_EQ(page.fTemplate, c.templateAfter) << c.name;
        if (c.taken) {
            EXPECT_EQ(page.fShown, &wide()) << c.name;
        }
    }
}

} // namespace

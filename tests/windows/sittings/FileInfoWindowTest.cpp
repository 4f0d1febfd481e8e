// The file information palette: the name, the size and the rotation's text, which an angle
// other than the four right ones leaves as it was.

#include "windows/sittings/FileInfoWindow.h"

#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "platform/toolbox/FourCharCode.h"
#include "windows/sittings/SittingViewClasses.h"
#include "support/WindowTestKit.h"

#include <gtest/gtest.h>

namespace {

// Checks the text that describes a picture's rotation, first from rotationText alone and then in
// the window that displays it. The table pairs angles with texts, a null pointer meaning that no
// value may come back; 90.7 gets the text of 90, so a fraction is dropped. The second test fills
// one window twice, so its last check sees what the earlier call left behind.
TEST(FileInfoWindow, RotationTexts) {
    const struct {
        float degrees;
        const char* text;
    } cases[] = {{0, "No Rotation"},      {90, "90\xC2\xB0 CW"},    {180, "180\xC2\xB0"},
                 {270, "90\xC2\xB0 CCW"}, {90.7f, "90\xC2\xB0 CW"}, {89.9f, nullptr},
                 {-90, nullptr},          {360, nullptr},           {std::nanf(""), nullptr}};
    for (const auto& c : cases) {
        const std::optional<std::string> text = rotationText(c.degrees);
        if (c.text)
            EXPECT_EQ(text, std::string(c.text)) << c.degrees;
        else
            EXPECT_FALSE(text.has_value()) << c.degrees;
    }
}

TEST(FileInfoWindow, ShowsTheImageAndKeepsTheTextForAnOddAngle) {
    vorn::test::ensureWidgetApplication();
    registerFrameworkViewClasses();
    registerSittingViewClasses();
    vorn::test::CWindowKit kit(kFileInfoViewID);
    auto& window = dynamic_cast<TFileInfoWindow&>(kit.window());
    EXPECT_EQ(kit.textOf(fourCC("flnm")), "No Image");

    // The point gives the vertical size first, so 4000 belongs in the height field and 6000 in the
    // width.
    window.SetFileInfo("JONES_0012.JPG", Point{4000, 6000}, 270);
    EXPECT_EQ(kit.textOf(fourCC("flnm")), "JONES_0012.JPG");
    EXPECT_EQ(kit.textOf(fourCC("wdth")), "6000");
    EXPECT_EQ(kit.textOf(fourCC("hght")), "4000");
    EXPECT_EQ(kit.textOf(fourCC("rost")), "90\xC2\xB0 CCW");
    kit.screenshot("file-information");

    window.SetFileInfo("JONES_0013.JPG", Point{4000, 6000}, 89.9f);
    EXPECT_EQ(kit.textOf(fourCC("rost")), "90\xC2\xB0 CCW") << "89.9 cuts to 89, which has no text";
}

} // namespace

/*
 * Tests the settings windows of two page-wide layout objects, the page attributes and the
 * background colour. Each test puts such an object behind everything else, opens its window by
 * clicking bare page, and works the controls by their four-character codes. A change stays in the
 * window until Apply posts a command; the test then runs the posted commands, checks the object, a
 * saved and reread copy, and finally undo. The colour test swaps the global picker for a stub
 * steered by two file-level variables, so these have to be set before the swatch is clicked.
 */
#include "windows/layout/AttributeSettingsWindow.h"
#include "windows/layout/BackColorSettingsWindow.h"

#include "layout/objects/PageObjects.h"
#include "windows/layout/LayoutViewFixture.h"
#include "windows/framework/ColorPicker.h"
#include "windows/framework/Controls.h"

#include <QAbstractButton>
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <tuple>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// The colour picker's answer: the offered colour when confirming, else a cancel.
RGBColor gOffered{};
bool gConfirm = false;
// On a cancel the caller's colour is left untouched and only the return value says so.
bool pickOffered(std::string_view, RGBColor& color) {
    if (gConfirm)
        color = gOffered;
    return gConfirm;
}

class AttributeSettingsWindowTest : public LayoutViewTest {
protected:
    // A page-wide object over the whole page, behind everything else.
    template <class Object> Object* addBehindEverything() {
        // The rectangle runs top, left, bottom, right, here 792 high by 612 wide. The cast is
        // unchecked, so AddObject has to return the very object it was given.
        auto* added = static_cast<Object*>(fView->AddObject(Object::New(points(0, 0, 792, 612))));
        // Rotating the reversed order by one brings the last object to the front: a, b, c becomes
        // c, a, b. The order can't be empty here, as an object was just added.
        fView->SetObjectOrder([&] {
            auto order = fView->ObjectOrder();
            std::rotate(order.rbegin(), order.rbegin() + 1, order.rend());
            return order;
        }());
        return added;
    }
    TAttributeObject* addAttributes() { return addBehindEverything<TAttributeObject>(); }
    // The settings window a click on the bare edge of the page opens, where only the page-wide
    // objects lie.
    TSettingsWindow* openOnPageEdge() {
        // The point 10, 10 has to stay clear of other objects, or the click would reach one of
        // those instead. The result is null if no settings window of this kind opens.
        clickAt(fView->ViewRect(points(10, 10, 11, 11)).topLeft());
        return dynamic_cast<TSettingsWindow*>(fView->GetObjectSettingsWindow());
    }
    // The record of the first object after a save and a read.
    std::unique_ptr<TLayoutObject> savedAndRead() {
        // The first object is the rearmost one, which is why the tests read back what
        // addBehindEverything placed. The other objects are dropped with the local list.
        auto objects = savedAndReadObjects();
        return objects.empty() ? nullptr : std::move(objects.front());
    }
};

TEST_F(AttributeSettingsWindowTest, ApplyWritesTheFitAndAsIsFlagAsOneUndoableCommandAndCloseLeavesThem) {
    TAttributeObject* attributes = addAttributes();
    // Set before the window opens, so that the popup has to start from the object's own value and
    // not from a default.
    attributes->fFitMode = 1;
    auto* window = openOnPageEdge();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetIdentifier(), fourCC("attr"));
    vorn::test::CWindowKit kit(*window);
    EXPECT_EQ(kit.viewAs<TPopup>(fourCC("rsze")).GetChosenItem(), 1);
    EXPECT_FALSE(kit.has(fourCC("rvrt"))) << "nothing to revert";
    kit.screenshot("attribute-settings-window");

    kit.choose(fourCC("rsze"), 2);
    kit.click(fourCC("asis"));
    kit.click(fourCC("appl"));
    vorn::test::runPostedCommands();
    EXPECT_EQ(attributes->fFitMode, 2);
    EXPECT_EQ(attributes->fAsIsFlag, 1);
    const auto read = savedAndRead();
    const auto* readAttributes = dynamic_cast<const TAttributeObject*>(read.get());
    ASSERT_NE(readAttributes, nullptr);
    EXPECT_EQ(readAttributes->fFitMode, 2);
    EXPECT_EQ(readAttributes->fAsIsFlag, 1);

    // A single undo has to bring back both values, the fit from 2 to 1 and the flag from 1 to 0;
    // two separate commands would leave one of them changed.
    ASSERT_TRUE(gApplication->MenuChoice(cUndo));
    EXPECT_EQ(attributes->fFitMode, 1);
    EXPECT_EQ(attributes->fAsIsFlag, 0);
    EXPECT_FALSE(kit.viewAs<TCheckBox>(fourCC("asis")).IsOn()) << "the window follows the undo";

    // Changed and closed without Apply: the page keeps what it had.
    kit.click(fourCC("asis"));
    window->Close();
    EXPECT_EQ(attributes->fAsIsFlag, 0);
}

TEST_F(AttributeSettingsWindowTest, ThePickedBackgroundColourShowsAtOnceAndReachesThePageOnApplyOnly) {
    gConfirm = false;
    auto* background = addBehindEverything<TBackColorObject>();
    background->fColor = RGBColor{65535, 65535, 65535};
    // Install hands back the picker it replaces, which is kept so that the last line can restore
    // it for later tests.
    const auto oldPicker = gColorPicker.install(&pickOffered);
    auto* window = openOnPageEdge();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetIdentifier(), fourCC("bkco"));
    vorn::test::CWindowKit kit(*window);
    EXPECT_FALSE(kit.has(fourCC("rvrt"))) << "nothing to revert";
    // Reads one pixel slightly inside the icon, so the check sees what the button really paints.
    // It fetches the icon anew on each call and so follows later changes.
    const auto swatchColour = [&] {
        auto& button = static_cast<QAbstractButton&>(kit.widget(fourCC("clor")));
        return button.icon().pixmap(button.iconSize()).toImage().pixelColor(2, 2);
    };
    EXPECT_EQ(swatchColour(), QColor(Qt::white));

    // A cancelled picker keeps the colour; a confirmed one shows on the button, not on the page.
    gOffered = RGBColor{0x1111, 0x2222, 0x3333};
    kit.click(fourCC("clor"));
    EXPECT_EQ(swatchColour(), QColor(Qt::white));
    gConfirm = true;
    // Each component repeats one byte, 0x80 giving 0x8080, so the 16-bit colour compares equal
    // even after passing through an image with 8 bits a channel.
    gOffered = RGBColor{0, 0x8080, 0xFFFF};
    kit.click(fourCC("clor"));
    EXPECT_EQ(swatchColour(), QColor::fromRgba64(0, 0x8080, 0xFFFF));
    EXPECT_EQ(background->fColor.blue, 65535);
    EXPECT_EQ(background->fColor.red, 65535) << "the page waits for Apply";
    kit.screenshot("background-colour-settings-window");

    kit.click(fourCC("appl"));
    vorn::test::runPostedCommands();
    // Packs the components into a tuple so that one comparison covers all three.
    const auto applied = [](const RGBColor& c) { return std::tuple(c.red, c.green, c.blue); };
    EXPECT_EQ(applied(background->fColor), std::tuple(0, 0x8080, 0xFFFF));
    const auto read = savedAndRead();
    const auto* readBackground = dynamic_cast<const TBackColorObject*>(read.get());
    ASSERT_NE(readBackground, nullptr);
    EXPECT_EQ(applied(readBackground->fColor), std::tuple(0, 0x8080, 0xFFFF));

    ASSERT_TRUE(gApplication->MenuChoice(cUndo));
    EXPECT_EQ(applied(background->fColor), std::tuple(65535, 65535, 65535));
    EXPECT_EQ(swatchColour(), QColor(Qt::white)) << "the window follows the undo";

    // Picked and closed without Apply: the page keeps its colour.
    gOffered = RGBColor{0xFFFF, 0, 0};
    // The picker still confirms from the earlier step, so this click does change the window's
    // colour to red.
    kit.click(fourCC("clor"));
    window->Close();
    // Run after the close to show that closing has left no command behind that would still change
    // the page.
    vorn::test::runPostedCommands();
    EXPECT_EQ(applied(background->fColor), std::tuple(65535, 65535, 65535));
    gColorPicker.install(oldPicker);
}

} // namespace

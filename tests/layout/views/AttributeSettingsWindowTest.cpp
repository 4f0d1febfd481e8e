#include "layout/views/AttributeSettingsWindow.h"

#include "layout/objects/PageObjects.h"
#include "layout/views/LayoutViewFixture.h"
#include "platform/framework/windows/Controls.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

class AttributeSettingsWindowTest : public LayoutViewTest {
protected:
    // The page attributes, drawn over the whole page behind everything else.
    TAttributeObject* addAttributes() {
        auto* attributes = static_cast<TAttributeObject*>(fView->AddObject(TAttributeObject::New(points(0, 0, 792, 612))));
        fView->SetObjectOrder([&] {
            auto order = fView->ObjectOrder();
            std::rotate(order.rbegin(), order.rbegin() + 1, order.rend());
            return order;
        }());
        return attributes;
    }
    // The record of the first object after a save and a read.
    std::unique_ptr<TLayoutObject> savedAndRead() {
        auto objects = savedAndReadObjects();
        return objects.empty() ? nullptr : std::move(objects.front());
    }
};

TEST_F(AttributeSettingsWindowTest, ApplyWritesTheFitAndAsIsFlagAsOneUndoableCommandAndCloseLeavesThem) {
    TAttributeObject* attributes = addAttributes();
    attributes->fFitMode = 1;
    // On the bare edge of the page only the attributes lie under the click.
    clickAt(fView->ViewRect(points(10, 10, 11, 11)).topLeft());
    auto* window = dynamic_cast<TSettingsWindow*>(fView->GetObjectSettingsWindow());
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

    ASSERT_TRUE(gApplication->MenuChoice(cUndo));
    EXPECT_EQ(attributes->fFitMode, 1);
    EXPECT_EQ(attributes->fAsIsFlag, 0);
    EXPECT_FALSE(kit.viewAs<TCheckBox>(fourCC("asis")).IsOn()) << "the window follows the undo";

    // Changed and closed without Apply: the page keeps what it had.
    kit.click(fourCC("asis"));
    window->Close();
    EXPECT_EQ(attributes->fAsIsFlag, 0);
}

} // namespace

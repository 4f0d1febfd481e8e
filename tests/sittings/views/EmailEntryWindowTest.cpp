// The customer's e-mail entry: Next only past a valid address, Previous back without a check,
// Clear empties the address, and the records come back without the empty ones.

#include "sittings/views/EmailEntryWindow.h"

#include "platform/framework/windows/Controls.h"
#include "platform/framework/windows/ViewResources.h"
#include "platform/framework/windows/Widgets.h"
#include "platform/framework/windows/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "sittings/views/SittingViewClasses.h"
#include "support/WindowTestKit.h"
#include "utilities/operator/HeadlessAlerts.h"

#include <gtest/gtest.h>

namespace {

using vorn::test::whilePosed;

// The helpers find views by four-character identifiers, in which trailing blanks count: "one " and
// "ok  ".
class EmailEntryWindow : public testing::Test {
protected:
    void SetUp() override {
        vorn::test::ensureWidgetApplication();
        registerFrameworkViewClasses();
        registerSittingViewClasses();
    }
    // The alert answers are shared by the whole program, so leftovers would reach the next test.
    void TearDown() override { THeadlessAlerts::shared().clearAnswers(); }

    static std::string text(TWindow& window, const char* identifier) {
        TView* view = window.FindSubView(fourCCFromString(identifier));
        if (auto* edit = dynamic_cast<TEditText*>(view))
            return edit->GetText();
        if (auto* label = dynamic_cast<TStaticText*>(view))
            return label->GetText();
        // A missing view gives a readable value that fails the comparison, rather than a null
        // pointer.
        return "(missing)";
    }
    // A failed ASSERT here leaves only this helper; the calling test goes on.
    static void type(TWindow& window, const char* field, const std::string& value) {
        auto* edit = findSubViewAs<TEditText>(window, fourCCFromString(field));
        ASSERT_NE(edit, nullptr) << field;
        edit->SetText(value);
    }
    static void press(TWindow& window, const char* button) {
        auto* found = findSubViewAs<TButton>(window, fourCCFromString(button));
        ASSERT_NE(found, nullptr) << button;
        found->Press();
    }
    static bool enabled(TWindow& window, const char* button) {
        QWidget* widget = widgetOf(*window.FindSubView(fourCCFromString(button)));
        return widget && widget->isEnabled();
    }
};

TEST_F(EmailEntryWindow, TheRecordsAreWalkedOnlyPastValidAddresses) {
    // The steps are handed over before the window is opened; they run while enterEmailAddresses
    // below has it posed.
    whilePosed(fourCC("emen"), [](TWindow& w) {
        EXPECT_EQ(text(w, "one "), "1 of 6");
        EXPECT_FALSE(enabled(w, "prvs")) << "nothing before the first";
        type(w, "emai", "not an address");
        press(w, "next");
        EXPECT_EQ(text(w, "one "), "1 of 6") << "an invalid address keeps the record";
        type(w, "emai", "anna@example.com");
        press(w, "next");
        EXPECT_EQ(text(w, "one "), "2 of 6");
        EXPECT_EQ(text(w, "emai"), "");
        type(w, "emai", "bert@example.org");
        // Clear empties the address but stays on record 2, which Previous then leaves for record
        // 1.
        press(w, "clea");
        EXPECT_EQ(text(w, "emai"), "");
        type(w, "emai", "carl@example.org");
        press(w, "prvs");
        EXPECT_EQ(text(w, "emai"), "anna@example.com");
        // Starts at record 1 and overwrites the earlier addresses. Five presses lead to record 6;
        // the sixth, after x5, has nowhere to go.
        for (int i = 0; i < 6; ++i) {
            type(w, "emai", "x" + std::to_string(i) + "@example.org");
            press(w, "next");
        }
        EXPECT_EQ(text(w, "one "), "6 of 6");
        EXPECT_FALSE(enabled(w, "next")) << "six at most";
        // Empties x5, so x0 to x4 remain. OK accepts the empty record, although Next refused an
        // invalid address.
        type(w, "emai", "");
        press(w, "ok  ");
    });
    const auto records = enterEmailAddresses(nullptr, {});
    ASSERT_TRUE(records.has_value());
    ASSERT_EQ(records->size(), 5u) << "the empty sixth record is left out";
    EXPECT_EQ(records->front().address, "x0@example.org");
    EXPECT_EQ(records->back().address, "x4@example.org");

    whilePosed(fourCC("emen"), [](TWindow& w) { press(w, "canc"); });
    // Cancel gives no value at all, even when records were passed in, so a caller can tell it from
    // an empty list.
    EXPECT_FALSE(enterEmailAddresses(nullptr, {{"Anna", "", "anna@example.com"}}).has_value());
}

} // namespace

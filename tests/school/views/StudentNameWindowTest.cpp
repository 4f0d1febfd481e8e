// The student dialog: OK only with a name, the characters counted as typed, a name the file
// names could not take told and asked again, Cancel giving none.

#include "school/views/StudentNameWindow.h"
#include "platform/framework/windows/Controls.h"
#include "platform/toolbox/FourCharCode.h"
#include "school/views/SchoolViewClasses.h"
#include "support/QuietMessages.h"
#include "support/WindowTestKit.h"

#include <gtest/gtest.h>

namespace {

using vorn::test::CWindowKit;

class StudentNameWindowTest : public testing::Test {
protected:
    // The application and the view classes must exist before a test builds or poses the dialog.
    void SetUp() override {
        vorn::test::ensureWidgetApplication();
        registerFrameworkViewClasses();
        registerSchoolViewClasses();
    }
    CQuietMessages fQuiet;
};

TEST_F(StudentNameWindowTest, OKWaitsForANameAndTheCharactersAreCounted) {
    CWindowKit kit(kStudentNameViewID);
    EXPECT_FALSE(kit.isEnabled(fourCC("ok  ")));
    EXPECT_EQ(kit.textOf(fourCC("msg1")), "(Note: 22 chars max!)");
    // Typing alone has to enable OK and update the count; nothing is confirmed in between.
    kit.type(fourCC("barc"), "SMITH");
    EXPECT_TRUE(kit.isEnabled(fourCC("ok  ")));
    EXPECT_EQ(kit.textOf(fourCC("warn")), "Total Chars: 5");
    kit.screenshot("school-student-name");
    kit.click(fourCC("clea"));
    EXPECT_EQ(kit.textOf(fourCC("barc")), "");
    // Clearing takes the dialog back to its first state, so OK follows the field both ways.
    EXPECT_FALSE(kit.isEnabled(fourCC("ok  ")));
}

TEST_F(StudentNameWindowTest, AProposedNameIsInTheFieldAndCanBeTakenAsItStands) {
    // The handler is set up before the question because the question returns only once the dialog
    // is closed. The handler then runs while the dialog is up and has to close it.
    vorn::test::whilePosed(fourCC("stnm"), [](TWindow& window) {
        CWindowKit kit(window);
        EXPECT_EQ(kit.textOf(fourCC("barc")), "05060720261204");
        EXPECT_EQ(kit.textOf(fourCC("warn")), "Total Chars: 14");
        EXPECT_TRUE(kit.isEnabled(fourCC("ok  ")));
        kit.click(fourCC("ok  "));
    });
    EXPECT_EQ(askStudentNameOnScreen("05060720261204"), std::optional<std::string>("05060720261204"));
}

TEST_F(StudentNameWindowTest, ANameThatCannotBeAFileNameIsAskedAgain) {
    // One name with an underscore, one with a slash, and two that begin with a dot.
    for (const char* refused : {"A_B", "a/b", "..", ".x"}) {
        SCOPED_TRACE(refused);
        vorn::test::whilePosed(fourCC("stnm"), [refused](TWindow& window) {
            CWindowKit kit(window);
            kit.type(fourCC("barc"), refused);
            // The answer to the second dialog is arranged before OK is clicked, since that click
            // is what brings the dialog up again.
            vorn::test::whilePosed(fourCC("stnm"), [](TWindow& again) {
                CWindowKit kit(again);
                // Cleared first, so the result is the same whether or not the field still holds
                // the refused name.
                kit.click(fourCC("clea"));
                kit.type(fourCC("barc"), "ANN LEE");
                kit.click(fourCC("ok  "));
            });
            kit.click(fourCC("ok  "));
        });
        // Only the accepted name comes back to the caller; the refused one leaves no trace in the
        // result.
        EXPECT_EQ(askStudentNameOnScreen(), std::optional<std::string>("ANN LEE"));
    }

    vorn::test::whilePosed(fourCC("stnm"), [](TWindow& window) {
        CWindowKit kit(window);
        kit.type(fourCC("barc"), "ZED");
        // Escape acts as Cancel, so the typed name is dropped and the question gives an empty
        // optional.
        kit.key(Qt::Key_Escape);
    });
    EXPECT_FALSE(askStudentNameOnScreen());
}

} // namespace

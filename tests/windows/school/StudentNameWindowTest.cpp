// The student dialog: OK only with a name, the characters counted as typed, a name the file
// names could not take told and asked again, Cancel giving none. And the windows of a student's
// start besides it: trying again or going back after a cancelled dialog (1298), and the first
// customer number (1811), which takes only a whole number the camera's counter can hold.

#include "windows/school/StudentNameWindow.h"
#include "windows/school/StudentStartWindows.h"
#include "windows/framework/Controls.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/BarcodeAppSettings.h"
#include "windows/school/SchoolViewClasses.h"
#include "support/QuietMessages.h"
#include "support/RecordingAlerts.h"
#include "support/WindowTestKit.h"

#include <gtest/gtest.h>

namespace {

using vorn::test::CWindowKit;

// Googletest builds a new fixture for each test, so the quieted messages and the recorded alerts
// start afresh every time, and a count of alerts belongs to one test alone. The view classes are
// registered before any window is built, since the tests create their windows from view resources.
class StudentNameWindowTest : public testing::Test {
protected:
    void SetUp() override {
        vorn::test::ensureWidgetApplication();
        registerFrameworkViewClasses();
        registerSchoolViewClasses();
    }
    CQuietMessages fQuiet;
    CRecordingAlerts fAlerts;
};

// This one builds the window straight from its view ID, without a modal pose, so the controls can
// be checked step by step without an answer being waited for.
TEST_F(StudentNameWindowTest, OKWaitsForANameAndTheCharactersAreCounted) {
    CWindowKit kit(kStudentNameViewID);
    EXPECT_FALSE(kit.isEnabled(fourCC("ok  ")));
    EXPECT_EQ(kit.textOf(fourCC("msg1")), "(Note: 22 chars max!)");
    kit.type(fourCC("barc"), "SMITH");
    EXPECT_TRUE(kit.isEnabled(fourCC("ok  ")));
    EXPECT_EQ(kit.textOf(fourCC("warn")), "Total Chars: 5");
    kit.screenshot("school-student-name");
    // Emptying the field has to disable OK again: the button follows the text in both directions,
    // not just on the first character.
    kit.click(fourCC("clea"));
    EXPECT_EQ(kit.textOf(fourCC("barc")), "");
    EXPECT_FALSE(kit.isEnabled(fourCC("ok  ")));
}

TEST_F(StudentNameWindowTest, AProposedNameIsInTheFieldAndCanBeTakenAsItStands) {
    // The act is set up before the asking call below, because that call returns only when the
    // dialog has been answered. The act runs while the window is up.
    vorn::test::whilePosed(fourCC("stnm"), [](TWindow& window) {
        CWindowKit kit(window);
        EXPECT_EQ(kit.textOf(fourCC("barc")), "05060720261204");
        // The proposed name is 14 characters long and is counted at once, with nothing typed.
        EXPECT_EQ(kit.textOf(fourCC("warn")), "Total Chars: 14");
        EXPECT_TRUE(kit.isEnabled(fourCC("ok  ")));
        kit.click(fourCC("ok  "));
    });
    EXPECT_EQ(askStudentNameOnScreen("05060720261204"), std::optional<std::string>("05060720261204"));
}

TEST_F(StudentNameWindowTest, ANameThatCannotBeAFileNameIsAskedAgain) {
    // An underscore, a path separator, the parent directory and a leading dot: each is refused for
    // a different reason, so each gets its own round.
    for (const char* refused : {"A_B", "a/b", "..", ".x"}) {
        SCOPED_TRACE(refused);
        vorn::test::whilePosed(fourCC("stnm"), [refused](TWindow& window) {
            CWindowKit kit(window);
            kit.type(fourCC("barc"), refused);
            // The refusal brings up 'stnm' a second time within the same asking call, so a second
            // act is nested here to answer it.
            vorn::test::whilePosed(fourCC("stnm"), [](TWindow& again) {
                CWindowKit kit(again);
                // Clearing first makes the result exactly "ANN LEE", whether or not the refused
                // name is still in the field.
                kit.click(fourCC("clea"));
                kit.type(fourCC("barc"), "ANN LEE");
                kit.click(fourCC("ok  "));
            });
            kit.click(fourCC("ok  "));
        });
        EXPECT_EQ(askStudentNameOnScreen(), std::optional<std::string>("ANN LEE"));
    }

    // Escape is pressed with a valid name already typed, so the empty result comes from the cancel
    // and not from an empty field.
    vorn::test::whilePosed(fourCC("stnm"), [](TWindow& window) {
        CWindowKit kit(window);
        kit.type(fourCC("barc"), "ZED");
        kit.key(Qt::Key_Escape);
    });
    EXPECT_FALSE(askStudentNameOnScreen());
}

// 'prom' shows whether the first customer number is asked and sets it only with a name taken:
// a cancel or a refused name leaves it as it was.
TEST_F(StudentNameWindowTest, TheStartingNumberBoxIsTakenOnlyWithTheName) {
    // The preference outlives the test, so it is saved here and put back at the end. The checks in
    // between are EXPECTs, which carry on after a failure and so still reach the line that
    // restores it.
    const bool saved = getMyBarcodeAppPrefs()->promptForStartingNumber;
    getMyBarcodeAppPrefs()->promptForStartingNumber = false;
    vorn::test::whilePosed(fourCC("stnm"), [](TWindow& window) {
        CWindowKit kit(window);
        EXPECT_FALSE(kit.viewAs<TCheckBox>(fourCC("prom")).IsOn());
        kit.click(fourCC("prom"));
        kit.key(Qt::Key_Escape);
    });
    EXPECT_FALSE(askStudentNameOnScreen());
    EXPECT_FALSE(getMyBarcodeAppPrefs()->promptForStartingNumber) << "cancelled";

    vorn::test::whilePosed(fourCC("stnm"), [](TWindow& window) {
        CWindowKit kit(window);
        kit.click(fourCC("prom"));
        kit.type(fourCC("barc"), "A_B");
        kit.click(fourCC("ok  "));
        // Set up after the click on OK but still inside the first act, which is early enough: the
        // second dialog comes up only later. The preference is read while that dialog is open,
        // between the refusal and the accepted name.
        vorn::test::whilePosed(fourCC("stnm"), [](TWindow& again) {
            CWindowKit kit(again);
            EXPECT_FALSE(getMyBarcodeAppPrefs()->promptForStartingNumber) << "not with a refused name";
            EXPECT_TRUE(kit.viewAs<TCheckBox>(fourCC("prom")).IsOn()) << "the box as the operator left it";
            kit.click(fourCC("clea"));
            kit.type(fourCC("barc"), "AB");
            kit.screenshot("school-student-name-prompt");
            kit.click(fourCC("ok  "));
        });
    });
    EXPECT_EQ(askStudentNameOnScreen(), std::optional<std::string>("AB"));
    EXPECT_TRUE(getMyBarcodeAppPrefs()->promptForStartingNumber);

    // The opposite direction: the box opens ticked from the stored value, one click unticks it,
    // and taking "CD" stores false.
    vorn::test::whilePosed(fourCC("stnm"), [](TWindow& window) {
        CWindowKit kit(window);
        EXPECT_TRUE(kit.viewAs<TCheckBox>(fourCC("prom")).IsOn()) << "kept from the last use";
        kit.click(fourCC("prom"));
        kit.type(fourCC("barc"), "CD");
        kit.click(fourCC("ok  "));
    });
    EXPECT_EQ(askStudentNameOnScreen(), std::optional<std::string>("CD"));
    EXPECT_FALSE(getMyBarcodeAppPrefs()->promptForStartingNumber);
    getMyBarcodeAppPrefs()->promptForStartingNumber = saved;
}

TEST_F(StudentNameWindowTest, NoStudentTriesAgainOnlyWhenAsked) {
    struct Case {
        const char* name;
        std::function<void(CWindowKit&)> act;
        bool retry;
    };
    const Case cases[] = {
        {"Try Again", [](CWindowKit& k) { k.click(fourCC("rtry")); }, true},
        {"Return is Try Again", [](CWindowKit& k) { k.key(Qt::Key_Return); }, true},
        {"Main Window", [](CWindowKit& k) { k.click(fourCC("rtrn")); }, false},
        {"Escape", [](CWindowKit& k) { k.key(Qt::Key_Escape); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The address tells whether this is the first case, so only one screenshot is taken. It
        // works because c is a reference into the array; a copy would never match.
        const bool first = &c == &cases[0];
        // Capturing c by reference is sound because the act runs during the asking call below,
        // within the same turn of the loop.
        vorn::test::whilePosed(fourCC("nost"), [&c, first](TWindow& window) {
            CWindowKit kit(window);
            if (first)
                kit.screenshot("school-no-student");
            c.act(kit);
        });
        EXPECT_EQ(askRetryForStudentOnScreen(), c.retry);
    }
}

TEST_F(StudentNameWindowTest, TheFirstCustomerNumberIsAWholeNumberTheCounterHolds) {
    vorn::test::whilePosed(fourCC("stnw"), [](TWindow& window) {
        CWindowKit kit(window);
        EXPECT_EQ(kit.textOf(fourCC("stno")), "12") << "the camera's number to begin with";
        kit.screenshot("school-first-customer-number");
        kit.click(fourCC("ok  "));
    });
    EXPECT_EQ(askFirstCustomerNumberOnScreen(12), std::optional<long>(12));

    // Zero, 32768 (one more than a signed 16-bit number holds), text that is no number, and
    // nothing at all.
    for (const char* refused : {"0", "32768", "abc", ""}) {
        SCOPED_TRACE(refused);
        vorn::test::whilePosed(fourCC("stnw"), [refused](TWindow& window) {
            CWindowKit kit(window);
            auto& field = kit.viewAs<TEditText>(fourCC("stno"));
            // The text is set directly, replacing the proposed 1. The empty case could not be
            // produced by typing.
            field.SetText(refused);
            kit.click(fourCC("ok  "));
            // Unlike the name dialog, which is posed anew, this window stays up after a refusal,
            // so the same act goes on to correct the field.
            EXPECT_TRUE(isPosingModally(window)) << "refused, the window stays";
            // 250 differs from the proposed 1, so the result shows that the corrected field was
            // read.
            field.SetText("250");
            kit.click(fourCC("ok  "));
        });
        EXPECT_EQ(askFirstCustomerNumberOnScreen(1), std::optional<long>(250));
    }
    // The recorder gathers over the whole loop: four refusals give four messages, and the accepted
    // 12 and 250 add none.
    EXPECT_EQ(fAlerts.fMessages.size(), 4u) << "each refusal told";

    vorn::test::whilePosed(fourCC("stnw"), [](TWindow& window) {
        CWindowKit kit(window);
        kit.viewAs<TEditText>(fourCC("stno")).SetText("99");
        kit.key(Qt::Key_Escape);
    });
    // Neither the typed 99 nor the proposed 5 may come back after a cancel.
    EXPECT_EQ(askFirstCustomerNumberOnScreen(5), std::nullopt);
}

} // namespace

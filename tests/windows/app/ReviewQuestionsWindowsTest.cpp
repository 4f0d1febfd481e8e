// The review entries' questions in their windows: what the operator or the kiosk customer types
// or presses comes back as the answer, and Done or Cancel as none.

#include "windows/app/CustomerCanvasWindow.h"
#include "windows/app/BaseWindows.h"
#include "windows/app/ReviewQuestionsOnScreen.h"
#include "windows/app/StationWindowsOnScreen.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "support/WindowTestKit.h"
#include "utilities/operator/HeadlessAlerts.h"

#include <QWidget>

#include <functional>
#include <gtest/gtest.h>

namespace {

using vorn::test::CWindowKit;
using vorn::test::whilePosed;

// Sets the text of the field whose four-character identifier is given. ASSERT_NE returns only from
// this helper, so when the field is missing the test is marked failed but the calling lambda
// carries on with its next step.
void type(TWindow& window, const char* field, const std::string& text) {
    auto* edit = findSubViewAs<TEditText>(window, fourCCFromString(field));
    ASSERT_NE(edit, nullptr) << field;
    edit->SetText(text);
}

// Identifiers are exactly four characters, so short ones are padded with spaces: "ok  " carries
// two and "yes " one. Without the padding the button would not be found.
void press(TWindow& window, const char* button) {
    auto* found = findSubViewAs<TButton>(window, fourCCFromString(button));
    ASSERT_NE(found, nullptr) << button;
    found->Press();
}

class ReviewQuestionsWindows : public testing::Test {
protected:
    // Runs before each test, because Qt needs its application object before any widget is made.
    // The fixture's members are constructed earlier than this, so the constructor of fQuestions
    // can't count on what is set up here.
    void SetUp() override {
        vorn::test::ensureWidgetApplication();
        registerStationViewClasses();
    }
    TReviewQuestionsOnScreen fQuestions;
};

TEST_F(ReviewQuestionsWindows, TheTypedAnswersComeBackAndDoneOrCancelGiveNone) {
    // The answer has to be set up before the question is asked: the lambda acts on the window
    // while it is posed, and AskBaseName returns only once that is over. Each pair below keeps
    // this order.
    whilePosed(fourCC("basn"), [](TWindow& w) {
        type(w, "name", "SMITH");
        press(w, "ok  ");
    });
    EXPECT_EQ(fQuestions.AskBaseName(), std::optional<std::string>("SMITH"));
    whilePosed(fourCC("basn"), [](TWindow& w) { press(w, "canc"); });
    EXPECT_EQ(fQuestions.AskBaseName(), std::nullopt);

    whilePosed(fourCC("kfld"), [](TWindow& w) {
        // The field is read before anything is typed, to see that the argument "CLASS 4B" fills
        // it. The answer must then be the replacement, "CLASS 4C".
        auto* field = findSubViewAs<TEditText>(w, fourCC("fldr"));
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->GetText(), "CLASS 4B") << "the last name entered is offered again";
        type(w, "fldr", "CLASS 4C");
        press(w, "ok  ");
    });
    EXPECT_EQ(fQuestions.AskKioskFolderName("CLASS 4B"), std::optional<std::string>("CLASS 4C"));
    // The kiosk's folder and number windows are left by "done", where the base name window has
    // "canc". Both ways out give an empty optional, not an empty string or 0.
    whilePosed(fourCC("kfld"), [](TWindow& w) { press(w, "done"); });
    EXPECT_EQ(fQuestions.AskKioskFolderName(""), std::nullopt);

    whilePosed(fourCC("kimg"), [](TWindow& w) {
        type(w, "imag", "42");
        press(w, "ok  ");
    });
    EXPECT_EQ(fQuestions.AskKioskImageNumber(), std::optional<SInt32>(42));
    whilePosed(fourCC("kimg"), [](TWindow& w) { press(w, "done"); });
    EXPECT_EQ(fQuestions.AskKioskImageNumber(), std::nullopt);

    for (const char* answer : {"yes ", "no  "}) {
        whilePosed(fourCC("kcnf"), [answer](TWindow& w) { press(w, answer); });
        // The comparison goes through std::string because == on two const char pointers would
        // compare addresses. "yes " must give true and "no  " false.
        EXPECT_EQ(fQuestions.ConfirmKioskImage(FSSpec()), std::string(answer) == "yes ") << answer;
    }
}

// The kiosk's questions are the customer's screens: each covers its display, the number's Clear
// empties the number to be typed again, the folder's Clear the name.
TEST_F(ReviewQuestionsWindows, TheKioskQuestionsAreBaseWindowsWithTheirClearButtons) {
    whilePosed(fourCC("kimg"), [](TWindow& w) {
        EXPECT_NE(dynamic_cast<TBaseWindow*>(&w), nullptr);
        type(w, "imag", "42");
        press(w, "but1");
        // A cleared number reads "0", while the cleared folder name further down is an empty
        // string. Typing "43" afterwards replaces the 0, so the answer is 43.
        EXPECT_EQ(findSubViewAs<TEditText>(w, fourCC("imag"))->GetText(), "0");
        type(w, "imag", "43");
        press(w, "ok  ");
    });
    EXPECT_EQ(fQuestions.AskKioskImageNumber(), std::optional<SInt32>(43));
    whilePosed(fourCC("kfld"), [](TWindow& w) {
        EXPECT_NE(dynamic_cast<TIdleWindow*>(&w), nullptr);
        press(w, "but4");
        EXPECT_EQ(findSubViewAs<TEditText>(w, fourCC("fldr"))->GetText(), "");
        type(w, "fldr", "CLASS 4D");
        press(w, "ok  ");
    });
    EXPECT_EQ(fQuestions.AskKioskFolderName("CLASS 4B"), std::optional<std::string>("CLASS 4D"));
}

TEST_F(ReviewQuestionsWindows, ANumberThatIsNoNumberKeepsTheWindowOpen) {
    // The alerts object is shared by the whole process, so it is reset before and after to keep
    // this test's refusal out of other tests.
    THeadlessAlerts::shared().reset();
    whilePosed(fourCC("kimg"), [](TWindow& w) {
        type(w, "imag", "4x");
        press(w, "ok  ");
        // The refused OK leaves the same window posed, so this one lambda can go on to type "7".
        // The answer 7 also shows that "4x" was not read as 4.
        EXPECT_TRUE(isPosingModally(w)) << "refused: the customer types again";
        type(w, "imag", "7");
        press(w, "ok  ");
    });
    EXPECT_EQ(fQuestions.AskKioskImageNumber(), std::optional<SInt32>(7));
    THeadlessAlerts::shared().reset();
}

TEST_F(ReviewQuestionsWindows, EachWindowIsShown) {
    // These windows are built straight from their view identifiers, without asking a question, so
    // no answer needs setting up.
    for (short id : {kBaseNameViewID, kKioskImageNumberViewID, kKioskFolderNameViewID, kKioskConfirmViewID}) {
        CWindowKit kit(id);
        kit.screenshot("review-question-" + std::to_string(id));
    }
}

// The canvas for every customer: all customers by default; the customers changed after a date
// and time typed, which is asked again until it can be read.
TEST_F(ReviewQuestionsWindows, TheCanvasForEveryCustomerAsksWhoAndSince) {
    whilePosed(fourCC("cucv"), [](TWindow& w) {
        CWindowKit(w).screenshot("customer-canvas");
        EXPECT_EQ(findSubViewAs<TCluster>(w, fourCC("whos"))->GetChosen(), fourCC("rad1"));
        // The box is ticked here so that customerMode must come back true, while the untouched
        // cluster, still at "rad1", gives allCustomers.
        findSubViewAs<TCheckBox>(w, fourCC("grou"))->SetOn(true);
        press(w, "ok  ");
    });
    std::optional<tCustomerCanvasChoice> choice = askCustomerCanvasOnScreen();
    ASSERT_TRUE(choice);
    EXPECT_TRUE(choice->customerMode);
    EXPECT_TRUE(choice->allCustomers);

    THeadlessAlerts::shared().clearShown();
    whilePosed(fourCC("cucv"), [](TWindow& w) {
        findSubViewAs<TCluster>(w, fourCC("whos"))->SetChosen(fourCC("rad2"));
        type(w, "date", "yesterday");
        press(w, "ok  ");
        // Set from inside the first answer, after its OK was refused for "yesterday", so that it
        // is ready when the window is posed a second time. Without it nothing would answer that
        // second pose.
        whilePosed(fourCC("cucv"), [](TWindow& again) {
            type(again, "date", "2026-03-01");
            type(again, "time", "14:30");
            press(again, "ok  ");
        });
    });
    choice = askCustomerCanvasOnScreen();
    ASSERT_TRUE(choice);
    EXPECT_FALSE(choice->allCustomers);
    // The expected value comes from typedDateTime itself, so this checks that the date and time
    // fields are joined into one moment. The two lines after it check the reading: month 13 and a
    // trailing "x" each give no value.
    EXPECT_EQ(choice->changedAfter, *typedDateTime("2026-03-01", "14:30"));
    EXPECT_FALSE(typedDateTime("2026-13-01", "14:30"));
    EXPECT_FALSE(typedDateTime("2026-03-01", "14:30x"));

    whilePosed(fourCC("cucv"), [](TWindow& w) { press(w, "canc"); });
    EXPECT_FALSE(askCustomerCanvasOnScreen());
}

} // namespace

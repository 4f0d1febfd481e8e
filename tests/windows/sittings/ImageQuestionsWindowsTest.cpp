// The image questions in their windows: what the operator types or chooses comes back, Cancel
// gives nothing, and what cannot be a whole answer is refused in the window.

#include "windows/sittings/ApplyToManyWindows.h"
#include "windows/sittings/ImageQuestionsOnScreen.h"

#include "windows/framework/Controls.h"
#include "windows/framework/ValidatedFields.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "support/WindowTestKit.h"
#include "utilities/operator/HeadlessAlerts.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

using vorn::test::whilePosed;

// Answers the image questions from inside their own windows and checks what the caller gets back.
// A question returns only when its window has been answered, so a test first gives whilePosed the
// window's four-character code and a script, then calls the question, during which the script
// runs. The scripts find fields, clusters and buttons by their codes, fill them and press a
// button. Where one question leads to several windows, the script for the next is registered from
// inside the current one.
void type(TWindow& window, const char* field, const std::string& text) {
    auto* edit = findSubViewAs<TEditText>(window, fourCCFromString(field));
    ASSERT_NE(edit, nullptr) << field;
    edit->SetText(text);
}

// Presses the button object directly, without a mouse event. A failed ASSERT leaves only this
// helper, so the script that called it carries on with its next line.
void press(TWindow& window, OSType button) {
    auto* found = findSubViewAs<TButton>(window, button);
    ASSERT_NE(found, nullptr);
    found->Press();
}

// Pending events are handled first, so that the window has been laid out and painted when it is
// grabbed. The picture is saved under the given name in the screenshot folder, and a failed save
// fails the test.
void shoot(TWindow& window, const char* name) {
    vorn::test::processEvents();
    QWidget* widget = widgetOf(window);
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->grab().save(
        QString::fromStdString((vorn::test::screenshotFolder() / (std::string(name) + ".png")).string())));
}

class ImageQuestionsWindows : public testing::Test {
protected:
    void SetUp() override {
        vorn::test::ensureWidgetApplication();
        registerFrameworkViewClasses();
    }
    // The alerts are one shared object, so answers left in the queue would otherwise reach the
    // next test.
    void TearDown() override { THeadlessAlerts::shared().clearAnswers(); }
    TImageObjectQuestionsOnScreen fQuestions;
};

// The first call accepts 7 and writes it to number. In the second, OK on 100 must leave the window
// posed, so the script needs Cancel to end the call, which then returns false.
TEST_F(ImageQuestionsWindows, TheGroupNumberIsAWholeNumberFromOneTo99) {
    whilePosed(fourCC("grph"), [](TWindow& w) {
        shoot(w, "group-photo-number");
        type(w, "stat", "7");
        press(w, kOKIdentifier);
    });
    long number = 0;
    EXPECT_TRUE(fQuestions.AskGroupNumber(&number));
    EXPECT_EQ(number, 7);

    // 100 is refused where it is typed; the window stays until cancelled.
    whilePosed(fourCC("grph"), [](TWindow& w) {
        type(w, "stat", "100");
        press(w, kOKIdentifier);
        EXPECT_TRUE(isPosingModally(w)) << "refused";
        press(w, kCancelIdentifier);
    });
    // Back to 0, so that the check after the cancel shows whether anything was written; the 7 from
    // before would spoil it.
    number = 0;
    EXPECT_FALSE(fQuestions.AskGroupNumber(&number));
    EXPECT_EQ(number, 0);
}

// Two calls in a row are needed, because the second checks what the first left behind: the first
// script moves the window and confirms, and the second expects to find it at that position before
// cancelling.
TEST_F(ImageQuestionsWindows, TheRenameShowsTheNameNowAndOpensWhereItWasLeft) {
    whilePosed(fourCC("rnam"), [](TWindow& w) {
        shoot(w, "rename-image-file");
        auto* now = findSubViewAs<TStaticText>(w, fourCC("curn"));
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now->GetText(), "IMG_0001.jpg");
        auto* field = findSubViewAs<TEditText>(w, fourCC("name"));
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->GetText(), "IMG_0001.jpg") << "the new name starts as the old one";
        // The move comes before OK, while the window is still open and its position can be
        // remembered.
        widgetOf(w)->move(140, 90);
        type(w, "name", "Smith Anna.jpg");
        press(w, kOKIdentifier);
    });
    Str255 renamed;
    EXPECT_TRUE(fQuestions.AskNewFileName(Str255("IMG_0001.jpg"), &renamed));
    EXPECT_EQ(std::string(renamed.text()), "Smith Anna.jpg");

    whilePosed(fourCC("rnam"), [](TWindow& w) {
        EXPECT_EQ(widgetOf(w)->pos(), QPoint(140, 90)) << "where the last rename left it";
        press(w, kCancelIdentifier);
    });
    EXPECT_FALSE(fQuestions.AskNewFileName(Str255("IMG_0001.jpg"), &renamed));
}

// A name that does not fit is asked again, never cut short into a name nobody typed.
TEST_F(ImageQuestionsWindows, ANameTooLongOrEmptyIsAskedAgain) {
    // 300 letters are more than the 255 bytes that a Str255 can hold.
    const std::string tooLong(300, 'a');
    // A single call to AskNewFileName runs through all three windows: the first confirms 300
    // letters, the second an empty name and the third a name that fits. The name is captured by
    // reference, which works because the scripts run before this test function ends.
    whilePosed(fourCC("rnam"), [&tooLong](TWindow& w) {
        type(w, "name", tooLong);
        press(w, kOKIdentifier);
        // Registered after OK was pressed in the current window, this script is meant for the next
        // rename window, which has the same code.
        whilePosed(fourCC("rnam"), [](TWindow& again) {
            type(again, "name", "");
            press(again, kOKIdentifier);
            whilePosed(fourCC("rnam"), [](TWindow& last) {
                type(last, "name", "short.jpg");
                press(last, kOKIdentifier);
            });
        });
    });
    Str255 renamed;
    EXPECT_TRUE(fQuestions.AskNewFileName(Str255("IMG_0001.jpg"), &renamed));
    EXPECT_EQ(std::string(renamed.text()), "short.jpg");
}

// The selection goes in as a proposal and comes out as the choice, while the rotation goes in as 0
// and the window still opens on 90CW, so that preset is the window's own. Both clusters are
// changed, to show that each choice is carried back.
TEST_F(ImageQuestionsWindows, TheCustomRotationOffersTheSelectionGivenAndAnswersTheChoice) {
    TImageHandlerQuestionsOnScreen questions;
    whilePosed(fourCC("crot"), [](TWindow& w) {
        shoot(w, "custom-rotation");
        auto* which = findSubViewAs<TCluster>(w, fourCC("sele"));
        auto* turn = findSubViewAs<TCluster>(w, fourCC("rota"));
        ASSERT_TRUE(which && turn);
        EXPECT_EQ(which->GetChosen(), fourCC("mari")) << "the handler's proposal";
        EXPECT_EQ(turn->GetChosen(), fourCC("90CW"));
        which->SetChosen(fourCC("alli"));
        // The trailing blank belongs to the code, which needs four characters.
        turn->SetChosen(fourCC("180 "));
        press(w, kOKIdentifier);
    });
    OSType selection = fourCC("mari"), rotation = 0;
    EXPECT_EQ(questions.AskCustomRotation(&selection, &rotation), kAnswerOK);
    EXPECT_EQ(selection, fourCC("alli"));
    EXPECT_EQ(rotation, fourCC("180 "));

    whilePosed(fourCC("crot"), [](TWindow& w) { press(w, kCancelIdentifier); });
    // The rotation is cleared again, because the 180 answered before would hide whether the cancel
    // wrote something.
    selection = fourCC("curi"), rotation = 0;
    EXPECT_EQ(questions.AskCustomRotation(&selection, &rotation), kAnswerCancel);
    EXPECT_EQ(rotation, 0) << "a cancel changes nothing";
}

// The two fields to sort by are chosen among the predefined texts' labels, preset as the handler
// proposes them.
TEST_F(ImageQuestionsWindows, TheSortFieldsOfferTheTwentyLabelsAndAnswerTheChoice) {
    TImageHandlerQuestionsOnScreen questions;
    whilePosed(fourCC("sort"), [](TWindow& w) {
        shoot(w, "sort-fields");
        auto* first = findSubViewAs<TPopup>(w, fourCC("fld1"));
        auto* second = findSubViewAs<TPopup>(w, fourCC("fld2"));
        ASSERT_TRUE(first && second);
        EXPECT_EQ(first->CountItems(), 20);
        EXPECT_EQ(first->GetChosenItem(), 3);
        EXPECT_EQ(second->GetChosenItem(), 2);
        // Only the first popup is changed: the first field must come back as 7 instead of 3, and
        // the second must keep the 2 it was given.
        first->Choose(7);
        press(w, kOKIdentifier);
    });
    short first = 3, second = 2;
    EXPECT_TRUE(questions.AskSortFields(&first, &second));
    EXPECT_EQ(first, 7);
    EXPECT_EQ(second, 2);

    whilePosed(fourCC("sort"), [](TWindow& w) { press(w, kCancelIdentifier); });
    EXPECT_FALSE(questions.AskSortFields(&first, &second));
}

// The end of a sitting and its confirmations answer only what was pressed: a window closed or
// left with Escape keeps the images, and only Delete confirms a deletion.
TEST_F(ImageQuestionsWindows, TheEndOfASittingDeletesOnlyWhenDeleteWasPressed) {
    // No button is pressed for this value; the script closes the window's widget instead.
    constexpr OSType kCloseBox = 0;
    struct tCase {
        const char* name;
        short view;
        OSType pressed;
        OSType answer;
    };
    // Closing gives kAnswerMain in all three windows, the same answer as pressing main in the two
    // where that button is tried. A new way to leave a window needs a row here.
    const tCase cases[] = {
        {"end: Keep", kEndOfSittingViewID, fourCC("main"), kAnswerMain},
        {"end: Stay", kEndOfSittingViewID, fourCC("stop"), kAnswerStop},
        {"end: Delete", kEndOfSittingViewID, fourCC("dele"), kAnswerDelete},
        {"end: closed", kEndOfSittingViewID, kCloseBox, kAnswerMain},
        {"first confirmation: Delete", kConfirmDeleteAllViewID, kOKIdentifier, kAnswerOK},
        {"first confirmation: Keep", kConfirmDeleteAllViewID, fourCC("main"), kAnswerMain},
        {"first confirmation: closed", kConfirmDeleteAllViewID, kCloseBox, kAnswerMain},
        {"last confirmation: Delete", kConfirmDeleteAllAgainViewID, kOKIdentifier, kAnswerOK},
        {"last confirmation: closed", kConfirmDeleteAllAgainViewID, kCloseBox, kAnswerMain},
    };
    // The path has 12 + 300 + 13 = 325 characters. It is cut to 255 for the Str255, and the window
    // must then show fewer than 255, which proves that it shortens the text itself.
    const std::string longPath = "/media/card/" + std::string(300, 'x') + "/IMG_0001.jpg";
    TImageHandlerQuestionsOnScreen questions;
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The table holds view numbers, but whilePosed recognises a window by its code, so one is
        // mapped to the other.
        const OSType window = c.view == kEndOfSittingViewID ? fourCC("delw")
                              : c.view == kConfirmDeleteAllViewID ? fourCC("cdl1")
                                                                  : fourCC("cdl2");
        std::string shown;
        // The script writes to shown through a reference while the question below is running, so
        // the text can be compared only after that call has returned.
        whilePosed(window, [&](TWindow& w) {
            const OSType field = c.view == kEndOfSittingViewID ? fourCC("fldr") : fourCC("totf");
            shown = findSubViewAs<TStaticText>(w, field)->GetText();
            // Both confirmations and the repeated cases share two picture names, so a later case
            // overwrites the picture of an earlier one.
            shoot(w, c.view == kEndOfSittingViewID ? "end-of-sitting" : "end-of-sitting-confirm");
            if (c.pressed == kCloseBox)
                widgetOf(w)->close();
            else
                press(w, c.pressed);
        });
        if (c.view == kEndOfSittingViewID) {
            EXPECT_EQ(questions.AskEndOfSitting(Str255::fromUtf8(longPath.substr(0, 255))), c.answer);
            EXPECT_TRUE(shown.starts_with("/media/card/xxx")) << shown;
            EXPECT_LT(shown.size(), 255u) << "cut to the window's width";
        } else {
            // The count 12 passed here is what the totf field must show.
            EXPECT_EQ(questions.ConfirmDeleteAll(c.view, Str255("Card"), Str255("::Sitting"), 12), c.answer);
            EXPECT_EQ(shown, "12");
        }
    }
}

// The settings given to many: the scope opens on the marked images when there are any, the
// orientation choice is titled for a portrait source, and the choices come back as chosen.
TEST_F(ImageQuestionsWindows, ApplyingToManyAsksTheScopeAndTheGroups) {
    // Three questions are asked in turn. The first is given true and opens on the mari choice, the
    // second is given false and opens on alli, and the third is cancelled.
    TApplyToManyQuestionsOnScreen questions;
    whilePosed(fourCC("apfr"), [](TWindow& w) {
        shoot(w, "apply-framing-to-many");
        EXPECT_EQ(findSubViewAs<TCluster>(w, fourCC("sele"))->GetChosen(), fourCC("mari"));
        EXPECT_EQ(findSubViewAs<TButton>(w, fourCC("defo"))->GetTitle(), "&Portrait Only");
        // This choice is what must come back as sameOrientationOnly; the scope is left as it
        // opened and comes back as markedOnly.
        findSubViewAs<TCluster>(w, fourCC("rota"))->SetChosen(fourCC("defo"));
        press(w, kOKIdentifier);
    });
    const std::optional<tApplyScope> framing = questions.AskFramingScope(true, true);
    ASSERT_TRUE(framing);
    EXPECT_TRUE(framing->markedOnly);
    EXPECT_TRUE(framing->sameOrientationOnly);

    whilePosed(fourCC("apck"), [](TWindow& w) {
        shoot(w, "apply-chroma-key-to-many");
        EXPECT_EQ(findSubViewAs<TCluster>(w, fourCC("sele"))->GetChosen(), fourCC("alli"));
        // Only one of the boxes is ticked, so keying must be true while framing and colour stay
        // false. A mix-up between the boxes and the flags would show here.
        findSubViewAs<TCheckBox>(w, fourCC("set3"))->SetOn(true);
        press(w, kOKIdentifier);
    });
    const auto groups = questions.AskChromaKeyGroups(false);
    ASSERT_TRUE(groups);
    EXPECT_FALSE(groups->first);
    EXPECT_FALSE(groups->second.framing);
    EXPECT_FALSE(groups->second.colour);
    EXPECT_TRUE(groups->second.keying);

    whilePosed(fourCC("apco"), [](TWindow& w) {
        shoot(w, "apply-colour-to-many");
        press(w, kCancelIdentifier);
    });
    // A cancelled question gives an empty optional, which is different from an answer of false.
    EXPECT_FALSE(questions.AskMarkedOnly(false)) << "cancelled";
}

} // namespace

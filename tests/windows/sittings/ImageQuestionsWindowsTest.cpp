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

void type(TWindow& window, const char* field, const std::string& text) {
    auto* edit = findSubViewAs<TEditText>(window, fourCCFromString(field));
    ASSERT_NE(edit, nullptr) << field;
    edit->SetText(text);
}

void press(TWindow& window, OSType button) {
    auto* found = findSubViewAs<TButton>(window, button);
    ASSERT_NE(found, nullptr);
    found->Press();
}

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
    void TearDown() override { THeadlessAlerts::shared().clearAnswers(); }
    TImageObjectQuestionsOnScreen fQuestions;
};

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
    number = 0;
    EXPECT_FALSE(fQuestions.AskGroupNumber(&number));
    EXPECT_EQ(number, 0);
}

TEST_F(ImageQuestionsWindows, TheRenameShowsTheNameNowAndOpensWhereItWasLeft) {
    whilePosed(fourCC("rnam"), [](TWindow& w) {
        shoot(w, "rename-image-file");
        auto* now = findSubViewAs<TStaticText>(w, fourCC("curn"));
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now->GetText(), "IMG_0001.jpg");
        auto* field = findSubViewAs<TEditText>(w, fourCC("name"));
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->GetText(), "IMG_0001.jpg") << "the new name starts as the old one";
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
    const std::string tooLong(300, 'a');
    whilePosed(fourCC("rnam"), [&tooLong](TWindow& w) {
        type(w, "name", tooLong);
        press(w, kOKIdentifier);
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

TEST_F(ImageQuestionsWindows, TheCustomRotationOffersTheSelectionGivenAndAnswersTheChoice) {
    // The other questions stay with the stand-in installed before.
    TImageHandlerQuestionsOnScreen questions(imageHandlerQuestions());
    whilePosed(fourCC("crot"), [](TWindow& w) {
        shoot(w, "custom-rotation");
        auto* which = findSubViewAs<TCluster>(w, fourCC("sele"));
        auto* turn = findSubViewAs<TCluster>(w, fourCC("rota"));
        ASSERT_TRUE(which && turn);
        EXPECT_EQ(which->GetChosen(), fourCC("mari")) << "the handler's proposal";
        EXPECT_EQ(turn->GetChosen(), fourCC("90CW"));
        which->SetChosen(fourCC("alli"));
        turn->SetChosen(fourCC("180 "));
        press(w, kOKIdentifier);
    });
    OSType selection = fourCC("mari"), rotation = 0;
    EXPECT_EQ(questions.AskCustomRotation(&selection, &rotation), kAnswerOK);
    EXPECT_EQ(selection, fourCC("alli"));
    EXPECT_EQ(rotation, fourCC("180 "));

    whilePosed(fourCC("crot"), [](TWindow& w) { press(w, kCancelIdentifier); });
    selection = fourCC("curi"), rotation = 0;
    EXPECT_EQ(questions.AskCustomRotation(&selection, &rotation), kAnswerCancel);
    EXPECT_EQ(rotation, 0) << "a cancel changes nothing";
}

// The settings given to many: the scope opens on the marked images when there are any, the
// orientation choice is titled for a portrait source, and the choices come back as chosen.
TEST_F(ImageQuestionsWindows, ApplyingToManyAsksTheScopeAndTheGroups) {
    TApplyToManyQuestionsOnScreen questions;
    whilePosed(fourCC("apfr"), [](TWindow& w) {
        shoot(w, "apply-framing-to-many");
        EXPECT_EQ(findSubViewAs<TCluster>(w, fourCC("sele"))->GetChosen(), fourCC("mari"));
        EXPECT_EQ(findSubViewAs<TButton>(w, fourCC("defo"))->GetTitle(), "&Portrait Only");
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
    EXPECT_FALSE(questions.AskMarkedOnly(false)) << "cancelled";
}

} // namespace

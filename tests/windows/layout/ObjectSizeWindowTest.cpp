/*
 * Checks the dialog that shows and edits an object's place and size. Two tests fill the window
 * directly and look at unit conversion and kept proportions; the other two run the whole menu
 * command on a selected object, with the dialog answered by a timer that is queued before the
 * command starts. Bounds are written as top, left, bottom, right in points, 72 to the inch, while
 * the fields show left, top, width and height in the chosen unit.
 */
#include "windows/layout/ObjectSizeWindow.h"
#include "windows/layout/LayoutCommands.h"
#include "windows/layout/LayoutViewFixture.h"
#include "platform/framework/Application.h"
#include "platform/framework/CommandEnabling.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ValidatedFields.h"
#include "windows/framework/ViewResources.h"

#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

using vorn::test::CWindowKit;

class ObjectSizeWindowTest : public LayoutViewTest {
protected:
    // Answers the dialog once it poses: `fill` sets its fields, then OK or Cancel is pressed.
    static void answerNextPose(std::function<void(TObjectSizeWindow&)> fill, OSType button) {
        // A zero timer fires when an event loop next runs, which for these tests is while the
        // dialog poses; it must therefore be queued before the command. The lambda holds copies of
        // fill and button because it outlives this call.
        QTimer::singleShot(0, [fill, button] {
            auto* posed = dynamic_cast<TObjectSizeWindow*>(frontWindow());
            // The assertion leaves just this lambda, not the test that queued it.
            ASSERT_NE(posed, nullptr);
            fill(*posed);
            findSubViewAs<TButton>(*posed, button)->Press();
        });
    }
    static void setField(TWindow& window, const char* id, double value) {
        findSubViewAs<TFloatText>(window, fourCCFromString(id))->SetValue(value);
    }
};

// Bounds 20, 10, 120, 210 mean left 10, top 20, width 200 and height 100. Left in inches is 10 /
// 72 = 0.139, shown as 0.14, and in centimetres 0.353, shown as 0.35.
TEST_F(ObjectSizeWindowTest, ShowsThePlaceAndSizeInEachUnit) {
    CWindowKit kit(kObjectSizeViewID);
    auto& window = dynamic_cast<TObjectSizeWindow&>(kit.window());
    window.SetObject(points(20, 10, 120, 210), false, kUnitsInches);
    struct Case {
        const char* name;
        short unit;
        const char *left, *top, *width, *height;
    } const cases[] = {
        {"inches", kUnitsInches, "0.14", "0.28", "2.78", "1.39"},
        {"centimetres", kUnitsCentimetres, "0.35", "0.71", "7.06", "3.53"},
        {"pixels", kUnitsPixels, "10", "20", "200", "100"},
        {"inches again", kUnitsInches, "0.14", "0.28", "2.78", "1.39"},
    };
    for (const Case& c : cases) {
        kit.choose(fourCC("unit"), c.unit);
        EXPECT_EQ(kit.textOf(fourCC("xloc")), c.left) << c.name;
        EXPECT_EQ(kit.textOf(fourCC("yloc")), c.top) << c.name;
        EXPECT_EQ(kit.textOf(fourCC("hsiz")), c.width) << c.name;
        EXPECT_EQ(kit.textOf(fourCC("vsiz")), c.height) << c.name;
        // Going through a unit and back loses no point.
        EXPECT_EQ(window.GetObjectBounds(), points(20, 10, 120, 210)) << c.name;
    }
    EXPECT_FALSE(kit.isShown(fourCC("prop")));
    kit.screenshot("object-size-window");
}

TEST_F(ObjectSizeWindowTest, KeptProportionsSetTheOtherSideOnLeavingAField) {
    CWindowKit kit(kObjectSizeViewID);
    auto& window = dynamic_cast<TObjectSizeWindow&>(kit.window());
    window.SetObject(points(20, 10, 120, 210), false, kUnitsInches);
    kit.click(fourCC("cspp"));
    EXPECT_TRUE(window.IsProportional());
    EXPECT_TRUE(kit.isShown(fourCC("prop")));
    // Types over the field's text and leaves it, as Tab would.
    const auto typeAndLeave = [&kit](const char* field, const char* text) {
        auto* edit = qobject_cast<QLineEdit*>(&kit.widget(fourCCFromString(field)));
        // Focused first: the field left before takes its turn now, not over the typing.
        edit->setFocus();
        vorn::test::processEvents();
        // Emptied first, or the typed text would join the old value.
        edit->clear();
        kit.type(fourCCFromString(field), text);
        // Emitted by hand, as the focus never really moves to another field here; the window
        // recomputes the other side on this signal.
        Q_EMIT edit->editingFinished();
    };
    // The object is 200 by 100, twice as wide as high, so width 4 gives height 2 and then height 1
    // gives width 2.
    typeAndLeave("hsiz", "4");
    EXPECT_EQ(kit.textOf(fourCC("vsiz")), "2");
    typeAndLeave("vsiz", "1");
    EXPECT_EQ(kit.textOf(fourCC("hsiz")), "2");
    kit.screenshot("object-size-window-proportions");
}

TEST_F(ObjectSizeWindowTest, OKGivesTheObjectItsBoundsAsOneUndoableCommand) {
    fView->SelectObject(fSecond, true);
    // Both menu setups run before the command's state is asked, the application's first and then
    // the view's.
    gApplication->HandleSetupMenus();
    fView->HandleSetupMenus();
    EXPECT_TRUE(IsCommandEnabled(cObjectSize));
    const CLongRect_AC before = fSecond->Bounds();
    answerNextPose(
        [](TObjectSizeWindow& window) {
            EXPECT_EQ(window.GetObjectBounds(), points(468, 72, 684, 288));
            setField(window, "xloc", 2);   // inches
            setField(window, "hsiz", 1.5); // 108 points
        },
        fourCC("ok  "));
    fView->DoMenuCommand(cObjectSize);
    vorn::test::runPostedCommands();
    // Left 2 inches is 144 points, and 144 + 108 puts the right edge at 252. Top and bottom stay
    // at 468 and 684 because proportions are not kept.
    const CLongRect_AC after = points(468, 144, 684, 252);
    EXPECT_EQ(fSecond->Bounds(), after);
    EXPECT_TRUE(fView->IsChanged());

    // Undo and redo have to restore the same page bounds whatever the zoom is by then.
    zoomTo(4);
    ASSERT_TRUE(gApplication->MenuChoice(cUndo));
    EXPECT_EQ(fSecond->Bounds(), before);
    ASSERT_TRUE(gApplication->MenuChoice(cRedo));
    EXPECT_EQ(fSecond->Bounds(), after);
}

TEST_F(ObjectSizeWindowTest, ABoundsOffThePageIsAskedAgainAndCancelChangesNothing) {
    fView->SelectObject(fSecond, true);
    const CLongRect_AC before = fSecond->Bounds();
    int poses = 0;
    answerNextPose(
        [&poses](TObjectSizeWindow& window) {
            ++poses;
            setField(window, "xloc", 8); // 576 points: 216 wide runs past 612
            // Queued from inside the first answer, before its OK is pressed, so that it meets the
            // dialog when it poses the second time. Without it nothing would close that second
            // pose.
            answerNextPose([&poses](TObjectSizeWindow&) { ++poses; }, fourCC("canc"));
        },
        fourCC("ok  "));
    fView->DoMenuCommand(cObjectSize);
    vorn::test::runPostedCommands();
    // One pose for the refused bounds, 576 + 216 = 792 against a page width of 612, and one that
    // is cancelled.
    EXPECT_EQ(poses, 2);
    EXPECT_EQ(fSecond->Bounds(), before);
    EXPECT_FALSE(gApplication->GetLastCommand());

    // Not offered for two objects, nor for a node.
    fView->SelectObject(fPhoto, true);
    fView->HandleSetupMenus();
    EXPECT_FALSE(IsCommandEnabled(cObjectSize));
}

} // namespace

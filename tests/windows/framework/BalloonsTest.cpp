/*
 * Checks balloon help at two levels: the arithmetic that places a text box, and the balloons that
 * appear over real widgets. The fixture builds one window with four framed views, and a test
 * attaches balloon behaviors to them. It then sends a synthetic tooltip event through restOn and
 * reads the answer back from QToolTip. That tooltip is shared by the whole process, so the fixture
 * clears it before and after a test, and restOn clears it before sending its event.
 */
#include "windows/framework/Balloons.h"
#include "HolderWindow.h"
#include "platform/framework/Application.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "support/WindowTestKit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <QWidget>

#include <string>
#include <vector>

using vorn::test::CWindowKit;

namespace {

struct tBoxCase {
    short where;
    QRect expected;
};

TEST(BalloonTextBox, PlacesTheBoxBesideTheViewOrTheMouse) {
    const QRect extent(100, 50, 100, 80); // left 100, top 50, right 200, bottom 130
    const QPoint mouse(150, 90);
    // The text is 12 high and 40 wide, and a box is 5 wider than its text, so 45. Placements 4 to
    // 6 end at the right edge: 200 - 45 = 155. Placements 2 and 5 centre on the view's middle: 90
    // - 12 / 2 = 84. Placement 7 ends at the mouse, 150 - 45 = 105, and 8 starts there. Placements
    // 0 and 10 lie outside 1 to 9 and give an empty rectangle.
    const std::vector<tBoxCase> cases = {
        {1, {100, 40, 45, 14}},
        {2, {100, 84, 45, 12}},
        {3, {100, 126, 45, 14}},
        {4, {155, 40, 45, 14}},
        {5, {155, 84, 45, 12}},
        {6, {155, 126, 45, 14}},
        {7, {105, 78, 45, 12}},
        {8, {150, 78, 45, 12}},
        {9, {127, 130, 45, 14}},
        {0, {}},
        {10, {}},
    };
    for (const tBoxCase& c : cases)
        EXPECT_EQ(balloonTextBox(c.where, 12, 40, extent, mouse, 300), c.expected) << "where " << c.where;
}

// Centring alone would leave the window on both sides. Around x 10 a box 45 wide would start near
// -12 and is pushed to 0; around x 290 it would start near 268 and end past 300, so it is pulled
// back to 300 - 45 = 255.
TEST(BalloonTextBox, CentredBelowStaysInsideTheWindow) {
    EXPECT_EQ(balloonTextBox(9, 12, 40, QRect(0, 0, 20, 20), {}, 300), QRect(0, 20, 45, 14)) << "starts at 0";
    EXPECT_EQ(balloonTextBox(9, 12, 40, QRect(280, 0, 20, 20), {}, 300), QRect(255, 20, 45, 14)) << "ends at the edge";
}

// The widget names are the four-character codes the tests look views up by. The grid view has
// equal minimum and maximum sizes, 100 by 50, so the layout cannot stretch it away from the two
// cells CGrid describes.
constexpr const char* kBalloonWindow = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <widget class="QWidget" name="blns">
  <property name="windowTitle"><string>Balloons</string></property>
  <layout class="QHBoxLayout" name="row">
   <item><widget class="QFrame" name="thmb"><property name="minimumSize"><size><width>80</width><height>60</height></size></property></widget></item>
   <item><widget class="QFrame" name="bcim"><property name="minimumSize"><size><width>80</width><height>60</height></size></property></widget></item>
   <item><widget class="QFrame" name="icon"><property name="minimumSize"><size><width>80</width><height>60</height></size></property></widget></item>
   <item><widget class="QFrame" name="grid">
     <property name="minimumSize"><size><width>100</width><height>50</height></size></property>
     <property name="maximumSize"><size><width>100</width><height>50</height></size></property>
   </widget></item>
  </layout>
 </widget>
</ui>
)";

// Two cells side by side, 50 pixels square; row 2 of column c reads "column c".
class CGrid : public MBalloonGrid {
public:
    // Columns count from 1 and the row is ignored, so column 1 covers x 0 to 49 and column 2
    // covers x 50 to 99 whichever row a behavior names.
    QRect CellRect(QPoint cell) const override { return QRect((cell.x() - 1) * 50, 0, 50, 50); }
    std::string GetCellText(QPoint cell) const override {
        return cell.y() == 2 ? "column " + std::to_string(cell.x()) : "row " + std::to_string(cell.y());
    }
};

class BalloonsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { vorn::test::ensureWidgetApplication(); }
    BalloonsTest() { hideBalloonNow(); }
    ~BalloonsTest() override { hideBalloonNow(); }

    // The platform lets a tooltip fade for a while; the next check starts from none.
    static void hideBalloonNow() {
        // The label class is private to Qt, so it is recognised by its class name.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->inherits("QTipLabel"))
                top->close();
        // Deletions posted with deleteLater normally wait for the event loop; sending them here
        // finishes them before the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The platform's "the mouse rests here" for a point of the view; answers the balloon's text,
    // empty when none shows.
    std::string restOn(OSType id, QPoint at) { return restOn(kit.widget(id), at); }
    // Clearing first means an empty answer says that this event showed nothing, not that an older
    // balloon was read or missed. The event carries the point both in the widget's coordinates and
    // in global ones.
    std::string restOn(QWidget& widget, QPoint at) {
        hideBalloonNow();
        QHelpEvent rest(QEvent::ToolTip, at, widget.mapToGlobal(at));
        QApplication::sendEvent(&widget, &rest);
        vorn::test::processEvents();
        return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
    }

    // Declared before the kit, so it is constructed before the window and destroyed after it.
    TApplication application;
    CWindowKit kit{NewWindowFromDesigner(kBalloonWindow)};
    CGrid grid;
};

TEST_F(BalloonsTest, EachVariantShowsItsTextWhenTheMouseRests) {
    int lookups = 0;
    TView& thumbnail = kit.view(fourCC("thmb"));
    thumbnail.AddBehavior(std::make_unique<TShowThumbnailBalloonBehavior>(&thumbnail, 0, 7, 9, [&](short position) {
        ++lookups;
        return "IMG_" + std::to_string(position) + ".jpg";
    }));
    TView& barcode = kit.view(fourCC("bcim"));
    barcode.AddBehavior(std::make_unique<TShowBCImageBalloonBehavior>(&barcode, 9, "4 006381 333931"));
    TView& icon = kit.view(fourCC("icon"));
    icon.AddBehavior(std::make_unique<TIconShowBalloonBehavior>(&icon, 4003, 3, 3));
    TView& gridView = kit.view(fourCC("grid"));
    // Two behaviors share one view, and each must answer only over its own cell: x 10 finds column
    // 1, x 75 column 2. They name row 5 but the expected text is that of row 2, so reading the
    // named cell itself would give "row 5" and fail.
    for (int column : {1, 2})
        gridView.AddBehavior(std::make_unique<THGridViewBalloonBehavior>(&gridView, grid, 3, QPoint(column, 5)));

    EXPECT_EQ(lookups, 0) << "the file name is read only for a balloon shown";
    EXPECT_EQ(restOn(fourCC("thmb"), {40, 30}), "IMG_7.jpg");
    EXPECT_EQ(lookups, 1);
    EXPECT_EQ(restOn(fourCC("bcim"), {10, 10}), "4 006381 333931");
    EXPECT_EQ(restOn(fourCC("icon"), {10, 10}), "JPEG Files"); // entry 3 of the input names
    EXPECT_EQ(restOn(fourCC("grid"), {10, 10}), "column 1");
    EXPECT_EQ(restOn(fourCC("grid"), {75, 10}), "column 2");
    EXPECT_EQ(kit.view(fourCC("bcim")).GetBehaviorWithIdentifier(kBalloonBehavior)->GetIdleFreq(), kMaxIdleTime)
        << "no polling";
}

// The view's watcher was looked for by the Qt meta-object, which a class of ours without Q_OBJECT
// shares with every plain object: the view's layout passed for the watcher, and a view holding
// a layout never showed a balloon.
TEST_F(BalloonsTest, AViewThatHoldsALayoutShowsItsBalloon) {
    CWindowKit holder{NewWindowFromDesigner(kHolderWindow)};
    TView& view = holder.view(fourCC("hold"));
    view.AddBehavior(std::make_unique<TShowBCImageBalloonBehavior>(&view, 9, "4 006381 333931"));
    EXPECT_EQ(restOn(holder.widget(fourCC("hold")), {5, 5}), "4 006381 333931");
}

TEST_F(BalloonsTest, TheBalloonIsPlacedBelowTheViewAndGoesWhenTheMouseLeaves) {
    TView& barcode = kit.view(fourCC("bcim"));
    barcode.AddBehavior(std::make_unique<TShowBCImageBalloonBehavior>(&barcode, 9, "Barcode"));
    // The pointer is first put on the view, so that the later move to another view counts as
    // leaving it.
    QTest::mouseMove(&kit.widget(fourCC("bcim")), QPoint(40, 30));
    ASSERT_EQ(restOn(fourCC("bcim"), {40, 30}), "Barcode");
    QWidget* tip = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->inherits("QTipLabel") && top->isVisible())
            tip = top;
    ASSERT_NE(tip, nullptr);
    const QWidget& view = kit.widget(fourCC("bcim"));
    // Placement 9 starts the box at the view's bottom edge. Centred text narrower than the view
    // begins right of its left edge and left of its middle, which the two x checks bound without
    // depending on font widths.
    EXPECT_EQ(tip->pos().y(), view.mapToGlobal(QPoint(0, view.height())).y()) << "its top at the view's bottom";
    EXPECT_GT(tip->pos().x(), view.mapToGlobal(QPoint(0, 0)).x()) << "centred under it";
    EXPECT_LT(tip->pos().x(), view.mapToGlobal(QPoint(view.width() / 2, 0)).x());
    tip->grab().save(QString::fromStdString((vorn::test::screenshotFolder() / "balloon.png").string()));

    QTest::mouseMove(&kit.widget(fourCC("thmb")), QPoint(10, 10));
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
}

TEST_F(BalloonsTest, PlacementZeroShowsNothingAndAGridBalloonWaitsForTheButton) {
    TView& barcode = kit.view(fourCC("bcim"));
    barcode.AddBehavior(std::make_unique<TShowBCImageBalloonBehavior>(&barcode, 0, "Nowhere"));
    EXPECT_EQ(restOn(fourCC("bcim"), {10, 10}), "");

    TView& gridView = kit.view(fourCC("grid"));
    gridView.AddBehavior(std::make_unique<THGridViewBalloonBehavior>(&gridView, grid, 9, QPoint(1, 1)));
    // The press lands at x 60, outside column 1, while the rest point at x 10 is inside it, so
    // only the held button can keep the balloon away. The same rest succeeds once the button is
    // released.
    QTest::mousePress(&kit.widget(fourCC("grid")), Qt::LeftButton, Qt::NoModifier, QPoint(60, 10));
    EXPECT_EQ(restOn(fourCC("grid"), {10, 10}), "") << "a button is held";
    QTest::mouseRelease(&kit.widget(fourCC("grid")), Qt::LeftButton, Qt::NoModifier, QPoint(60, 10));
    EXPECT_EQ(restOn(fourCC("grid"), {10, 10}), "column 1");
    EXPECT_EQ(restOn(fourCC("grid"), {60, 10}), "") << "outside every cell with a balloon";
}

} // namespace

/*
 * Exercises drag and drop between two designer-made windows: a press in the source view posts a
 * dragger carrying a typed package, and simulated mouse moves and a release take it over target
 * views with registered handlers. Each logging handler writes its highlight changes and drops to
 * one log shared by the fixture, and the tests compare that log with what the mouse did. Some
 * tests leave out the dragger and call the handler search or a drop directly, or send Qt drag
 * events as a file manager would cause them. A press must come before the moves and the release,
 * because the dragger is the current tracker only between them.
 */
#include "windows/framework/DataDrag.h"
#include "HolderWindow.h"
#include "platform/framework/Application.h"
#include "platform/framework/Cursors.h"
#include "windows/framework/Adorners.h"
#include "windows/framework/DrawnView.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "support/WindowTestKit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QUrl>
#include <QWidget>

#include <string>
#include <vector>

using vorn::test::CWindowKit;

namespace {

// The type most targets are registered for, and the one TDragSource packs unless a test sets
// another.
constexpr OSType kPrim = fourCC("prim");
// Taken by the "page" handler only, so a kPrim package over that view finds no taker.
constexpr OSType kDrim = fourCC("drim");
constexpr OSType kBack = fourCC("back"); // taken by the source's own view only

// The drag source: a press starts a drag of a package of the type set; a tool package with a
// 20 x 10 frame at the press.
class TDragSource : public TDrawnView {
public:
    void Draw(QPainter& painter, const QRect&) override { painter.fillRect(GetExtent(), Qt::white); }
    // The dragger is posted as a command and not run here, so this method returns before tracking
    // begins. The package is moved into the dragger, and nothing in the view keeps hold of it.
    void DoMouseCommand(const tMouseDown& mouse) override {
        // The frame's top left corner is the press point itself, so while dragging the frame's
        // corner sits exactly at the mouse. The outline test relies on this when it expects
        // QRect(start, QSize(20, 10)).
        auto package = std::make_unique<TLayoutObjectPackage>(this, mouse.where, fType,
                                                              QRect(mouse.where, QSize(20, 10)), fourCC("text"));
        gApplication->PostCommand(NewDataDragger(std::move(package)));
    }
    // Read at the press, so a test must set it before pressing; it keeps its value for later
    // drags.
    OSType fType = kPrim;
};

// The vornClass property names the view class to create, so TDragSource has to be registered
// before this form is loaded. The window is 200 wide, which the fixture counts on when it puts the
// other window beside it.
constexpr const char* kSourceWindow = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <widget class="QWidget" name="srcw">
  <property name="windowTitle"><string>Source</string></property>
  <property name="geometry"><rect><x>0</x><y>0</y><width>200</width><height>120</height></rect></property>
  <layout class="QVBoxLayout" name="column">
   <item><widget class="QWidget" name="srce">
     <property name="vornClass" stdset="0"><string>TDragSource</string></property>
     <property name="minimumSize"><size><width>150</width><height>80</height></size></property>
   </widget></item>
  </layout>
 </widget>
</ui>
)";

// Six framed views in a grid of two columns, each at least 100 x 60. Their four-character names
// are the identifiers the tests pass to fourCC(). "free" gets no handler from the fixture, so
// tests can use it as empty ground or give it a handler of their own.
constexpr const char* kTargetWindow = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <widget class="QWidget" name="tgtw">
  <property name="windowTitle"><string>Targets</string></property>
  <layout class="QGridLayout" name="grid">
   <item row="0" column="0"><widget class="QFrame" name="que1"><property name="frameShape"><enum>QFrame::Box</enum></property><property name="minimumSize"><size><width>100</width><height>60</height></size></property></widget></item>
   <item row="0" column="1"><widget class="QFrame" name="que2"><property name="frameShape"><enum>QFrame::Box</enum></property><property name="minimumSize"><size><width>100</width><height>60</height></size></property></widget></item>
   <item row="1" column="0"><widget class="QFrame" name="page"><property name="frameShape"><enum>QFrame::Box</enum></property><property name="minimumSize"><size><width>100</width><height>60</height></size></property></widget></item>
   <item row="1" column="1"><widget class="QFrame" name="none"><property name="frameShape"><enum>QFrame::Box</enum></property><property name="minimumSize"><size><width>100</width><height>60</height></size></property></widget></item>
   <item row="2" column="0"><widget class="QFrame" name="hidn"><property name="frameShape"><enum>QFrame::Box</enum></property><property name="minimumSize"><size><width>100</width><height>60</height></size></property></widget></item>
   <item row="2" column="1"><widget class="QFrame" name="free"><property name="frameShape"><enum>QFrame::Box</enum></property><property name="minimumSize"><size><width>100</width><height>60</height></size></property></widget></item>
  </layout>
 </widget>
</ui>
)";

// One drop as the receiving handler saw it; the point is in the target view's own coordinates, not
// the screen's.
struct tDrop {
    std::string handler;
    OSType view;
    QPoint where;
    OSType type;
};

// Shared by every handler of a fixture, which keep references or pointers to it, so it has to
// outlive them.
struct CDragLog {
    std::vector<tDrop> drops;
    std::vector<std::string> highlights; // "+name" on, "-name" off, in order
};

// A handler that logs its highlight changes and drops under its name.
class TLoggingHandler : public TSimpleDragHandler {
public:
    // The function given to the base class captures this, so a handler must stay at one address;
    // the fixture therefore keeps them in unique_ptrs. The base is built before fName and fLog,
    // which does no harm because the function reads them only when a drop comes.
    TLoggingHandler(TView& view, OSType type, std::string name, CDragLog& log)
        : TSimpleDragHandler(
              &view,
              [this](TView& target, QPoint where, TDataPackage& package) {
                  fLog.drops.push_back({fName, target.GetIdentifier(), where, package.GetType()});
              },
              type),
          fName(std::move(name)), fLog(log) {}
    // Logs first and then passes the call on, so the base class still does its own part of the
    // highlighting.
    void EnterHandler(TDataPackage& package) override {
        fLog.highlights.push_back("+" + fName);
        TSimpleDragHandler::EnterHandler(package);
    }
    void LeaveHandler(TDataPackage& package) override {
        fLog.highlights.push_back("-" + fName);
        TSimpleDragHandler::LeaveHandler(package);
    }

private:
    std::string fName;
    // Not owned: the log belongs to the fixture.
    CDragLog& fLog;
};

// Sets up both windows side by side with a fixed set of handlers. The members are built in the
// order they are declared and destroyed in reverse: the handlers go before the log they write to
// and the windows they are attached to, and the application goes last.
class DataDragTest : public ::testing::Test {
protected:
    // Runs once before the first test. The widget application has to exist before any widget, and
    // the view class has to be known before a form names it.
    static void SetUpTestSuite() {
        vorn::test::ensureWidgetApplication();
        registerViewClass<TDragSource>("TDragSource");
    }

    // The order of registration matters twice: tests address handlers by index (0 queue, 1 queue
    // 2, 2 queue 2 later, 3 page, 4 hidden, 5 behind), and of two handlers on one view the later
    // one is expected to win.
    DataDragTest() {
        widgetOf(sources.window())->move(0, 0);
        // The source window starts at 0 and is 200 wide, so 220 leaves a gap of 20 and neither
        // window covers the other.
        widgetOf(targets.window())->move(220, 0);
        vorn::test::processEvents();
        handlers.push_back(std::make_unique<TLoggingHandler>(targets.view(fourCC("que1")), kPrim, "queue", log));
        handlers.push_back(std::make_unique<TLoggingHandler>(targets.view(fourCC("que2")), kPrim, "queue 2", log));
        handlers.push_back(
            std::make_unique<TLoggingHandler>(targets.view(fourCC("que2")), kPrim, "queue 2 later", log));
        handlers.push_back(std::make_unique<TLoggingHandler>(targets.view(fourCC("page")), kDrim, "page", log));
        handlers.push_back(std::make_unique<TLoggingHandler>(targets.view(fourCC("hidn")), kPrim, "hidden", log));
        handlers.push_back(std::make_unique<TLoggingHandler>(sources.view(fourCC("srce")), kBack, "behind", log));
        // A handler of the base class, given a function but no type. It logs under "plain", so a
        // drop that reached it would show up in the log; the tests expect none.
        plain = std::make_unique<TDragHandler>(&targets.view(fourCC("none")), [this](TView&, QPoint, TDataPackage&) {
            log.drops.push_back({"plain", 0, {}, 0});
        });
        // Hidden only after its handler is registered, so the search meets a handler that would
        // take the package but whose view can't be seen. The events are then processed so that the
        // layout settles before a test asks for positions.
        targets.widget(fourCC("hidn")).hide();
        vorn::test::processEvents();
    }

    TDragSource& source() { return sources.viewAs<TDragSource>(fourCC("srce")); }
    // In the widget's own coordinates and worked out anew on each call, since the layout may give
    // a view more than its minimum size. A view of 100 x 60 gives (49, 29).
    QPoint middleOf(OSType target) { return targets.widget(target).rect().center(); }
    // Throws for an index past the end. The slot must still hold a handler, so don't ask for one
    // that a test has reset.
    TDragHandler& handlerNamed(size_t index) { return *handlers.at(index); }

    // Drags from the source to the middle of the target view, moving in three steps.
    void dragTo(OSType target, OSType type = kPrim) {
        // Has to come before the press, as the press is when the package gets its type.
        source().fType = type;
        sources.press(fourCC("srce"), {10, 10});
        const QPoint end = middleOf(target);
        // All three points are in the target's coordinates. For a view of 100 x 60 they are (5,
        // 5), (39, 29) and (49, 29), so the drag enters near a corner and then moves on within the
        // same view.
        for (const QPoint step : {QPoint(5, 5), end - QPoint(10, 0), end})
            targets.moveMouse(target, step);
        targets.release(target, end);
    }

    TApplication application;
    CWindowKit sources{NewWindowFromDesigner(kSourceWindow)};
    CWindowKit targets{NewWindowFromDesigner(kTargetWindow)};
    CDragLog log;
    std::vector<std::unique_ptr<TLoggingHandler>> handlers;
    // Kept apart from the others because it is no TLoggingHandler; it also keeps the indexes of
    // the list unchanged.
    std::unique_ptr<TDragHandler> plain;
};

TEST_F(DataDragTest, ThePackageGoesToTheAcceptingTargetUnderTheMouseOrNowhere) {
    struct tCase {
        const char* name;
        OSType target;
        OSType type;
        const char* receiver; // empty: nothing is dropped
    };
    const std::vector<tCase> cases = {
        {"accepting target", fourCC("que1"), kPrim, "queue"},
        {"two targets on one spot: the later registered", fourCC("que2"), kPrim, "queue 2 later"},
        {"a type the target does not take", fourCC("page"), kPrim, ""},
        {"its own type", fourCC("page"), kDrim, "page"},
        {"a plain handler takes nothing", fourCC("none"), kPrim, ""},
        {"a view without a handler", fourCC("free"), kPrim, ""},
    };
    for (const tCase& c : cases) {
        // All cases share one fixture, so the drops of the case before have to go first.
        log.drops.clear();
        dragTo(c.target, c.type);
        // Dropped or not, the release ends the tracking.
        EXPECT_EQ(currentTracker(), nullptr) << c.name;
        if (*c.receiver == 0) {
            EXPECT_TRUE(log.drops.empty()) << c.name;
            continue;
        }
        // Exactly one, even over "que2", where two handlers accept the type. The assertion also
        // guards the lines below, which read the first entry.
        ASSERT_EQ(log.drops.size(), 1u) << c.name;
        EXPECT_EQ(log.drops[0].handler, c.receiver) << c.name;
        EXPECT_EQ(log.drops[0].view, c.target) << c.name;
        EXPECT_EQ(log.drops[0].where, middleOf(c.target)) << c.name;
        EXPECT_EQ(log.drops[0].type, c.type) << c.name;
    }
    // The release has to take back the last highlight too, whether or not the package was dropped.
    for (const auto& handler : handlers)
        EXPECT_FALSE(handler->IsHilited());
}

TEST_F(DataDragTest, HiddenTargetsAndTargetsOfAWindowBehindAreNeverHit) {
    // Made by hand with no source view and no drag, because the search needs just a point on the
    // screen and a package with a type.
    TLayoutObjectPackage prim(nullptr, {}, kPrim, {}, 0);
    const QWidget& hidden = targets.widget(fourCC("hidn"));
    EXPECT_EQ(FindDragHandler(hidden.mapToGlobal(QPoint(5, 5)), prim), nullptr);

    TLayoutObjectPackage package(nullptr, {}, kBack, {}, 0);
    // The targets' window over the source's right part: a point of the source view it covers.
    widgetOf(targets.window())->move(60, 0);
    // Moving alone doesn't decide which window is in front; the target window has to be selected
    // to cover the source.
    targets.window().Select();
    vorn::test::processEvents();
    const QPoint sourcePoint = sources.widget(fourCC("srce")).mapToGlobal(QPoint(100, 20));
    ASSERT_TRUE(widgetOf(targets.window())->geometry().contains(sourcePoint)) << "the windows overlap there";
    // The handler behind takes kBack and its view contains the point, yet the search must stop at
    // the front window and not look through it.
    EXPECT_EQ(FindDragHandler(sourcePoint, package), nullptr);
    // The search notes the window under the point in the package even when it finds no handler
    // there.
    EXPECT_EQ(package.GetCurrentWindow(), &targets.window());
    // Left of the covering window, which now starts at 60. Index 5 is the "behind" handler, and
    // this shows that the null result above came from the overlap and not from a handler that
    // never matches.
    EXPECT_EQ(FindDragHandler(sources.widget(fourCC("srce")).mapToGlobal(QPoint(10, 10)), package), handlers[5].get())
        << "where the source's window shows, its own handler";
}

TEST_F(DataDragTest, TheHighlightFollowsTheMouseFromTargetToTarget) {
    sources.press(fourCC("srce"), {10, 10});
    targets.moveMouse(fourCC("que1"), middleOf(fourCC("que1")));
    EXPECT_TRUE(handlerNamed(0).IsHilited());
    const QImage lit = targets.widget(fourCC("que1")).grab().toImage();
    const QRgb hilite = TDragHandler::GetHiliteColor().rgb();
    // The frame covers columns 0, 1 and 2. Row 30 lies well away from the top and bottom edges of
    // a view at least 60 high, so columns 2 and 3 there test the left edge alone.
    EXPECT_EQ(lit.pixel(1, 1), hilite);
    EXPECT_EQ(lit.pixel(2, 30), hilite);
    EXPECT_NE(lit.pixel(3, 30), hilite) << "three pixels wide";
    targets.screenshot("drag-highlight");

    targets.moveMouse(fourCC("que2"), middleOf(fourCC("que2")));
    // "page" takes kDrim only, so the kPrim package leaves "que2" without entering anything new.
    targets.moveMouse(fourCC("page"), middleOf(fourCC("page")));
    EXPECT_NE(targets.widget(fourCC("que1")).grab().toImage().pixel(1, 1), hilite);
    targets.release(fourCC("page"), middleOf(fourCC("page")));
    // Each leave comes before the next enter, and the earlier handler on "que2" isn't entered at
    // all.
    EXPECT_EQ(log.highlights, (std::vector<std::string>{"+queue", "-queue", "+queue 2 later", "-queue 2 later"}));
    EXPECT_TRUE(log.drops.empty());
}

TEST_F(DataDragTest, TheOutlineFollowsTheMouseInAWindowOfItsOwn) {
    sources.press(fourCC("srce"), {10, 10});
    // After the press the dragger is the current tracker; the casts reach the package it carries.
    auto* dragger = dynamic_cast<TDataDragger*>(currentTracker());
    ASSERT_NE(dragger, nullptr);
    auto* package = dynamic_cast<TLayoutObjectPackage*>(dragger->GetPackage());
    ASSERT_NE(package, nullptr);
    const QPoint start = sources.widget(fourCC("srce")).mapToGlobal(QPoint(10, 10));
    EXPECT_EQ(package->GetGlobalClickPoint(), start);
    EXPECT_EQ(package->GetGlobalFrame(), QRect(start, QSize(20, 10)));

    // "free" has no handler, so the frame and the outline have to follow the mouse where nothing
    // would accept the package.
    targets.moveMouse(fourCC("free"), {30, 30});
    const QPoint now = targets.widget(fourCC("free")).mapToGlobal(QPoint(30, 30));
    EXPECT_EQ(package->GetGlobalFrame(), QRect(now, QSize(20, 10)));
    EXPECT_EQ(shownCursorID(), kDragPackageCursorID);
    ASSERT_NE(dragger->GetOutlineWindow(), nullptr);
    EXPECT_TRUE(dragger->GetOutlineWindow()->isVisible());
    EXPECT_EQ(dragger->GetOutlineWindow()->geometry(), package->GetGlobalFrame());
    const QImage outline = dragger->GetOutlineWindow()->grab().toImage();
    int black = 0;
    // Adds 1 for each black pixel of the top row. The outline is as wide as the package's frame,
    // so 10 of its 20 pixels should be black.
    for (int x = 0; x < outline.width(); ++x)
        black += outline.pixelColor(x, 0) == QColor(Qt::black);
    EXPECT_EQ(black, outline.width() / 2) << "a grey frame: every other pixel black";
    targets.release(fourCC("free"), {30, 30});
    EXPECT_EQ(currentTracker(), nullptr);
    EXPECT_EQ(shownCursorID(), 0) << "the arrow is back";
}

// The only handler on the source view takes kBack, so this kPrim package must leave neither a drop
// nor a highlight behind.
TEST_F(DataDragTest, PressingAndReleasingWithoutMovingDropsNothing) {
    sources.press(fourCC("srce"), {10, 10});
    sources.release(fourCC("srce"), {10, 10});
    EXPECT_TRUE(log.drops.empty());
    EXPECT_TRUE(log.highlights.empty());
}

TEST_F(DataDragTest, TheDropPointIsBroughtInsideTheTargetAndADeletedHandlerIsGone) {
    TLayoutObjectPackage package(nullptr, {}, kPrim, {}, 0);
    const QWidget& queue = targets.widget(fourCC("que1"));
    // Calls the handler directly with a point left of the view and far below it. Each coordinate
    // is limited on its own: -20 becomes 0, and 500 becomes the last row, 59 in a view 60 high.
    handlerNamed(0).HandleDrop(queue.mapToGlobal(QPoint(-20, 500)), package);
    ASSERT_EQ(log.drops.size(), 1u);
    EXPECT_EQ(log.drops[0].where, QPoint(0, queue.height() - 1));

    const size_t registered = dragHandlers().size();
    // Destroying a handler takes it off the global list. The slot stays in the vector as null, so
    // the other handlers keep their indexes.
    handlers[0].reset();
    EXPECT_EQ(dragHandlers().size(), registered - 1);
    log.drops.clear();
    // The same drag that would otherwise reach "queue"; now nothing may be called for that view.
    dragTo(fourCC("que1"));
    EXPECT_TRUE(log.drops.empty());
}

TEST_F(DataDragTest, FilesFromTheFileManagerBecomeAFilePackageForTheSameHandlers) {
    std::vector<std::filesystem::path> dropped;
    QPoint droppedAt;
    TView& page = targets.view(fourCC("free"));
    auto files = NewSimpleDragHandler(
        &page,
        [&](TView&, QPoint where, TDataPackage& package) {
            // The cast holds because the handler is registered for kFilePackageType and so is
            // given file packages only.
            dropped = static_cast<TFilePackage&>(package).GetFiles();
            droppedAt = where;
        },
        kFilePackageType);
    QWidget& widget = targets.widget(fourCC("free"));

    QMimeData data;
    // The web address in the middle has to be left out, while the two local files keep their
    // order.
    data.setUrls({QUrl::fromLocalFile("/photos/IMG_0001.JPG"), QUrl("https://example.com/a.jpg"),
                  QUrl::fromLocalFile("/photos/IMG_0002.JPG")});
    // The events are made here and sent straight to the widget. They only point to the mime data,
    // which therefore has to live as long as they do.
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_TRUE(files->IsHilited());
    QDropEvent drop(QPointF(30, 25), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_FALSE(files->IsHilited());
    EXPECT_EQ(dropped, (std::vector<std::filesystem::path>{"/photos/IMG_0001.JPG", "/photos/IMG_0002.JPG"}));
    // The event's position is already in the widget's coordinates and arrives unchanged.
    EXPECT_EQ(droppedAt, QPoint(30, 25));

    // Files onto a view whose handlers take other packages, and text rather than files.
    QWidget& queue = targets.widget(fourCC("que1"));
    // The same files over "que1", whose handler takes kPrim, so the view must refuse them at the
    // enter.
    QDragEnterEvent refused(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&queue, &refused);
    EXPECT_FALSE(refused.isAccepted());
    QMimeData text;
    // A text that looks like a file name is still no file, because only URLs in the mime data
    // count.
    text.setText("IMG_0003.JPG");
    QDragEnterEvent notFiles(QPoint(20, 20), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &notFiles);
    EXPECT_FALSE(notFiles.isAccepted());
    EXPECT_FALSE(files->IsHilited());
}

// The view's file filter was looked for by the Qt meta-object, which a class of ours without
// Q_OBJECT shares with every plain object: on a view holding a layout, the layout passed for the
// filter, so no filter was installed and files were refused; and a handler going away called the
// filter's forget() on the layout.
TEST_F(DataDragTest, FilesReachAViewThatHoldsALayoutAndItsHandlerGoesCleanly) {
    // A window whose "hold" view has a layout of its own, the situation described above.
    CWindowKit holder{NewWindowFromDesigner(kHolderWindow)};
    TView& view = holder.view(fourCC("hold"));
    QWidget& widget = holder.widget(fourCC("hold"));
    std::vector<std::filesystem::path> dropped;
    auto files = NewSimpleDragHandler(
        &view, [&](TView&, QPoint, TDataPackage& package) { dropped = static_cast<TFilePackage&>(package).GetFiles(); },
        kFilePackageType);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/photos/IMG_0001.JPG")});
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(30, 25), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &drop);
    EXPECT_EQ(dropped, (std::vector<std::filesystem::path>{"/photos/IMG_0001.JPG"}));

    // The handler goes while files hover over its view: the drop finds none.
    QDragEnterEvent again(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &again);
    EXPECT_TRUE(again.isAccepted());
    // Destroyed between the enter and the drop, so the view has already accepted the drag when its
    // only file handler disappears.
    files.reset();
    // Emptied so that a drop still delivered to the old function would show.
    dropped.clear();
    QDropEvent late(QPointF(30, 25), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &late);
    EXPECT_FALSE(late.isAccepted());
    EXPECT_TRUE(dropped.empty());
}

} // namespace

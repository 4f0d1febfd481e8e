/*
 * Drives three overlay views in a window built from designer text, each tied to a file overlay
 * object that the fixture owns. Alt-clicks open the strip window, whose list of graphics is
 * reached through the overlay's settings window; a drop or a double click then carries a graphic
 * from that list to an overlay. The checks read both ends of that path: the view's frame, picture
 * and draw mode, the object's file name, and the strip's current file. The last two tests open no
 * strip: they hand the first overlay its picture and mode directly, and one reads the composited
 * pixels back.
 */
#include "windows/droppage/OverlayView.h"

#include "windows/droppage/DropPageViewClasses.h"
#include "imaging/Offscreen.h"
#include "windows/layout/OverlayFixture.h"
#include "windows/layout/OverlayWindows.h"
#include "platform/framework/KeyEvents.h"
#include "windows/framework/Adorners.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "support/RecordingAlerts.h"

#include <QTableView>
#include <QTest>

#include <cstring>
#include <functional>
#include <fstream>

namespace vorn {
namespace {

// A page with two graphic overlays and a text, as the drop page lays them out.
constexpr const char* kPageText = R"(<ui version="4.0"><widget class="QWidget" name="page">
  <property name="windowTitle"><string>Page</string></property>
  <property name="minimumSize"><size><width>420</width><height>220</height></size></property>
  <layout class="QHBoxLayout" name="row">
   <item><widget class="QWidget" name="ovly"><property name="vornClass" stdset="0"><string>TOverlayView</string></property>
     <property name="minimumSize"><size><width>200</width><height>200</height></size></property></widget></item>
   <item><widget class="QWidget" name="ovl2"><property name="vornClass" stdset="0"><string>TOverlayView</string></property>
     <property name="minimumSize"><size><width>100</width><height>200</height></size></property></widget></item>
   <item><widget class="QWidget" name="text"><property name="vornClass" stdset="0"><string>TOverlayView</string></property>
     <property name="minimumSize"><size><width>50</width><height>50</height></size></property></widget></item>
  </layout></widget></ui>)";

class OverlayViewTest : public OverlayFolderTest {
protected:
    // The view classes are registered before the window is built, because the page text names
    // TOverlayView as the class of its three widgets. All three overlays start on BANNER.PNG of
    // BORDERS but without a picture, so a test that needs one calls SetOffscreen itself.
    void SetUp() override {
        OverlayFolderTest::SetUp();
        registerDropPageViewClasses();
        addGraphic("BORDERS", "BANNER.PNG", {128, 32}, Qt::red);
        addGraphic("BORDERS", "OVAL.PNG", {40, 80}, Qt::blue);
        fPage = std::make_unique<vorn::test::CWindowKit>(NewWindowFromDesigner(kPageText));
        fFirst = &fPage->viewAs<TOverlayView>(fourCC("ovly"));
        fSecond = &fPage->viewAs<TOverlayView>(fourCC("ovl2"));
        fText = &fPage->viewAs<TOverlayView>(fourCC("text"));
        // Each pair holds a view and the address of the fixture's own pointer, so the assignment
        // in the loop fills the field and not a copy.
        for (auto& [view, object] : {std::pair{fFirst, &fFirstObject}, std::pair{fSecond, &fSecondObject},
                                      std::pair{fText, &fTextObject}}) {
            *object = TFileOverlayObject::New(CLongRect_AC{0, 0, 100 << 16, 100 << 16});
            (*object)->SetNewFile(FSSpec{0, 0, Str63("BANNER.PNG")}, Str31("BORDERS"));
            // The view gets a plain pointer; ownership stays with the fixture's field, which has
            // to outlive the view.
            view->SetOverlayObject(object->get());
        }
    }
    void TearDown() override {
        // The window and its views go first, while their overlay objects and the folders of the
        // base fixture still exist.
        fPage.reset();
        OverlayFolderTest::TearDown();
    }
    // Only the press carries Alt; the release comes without it, at the same point.
    void altClick(TOverlayView& view) {
        fPage->press(view.GetIdentifier(), {10, 10}, Qt::AltModifier);
        fPage->release(view.GetIdentifier(), {10, 10});
    }
    // Counts the strip windows that are showing, over all windows and not per overlay, so 1 after
    // a change of overlay also proves that the earlier strip is gone. A hidden strip counts as
    // none.
    size_t openStripWindows() const {
        size_t count = 0;
        for (TWindow* window : windowsFrontToBack())
            count += window->GetIdentifier() == fourCC("ouol") && window->IsShown();
        return count;
    }

    // Declared before fPage, so that even without TearDown the window would be destroyed ahead of
    // the objects its views point to.
    std::unique_ptr<TFileOverlayObject> fFirstObject, fSecondObject, fTextObject;
    std::unique_ptr<vorn::test::CWindowKit> fPage;
    TOverlayView* fFirst = nullptr;
    TOverlayView* fSecond = nullptr;
    TOverlayView* fText = nullptr;
};

TEST_F(OverlayViewTest, AltClickOpensOneStripWindowOnTheOverlaysOwnCategoryAndFramesIt) {
    fFirst->SetOffscreen(getGraphicOnOffscreen(Str255("BANNER.PNG"), Str255("BORDERS"), true), 10);
    altClick(*fFirst);
    ASSERT_NE(fFirst->GetSettingsWindow(), nullptr);
    EXPECT_EQ(openStripWindows(), 1u);
    EXPECT_TRUE(fFirst->IsFramed());
    auto* strip = findSubViewAs<TFolderOverlayList>(*fFirst->GetSettingsWindow(), fourCC("smpc"));
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->GetOverlayView(), fFirst);
    // The two files are BANNER.PNG and OVAL.PNG, which SetUp put into BORDERS.
    EXPECT_EQ(strip->CountFiles(), 2u) << "the overlay's own category";
    EXPECT_EQ(strip->GetCurrentFile(), Str31("BANNER.PNG"));
    fPage->screenshot("drop-overlay-framed");

    altClick(*fFirst);
    EXPECT_EQ(openStripWindows(), 1u) << "a second Alt-click opens no second window";

    // Another overlay changed: the first lets its window and frame go.
    altClick(*fSecond);
    EXPECT_EQ(fFirst->GetSettingsWindow(), nullptr);
    EXPECT_FALSE(fFirst->IsFramed());
    EXPECT_TRUE(fSecond->IsFramed());
    EXPECT_EQ(openStripWindows(), 1u);

    // Done closes it, and so does its close box (Close Window, Ctrl+W, is the same): the frame
    // goes, and an Alt-click opens the strip again.
    const struct {
        const char* how;
        std::function<void(TWindow&)> close;
    } closings[] = {
        {"Done", [](TWindow& window) { vorn::test::CWindowKit(window).click(fourCC("done")); }},
        {"close box", [](TWindow& window) { widgetOf(window)->close(); }},
    };
    // Each pass needs the second overlay's strip open at its start. The Alt-click above provides
    // it for the first pass, and the one that ends each pass provides it for the next while
    // proving that the overlay can be changed again.
    for (const auto& closing : closings) {
        SCOPED_TRACE(closing.how);
        ASSERT_NE(fSecond->GetSettingsWindow(), nullptr);
        closing.close(*fSecond->GetSettingsWindow());
        vorn::test::processEvents();
        EXPECT_EQ(fSecond->GetSettingsWindow(), nullptr);
        EXPECT_FALSE(fSecond->IsFramed());
        EXPECT_EQ(openStripWindows(), 0u);
        altClick(*fSecond);
        EXPECT_EQ(openStripWindows(), 1u) << "the overlay cannot be changed again";
    }
}

TEST_F(OverlayViewTest, TextsAndOverlaysThatFollowTheCurrentCategoryOpenNoStrip) {
    // This view has the same class and the same sort of object as the other two; besides its size,
    // only its identifier 'text' sets it apart in the page.
    EXPECT_FALSE(fText->BecomeTarget());
    altClick(*fText);
    EXPECT_EQ(fText->GetSettingsWindow(), nullptr);
    // Set on the object after the view was given it, so the view has to consult the object at the
    // click for this to count.
    fSecondObject->fKind = 2;
    altClick(*fSecond);
    EXPECT_EQ(fSecond->GetSettingsWindow(), nullptr);
    fPage->press(fourCC("ovly"), {10, 10});
    fPage->release(fourCC("ovly"), {10, 10});
    EXPECT_EQ(fFirst->GetSettingsWindow(), nullptr) << "without Alt a click changes nothing";
    EXPECT_EQ(openStripWindows(), 0u);
}

// The strip serves the first overlay; its graphic dropped on the second changes the second.
TEST_F(OverlayViewTest, AGraphicDroppedOnAnOverlayBecomesThatOverlaysGraphic) {
    altClick(*fFirst);
    auto* strip = findSubViewAs<TFolderOverlayList>(*fFirst->GetSettingsWindow(), fourCC("smpc"));
    ASSERT_NE(strip, nullptr);
    // True if at least one of the view's drag handlers takes the package. Handlers are registered
    // for all views together, so they are filtered by view here and again for the drop.
    const auto accepts = [](TOverlayView* view, TDataPackage& package) {
        for (TDragHandler* handler : dragHandlers())
            if (handler->GetView() == view && handler->AcceptsPackage(package))
                return true;
        return false;
    };
    // The closing 2 is the strip's column, counted from 1: with BANNER.PNG first and OVAL.PNG
    // second in BORDERS, the package carries OVAL.PNG, a different graphic from the one both
    // overlays hold.
    TOverlayPackage package(strip, {5, 5}, QRect(0, 0, 70, 82), 2);
    ASSERT_TRUE(accepts(fSecond, package));
    for (TDragHandler* handler : dragHandlers())
        if (handler->GetView() == fSecond)
            handler->HandleDrop(ViewToGlobalPt(*fSecond, {20, 20}), package);

    EXPECT_EQ(fSecondObject->fGraphicFile.name, Str63("OVAL.PNG"));
    // No overlay was given a picture in this test, so one here can only come from the drop, and
    // the first overlay's missing picture below shows that the drop did not reach it.
    EXPECT_NE(fSecond->GetOffscreen(), nullptr);
    EXPECT_EQ(fSecond->GetDrawMode(), 10);
    EXPECT_EQ(fFirstObject->fGraphicFile.name, Str63("BANNER.PNG")) << "the strip's own overlay is untouched";
    EXPECT_EQ(fFirst->GetOffscreen(), nullptr);
    EXPECT_EQ(strip->GetCurrentFile(), Str31("BANNER.PNG"));
}

// A graphic of the strip that cannot be read, applied by a double click, leaves the overlay its
// graphic and the operator learns why, the overlay named as its graphics folder names it.
TEST_F(OverlayViewTest, AnUnreadableGraphicLeavesTheOverlayItsGraphicAndSaysWhy) {
    // The noun in the message depends on the category: both BORDERS and PHOTO FRAMES make it a
    // frame, SCHOOL LOGOS a logo, and BACKGROUNDS gets the general word.
    const struct {
        const char* category;
        const char* says;
    } cases[] = {
        {"BORDERS", "so the frame keeps its graphic"},
        {"PHOTO FRAMES", "so the frame keeps its graphic"},
        {"SCHOOL LOGOS", "so the logo keeps its graphic"},
        {"BACKGROUNDS", "so the overlay keeps its graphic"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.category);
        addGraphic(c.category, "BANNER.PNG", {128, 32}, Qt::red);
        // The name ends in .PNG, so the strip lists the file, but its text cannot be decoded as an
        // image. The temporary stream closes at the end of the statement, so the file is complete
        // before the strip opens.
        std::ofstream(disk() / kOverlayGraphics / c.category / "BROKEN.PNG", std::ios::binary) << "not a picture";
        fFirstObject->SetNewFile(FSSpec{0, 0, Str63("BANNER.PNG")}, Str31(c.category));
        // The overlay needs a picture beforehand, or the later check that it keeps one would prove
        // nothing.
        fFirst->SetOffscreen(getGraphicOnOffscreen(Str255("BANNER.PNG"), Str255(c.category), true), 10);
        altClick(*fFirst);
        ASSERT_NE(fFirst->GetSettingsWindow(), nullptr);
        auto* strip = findSubViewAs<TFolderOverlayList>(*fFirst->GetSettingsWindow(), fourCC("smpc"));
        ASSERT_NE(strip, nullptr);
        // Columns count from 1, so 0 means not found. The file is looked up by name because its
        // place varies with the category: BORDERS also holds OVAL.PNG.
        short broken = 0;
        for (short column = 1; column <= short(strip->CountFiles()); ++column)
            if (strip->GetFileName(column) == "BROKEN.PNG")
                broken = column;
        ASSERT_GT(broken, 0) << "the strip lists the file";
        const QPoint at = strip->GetCellRect({1, broken}).center();
        // Made anew in each pass and only after the strip is open, so the single message expected
        // below belongs to the clicks on the broken file.
        CRecordingAlerts alerts;
        // The clicks go to the viewport, since that is the widget of a QTableView that receives
        // mouse events for its cells.
        QTest::mouseClick(strip->GetTable()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(strip->GetTable()->viewport(), Qt::LeftButton, {}, at);
        vorn::test::processEvents();

        EXPECT_EQ(fFirstObject->fGraphicFile.name, Str63("BANNER.PNG"));
        EXPECT_NE(fFirst->GetOffscreen(), nullptr) << "the overlay keeps its picture";
        EXPECT_TRUE(fFirst->IsFramed());
        EXPECT_EQ(strip->GetCurrentFile(), Str31("BANNER.PNG"));
        ASSERT_EQ(alerts.fMessages.size(), 1u);
        EXPECT_NE(alerts.fMessages[0].find("\"BROKEN.PNG\" could not be read"), std::string::npos)
            << alerts.fMessages[0];
        EXPECT_NE(alerts.fMessages[0].find(c.says), std::string::npos) << alerts.fMessages[0];
        // Gives up the overlay before the next category, so that the next Alt-click starts afresh
        // with the new file and category.
        fFirst->ResignTarget();
        vorn::test::processEvents();
    }
}

TEST_F(OverlayViewTest, ANewGraphicTakesItsModeAndATextsPictureKeepsIt) {
    fFirst->SetOffscreen(getGraphicOnOffscreen(Str255("OVAL.PNG"), Str255("BORDERS"), true), 4);
    EXPECT_TRUE(fFirst->HasChanged());
    // SetNewOffscreen takes no mode, so the 4 set above has to survive the change, here even a
    // change to no picture at all.
    fFirst->SetNewOffscreen(nullptr);
    EXPECT_EQ(fFirst->GetDrawMode(), 4) << "a text's new picture keeps the mode";
}

// Composited into a white page: a group photo (mode 4) is fitted, a graphic (mode 10) covers.
TEST_F(OverlayViewTest, CompositingFitsAGroupPhotoAndCoversWithAGraphic) {
    // Returns the first and last red rows along the pixel column x = 50, or {-1, -1} if there are
    // none; rows between them are not checked for gaps. At four bytes a pixel, red is read from
    // byte 1 and green from byte 2, and the low green is what keeps white from counting as red.
    const auto redRows = [](GWorldPtr page) {
        theGworldInfoStruct info;
        initializeMyGworldInfo(&info);
        info.gworld = page;
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value and this lambda
        // returns a pair.
        EXPECT_TRUE(getMyGworldInfo(&info));
        int first = -1, last = -1;
        for (SInt32 y = 0; y < info.height; ++y) {
            const auto* p = reinterpret_cast<const UInt8*>(info.baseAddr + size_t(y) * size_t(info.rowBytes) + 50 * 4);
            if (p[1] > 200 && p[2] < 60) {
                first = first < 0 ? int(y) : first;
                last = int(y);
            }
        }
        mySetPixelsState(info.pixMap, info.pixState);
        return std::pair{first, last};
    };
    const Rect pageBounds{0, 0, 100, 100};
    // The graphic is 50 wide and 25 high, the page 100 by 100. Fitted, it grows by min(100/50,
    // 100/25) = 2 to 100 by 50 and is centred, leaving (100 - 50) / 2 = 25 rows free above: rows
    // 25 to 74. Covering, it has to reach the full height, rows 0 to 99.
    for (const auto& [mode, rows] : {std::pair{short(4), std::pair{25, 74}}, std::pair{short(10), std::pair{0, 99}}}) {
        GWorldPtr page = myNewGWorld(&pageBounds);
        ASSERT_NE(page, nullptr);
        const Rect graphicBounds{0, 0, 25, 50};
        GWorldPtr graphic = myNewGWorld(&graphicBounds);
        ASSERT_TRUE(fillPixelMap(graphic, 0xFF0000));
        fFirst->SetOffscreen(graphic, mode);
        fFirst->DrawWithOffset(page, pageBounds, false);
        EXPECT_EQ(redRows(page), rows) << mode;
        myDisposeGWorld(page);
    }
}

} // namespace
} // namespace vorn

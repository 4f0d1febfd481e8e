// One image node of the drop page in its window: selection by click and Shift-click, the arrow
// keys shifting a selected node's picture, thumbnails and other nodes' images dropped on a node
// (a move, or a copy with Option), a Control-press dragging a node's image to another node,
// Delete asking before a node is emptied, and the rotate commands.

#include "windows/droppage/DropPreviewImage.h"

#include "droppage/DropNodeRules.h"

#include "droppage/DropPageFakes.h"
#include "windows/droppage/DragAndDropToolWindow.h"
#include "windows/droppage/DropPageViewClasses.h"
#include "windows/droppage/DropPageWindow.h"
#include "imaging/Offscreen.h"
#include "layout/LayoutTestSupport.h"
#include "layout/files/TemplateFile.h"
#include "platform/framework/Application.h"
#include "platform/framework/Cursors.h"
#include "platform/framework/KeyEvents.h"
#include "windows/framework/TickPulse.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "printing/host/PrintRequestHost.h"
#include "printing/request/GeneralPrintHandler.h"
#include "windows/printing/PrintPreview.h"
#include "windows/framework/OffscreenPicture.h"
#include "windows/framework/OffscreenImage.h"
#include "windows/framework/Controls.h"
#include "sittings/ChangeCodes.h"
#include "sittings/ImageFileObject.h"
#include "support/RecordingAlerts.h"
#include "support/WindowTestKit.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/files/FolderTreeFixture.h"
#include "utilities/operator/HeadlessAlerts.h"
#include "utilities/operator/UserMessages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSlider>
#include <QWidget>

namespace {

// Each image of the sitting its own colour on the left half and black on the right, so a
// slot's pixels tell which image it shows and where the picture was shifted to.
class THalvesPictures : public vorn::MDropPictureSource {
public:
    vorn::tDropPicture LoadPicture(short position) override {
        const Rect bounds{0, 0, 120, 120};
        vorn::tDropPicture picture = vorn::adoptDropPicture(myNewColoredGWorld(&bounds, RGBColor{0, 0, 0}));
        const Rect left{0, 0, 120, 60};
        GWorldPtr half = myNewColoredGWorld(&left, colourOf(position));
        (void)copyGWorldToGWorld(half, picture.get(), &left, &left);
        myDisposeGWorld(half);
        return picture;
    }
    static RGBColor colourOf(short position) {
        static const RGBColor colours[] = {{0xFFFF, 0, 0}, {0, 0xFFFF, 0}, {0, 0, 0xFFFF}, {0xFFFF, 0xFFFF, 0}};
        return colours[(position - 1) % 4];
    }
    static QColor qColourOf(short position) {
        const RGBColor c = colourOf(position);
        return QColor(c.red >> 8, c.green >> 8, c.blue >> 8);
    }
};

class DropPreviewImageTest : public DropPageFolderTest {
protected:
    void SetUp() override {
        DropPageFolderTest::SetUp();
        // Three square slots side by side, filled by cropping; the last one with a border.
        tTemplateLayout layout;
        layout.pageWidth = 720;
        layout.pageHeight = 288;
        layout.inchWidth = 10;
        layout.inchHeight = 4;
        for (int i = 0; i < 3; ++i) {
            auto slot = TImageObject::New(pointsRect(36, 36 + i * 228, 252, 252 + i * 228));
            slot->fResizeMode = 1;
            if (i == 2) {
                slot->fBorder = 1;
                slot->fBorderWidth = 8;
                slot->fBorderColor = RGBColor{0xFFFF, 0x8000, 0};
            }
            layout.objects.push_back(std::move(slot));
        }
        const tBytes bytes = writtenTemplate(layout);
        writeFile("App/Templates/Three Squares", std::string(bytes.begin(), bytes.end()));
        fSitting.fCount = 4;
        fApplication.SetTickSource([this] { return fTicks; });
        flushKeyEvents();
        THeadlessAlerts::shared().reset();

        fPage = openDropPage(fKit, QSize(900, 420), fSitting, fPictures, "Three Squares");
    }
    void TearDown() override {
        fKit.reset();
        THeadlessAlerts::shared().reset();
        flushKeyEvents();
        FolderTreeTest::TearDown();
    }

    TDropPreviewImage& node(int index) { return dropNodeView(*fPage, index); }
    // A point of a slot in the page view's coordinates, at fractions of its width and height.
    QPoint inSlot(int index, double across = 0.5, double down = 0.5) {
        const Rect& frame = node(index).GetFrame();
        return fPage->GetPageFrame().topLeft() +
               QPoint(frame.left + int(frame.width() * across), frame.top + int(frame.height() * down));
    }
    QColor shownAt(QPoint where) {
        vorn::test::processEvents();
        return widgetOf(*fPage)->grab().toImage().pixelColor(where);
    }
    std::vector<short> shownImages() {
        std::vector<short> positions;
        for (vorn::TDropNode* n : fPage->GetPage().Nodes())
            positions.push_back(n->ImagePosition());
        return positions;
    }
    std::vector<bool> selection() {
        std::vector<bool> selected;
        for (vorn::TDropNode* n : fPage->GetPage().Nodes())
            selected.push_back(n->IsSelected());
        return selected;
    }
    void dropThumbnail(short image, int slot) {
        const QPoint at = inSlot(slot);
        TImagePackage package(fPage, at, image);
        TDragHandler* handler = FindDragHandler(ViewToGlobalPt(*fPage, at), package);
        ASSERT_NE(handler, nullptr) << "nothing takes a thumbnail there";
        handler->HandleDrop(ViewToGlobalPt(*fPage, at), package);
        vorn::test::processEvents();
    }
    void fill() {
        fPage->GetPage().fFirstDragDone = true;
        for (short i = 0; i < 3; ++i)
            dropThumbnail(short(i + 1), i);
    }
    static bool near(const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 && std::abs(a.blue() - b.blue()) < 24;
    }

    // Lets `ticks` ticks pass, one pulse a tick, as the timer would give them.
    void pass(UInt32 ticks) {
        for (UInt32 tick = 0; tick < ticks; ++tick) {
            ++fTicks;
            pulseTickTimers();
        }
        vorn::test::runPostedCommands();
    }
    // The mouse moved over the page with the modifiers held, no button down.
    void hover(QPoint where, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* widget = widgetOf(*fPage);
        QMouseEvent move(QEvent::MouseMove, where, widget->mapToGlobal(where), Qt::NoButton, Qt::NoButton, modifiers);
        QApplication::sendEvent(widget, &move);
    }

    UInt32 fTicks = 1000;
    TApplication fApplication;
    TFakeDropSitting fSitting;
    THalvesPictures fPictures;
    std::unique_ptr<vorn::test::CWindowKit> fKit;
    TDropView* fPage = nullptr;
};

TEST_F(DropPreviewImageTest, ClickSelectsOneNodeAndShiftClickDeselectsIt) {
    fill();
    fKit->press(kDropViewId, inSlot(0));
    fKit->release(kDropViewId, inSlot(0));
    EXPECT_EQ(selection(), (std::vector<bool>{true, false, false}));
    fKit->press(kDropViewId, inSlot(2));
    fKit->release(kDropViewId, inSlot(2));
    EXPECT_EQ(selection(), (std::vector<bool>{false, false, true}));
    // Shift on the selected node deselects it; on another selects that one alone.
    fKit->press(kDropViewId, inSlot(2), Qt::ShiftModifier);
    fKit->release(kDropViewId, inSlot(2));
    EXPECT_EQ(selection(), (std::vector<bool>{false, false, false}));
    fKit->press(kDropViewId, inSlot(1), Qt::ShiftModifier);
    fKit->release(kDropViewId, inSlot(1));
    EXPECT_EQ(selection(), (std::vector<bool>{false, true, false}));
    // The selected node shows its frame; the others do not.
    const Rect& frame = node(1).GetFrame();
    const QPoint corner = fPage->GetPageFrame().topLeft() + QPoint(frame.left + 1, frame.top + frame.height() / 3);
    EXPECT_TRUE(near(shownAt(corner), QColor(0x20, 0x70, 0xE0))) << shownAt(corner).name().toStdString();
}

// Under the page's zoom tool a click zooms the selected node's picture in and an Option-click
// out, the Option key held as Alt or, where a desktop takes Alt-presses, as Shift+Alt (which
// is no Shift-click: the node stays selected).
TEST_F(DropPreviewImageTest, TheZoomToolZoomsOutByAnOptionClickHeldAsAltOrShiftAlt) {
    fill();
    fKit->press(kDropViewId, inSlot(0));
    fKit->release(kDropViewId, inSlot(0));
    TWindow* tools = fPage->GetToolWindow();
    auto* panel = tools ? findSubViewAs<TPopup>(*tools, fourCC("opti")) : nullptr;
    ASSERT_NE(panel, nullptr) << "the page's tool window came with the selection";
    panel->Choose(4);
    ASSERT_EQ(fPage->GetCurrentTool(), fourCC("zoom"));
    const struct {
        const char* name;
        Qt::KeyboardModifiers held;
        int zoomStep;
    } clicks[] = {
        {"a click", Qt::NoModifier, 1},
        {"a click", Qt::NoModifier, 1},
        {"Alt", Qt::AltModifier, -1},
        {"a click", Qt::NoModifier, 1},
        {"Shift+Alt", Qt::ShiftModifier | Qt::AltModifier, -1},
    };
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.name);
        const short before = node(0).GetPicture().Zoom();
        fKit->press(kDropViewId, inSlot(0), click.held);
        fKit->release(kDropViewId, inSlot(0));
        EXPECT_EQ(node(0).GetPicture().Zoom(), before + click.zoomStep);
        EXPECT_TRUE(node(0).GetNode().IsSelected());
    }
    // The cursor says so before the click.
    hover(inSlot(0), Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_EQ(shownCursorID(), vorn::kDropCursorZoomOut);
}

TEST_F(DropPreviewImageTest, ArrowKeysShiftTheSelectedNodesPicture) {
    fill();
    // The colour half ends in the middle of the square slot.
    const QPoint rightOfMiddle = inSlot(0, 0.56);
    EXPECT_TRUE(near(shownAt(rightOfMiddle), Qt::black));
    // Unselected, the arrows leave the picture alone.
    fKit->key(Qt::Key_Right);
    EXPECT_EQ(node(0).GetPicture().Shift(), (Point{0, 0}));

    fKit->press(kDropViewId, inSlot(0));
    fKit->release(kDropViewId, inSlot(0));
    for (int i = 0; i < 6; ++i)
        fKit->key(Qt::Key_Right);
    fKit->key(Qt::Key_Up);
    EXPECT_EQ(node(0).GetPicture().Shift(), (Point{-3, 18}));
    EXPECT_TRUE(near(shownAt(rightOfMiddle), THalvesPictures::qColourOf(1))) << "the picture moved right";
    fKit->key(Qt::Key_Plus);
    EXPECT_EQ(node(0).GetPicture().Zoom(), 1);
    // The other nodes are untouched.
    EXPECT_EQ(node(1).GetPicture().Shift(), (Point{0, 0}));
}

TEST_F(DropPreviewImageTest, ThumbnailDroppedOnANodeShowsItWithTheSlotsBorder) {
    fPage->GetPage().fFirstDragDone = true;
    dropThumbnail(3, 2);
    EXPECT_EQ(shownImages(), (std::vector<short>{0, 0, 3}));
    EXPECT_TRUE(near(shownAt(inSlot(2, 0.25)), THalvesPictures::qColourOf(3)));
    EXPECT_TRUE(near(shownAt(inSlot(2, 0.005)), QColor(0xFF, 0x80, 0))) << "the border";
    EXPECT_TRUE(near(shownAt(inSlot(0, 0.005)), QColor(0xE8, 0xE8, 0xE8))) << "an empty slot";
    const auto shot = fKit->screenshot("drop-nodes-filled");
    EXPECT_TRUE(std::filesystem::exists(shot));
}

TEST_F(DropPreviewImageTest, NodeImageDroppedOnAnotherMovesItOrCopiesIt) {
    struct Case {
        const char* name;
        bool copy;
        std::vector<short> shown;
    };
    for (const Case& c : {Case{"move", false, {0, 1, 3}}, Case{"copy", true, {1, 1, 3}}}) {
        SCOPED_TRACE(c.name);
        fill();
        fSitting.fAnnounced.clear();
        TNodeImagePackage package(&node(0), QPoint(5, 5), node(0).GetExtent());
        package.SetCopy(c.copy);
        const QPoint at = ViewToGlobalPt(*fPage, inSlot(1));
        TDragHandler* handler = FindDragHandler(at, package);
        ASSERT_NE(handler, nullptr);
        handler->HandleDrop(at, package);
        vorn::test::processEvents();
        EXPECT_EQ(shownImages(), c.shown);
        EXPECT_EQ(fSitting.fAnnounced, std::vector<long>{cImageChosenByHand});
        EXPECT_TRUE(near(shownAt(inSlot(1, 0.25)), THalvesPictures::qColourOf(1)));
        EXPECT_EQ(near(shownAt(inSlot(0, 0.25)), THalvesPictures::qColourOf(1)), c.copy);
    }
    // Onto itself nothing happens.
    fill();
    fSitting.fAnnounced.clear();
    TNodeImagePackage package(&node(0), QPoint(5, 5), node(0).GetExtent());
    const QPoint at = ViewToGlobalPt(*fPage, inSlot(0));
    FindDragHandler(at, package)->HandleDrop(at, package);
    EXPECT_EQ(shownImages(), (std::vector<short>{1, 2, 3}));
    EXPECT_TRUE(fSitting.fAnnounced.empty());
}

TEST_F(DropPreviewImageTest, ControlPressOnASelectedNodeDragsItsImageToAnother) {
    fill();
    fKit->press(kDropViewId, inSlot(0));
    fKit->release(kDropViewId, inSlot(0));
    // A short Control-click is no drag, however long one waits afterwards.
    fKit->press(kDropViewId, inSlot(0), Qt::ControlModifier);
    fKit->release(kDropViewId, inSlot(0));
    pass(TDropPreviewImage::kDragPauseTicks + 5);
    EXPECT_EQ(shownImages(), (std::vector<short>{1, 2, 3}));
    // Held, the drag starts after the pause.
    fKit->press(kDropViewId, inSlot(0), Qt::ControlModifier);
    pass(TDropPreviewImage::kDragPauseTicks);
    for (int step = 1; step <= 4; ++step)
        fKit->moveMouse(kDropViewId, inSlot(0) + (inSlot(2) - inSlot(0)) * step / 4);
    fKit->release(kDropViewId, inSlot(2));
    EXPECT_EQ(shownImages(), (std::vector<short>{0, 2, 1}));
}

TEST_F(DropPreviewImageTest, DraggingUnderTheShiftAndZoomToolShiftsThePictureQuicklyUntilRelease) {
    fill();
    fKit->press(kDropViewId, inSlot(0));
    fKit->release(kDropViewId, inSlot(0));
    // With the shift-and-zoom window showing, its tool is the page's.
    std::unique_ptr<TWindow> shiftZoom = NewWindowFromDesigner("<ui version=\"4.0\"><widget class=\"QWidget\" name=\"shzo\"/></ui>");
    shiftZoom->Show(true);
    ASSERT_EQ(fPage->GetCurrentTool(), kShiftZoomTool);

    TDropPreviewImage& first = node(0);
    const QPoint from = inSlot(0, 0.3), to = inSlot(0, 0.3) + QPoint(20, 0);
    fKit->press(kDropViewId, from);
    fKit->moveMouse(kDropViewId, from + QPoint(10, 0));
    EXPECT_TRUE(first.GetPicture().IsDragging());
    fKit->moveMouse(kDropViewId, to);
    fKit->release(kDropViewId, to);
    EXPECT_FALSE(first.GetPicture().IsDragging());
    EXPECT_EQ(first.GetPicture().Shift().v, 0);
    EXPECT_GT(first.GetPicture().Shift().h, 0);
    EXPECT_TRUE(near(shownAt(inSlot(0, 0.55)), THalvesPictures::qColourOf(1))) << "the picture followed the mouse";
    EXPECT_EQ(node(1).GetPicture().Shift(), (Point{0, 0}));
    EXPECT_TRUE(std::filesystem::exists(fKit->screenshot("drop-node-shifted-selected")));
    shiftZoom->Show(false);
}

TEST_F(DropPreviewImageTest, DeleteAsksBeforeEmptyingTheSelectedNode) {
    fill();
    // Not selected: nothing asked.
    node(1).DoKeyEvent(tKeyEvent{8, 0});
    EXPECT_EQ(THeadlessAlerts::shared().shownCount(), 0u);

    fKit->press(kDropViewId, inSlot(1));
    fKit->release(kDropViewId, inSlot(1));
    for (short answer : {short(2), short(1)}) {
        THeadlessAlerts::shared().queueAnswer(vorn::kEmptyNodeAlert, answer);
        fKit->key(Qt::Key_Backspace);
    }
    ASSERT_EQ(THeadlessAlerts::shared().shownCount(), 2u);
    EXPECT_EQ(THeadlessAlerts::shared().lastShown()->alertID, vorn::kEmptyNodeAlert);
    EXPECT_EQ(shownImages(), (std::vector<short>{1, 0, 3}));
    EXPECT_TRUE(near(shownAt(inSlot(1, 0.1)), QColor(0xE8, 0xE8, 0xE8)));
    EXPECT_EQ(selection(), (std::vector<bool>{false, false, false}));
    ASSERT_NE(fPage->GetToolWindow(), nullptr);
    EXPECT_FALSE(fPage->GetToolWindow()->IsShown()) << "the tool window goes with the selection";
}

TEST_F(DropPreviewImageTest, RotateCommandsTurnOnlyTheSelectedNode) {
    fill();
    node(0).DoMenuCommand(cRotate180);
    EXPECT_EQ(node(0).GetPicture().Turn(), 0);
    fKit->press(kDropViewId, inSlot(0));
    fKit->release(kDropViewId, inSlot(0));
    node(0).DoMenuCommand(cRotate180);
    EXPECT_EQ(node(0).GetPicture().Turn(), 180);
    // Turned half way, the colour half is on the right.
    EXPECT_TRUE(near(shownAt(inSlot(0, 0.75)), THalvesPictures::qColourOf(1)));
    EXPECT_TRUE(near(shownAt(inSlot(0, 0.25)), Qt::black));
}

TEST_F(DropPreviewImageTest, AHeldArrowKeyDrawsQuicklyUntilItIsLetGo) {
    fill();
    fKit->press(kDropViewId, inSlot(0));
    fKit->release(kDropViewId, inSlot(0));
    const vorn::TDropImagePicture& picture = node(0).GetPicture();
    fKit->holdKey(Qt::Key_Right, 3);
    EXPECT_TRUE(picture.IsDragging()) << "quick copies while the key repeats";
    EXPECT_EQ(picture.Shift(), (Point{0, 12}));
    fKit->releaseKey(Qt::Key_Right);
    EXPECT_FALSE(picture.IsDragging()) << "the full-quality picture comes at the release";
    EXPECT_EQ(picture.Shift(), (Point{0, 12}));
    EXPECT_TRUE(near(shownAt(inSlot(0, 0.55)), THalvesPictures::qColourOf(1)));
    // A zoom key too; another key leaves the state alone.
    fKit->holdKey(Qt::Key_Plus, 1);
    EXPECT_TRUE(picture.IsDragging());
    fKit->releaseKey(Qt::Key_Plus);
    EXPECT_FALSE(picture.IsDragging());
    EXPECT_EQ(picture.Zoom(), 2);
}

TEST_F(DropPreviewImageTest, TheCursorOverANodeFollowsTheToolAndTheKeysHeld) {
    fill();
    // Unselected: the arrow.
    hover(inSlot(1));
    EXPECT_EQ(shownCursorID(), 0);
    fKit->press(kDropViewId, inSlot(1));
    fKit->release(kDropViewId, inSlot(1));
    std::unique_ptr<TWindow> shiftZoom = NewWindowFromDesigner("<ui version=\"4.0\"><widget class=\"QWidget\" name=\"shzo\"/></ui>");
    shiftZoom->Show(true);
    struct tHover {
        QPoint where;
        Qt::KeyboardModifiers modifiers;
        short cursor;
    };
    const tHover hovers[] = {
        {inSlot(1), Qt::NoModifier, vorn::kDropCursorHand},
        {inSlot(1), Qt::ControlModifier, vorn::kDropCursorDrag},
        {inSlot(1), Qt::ControlModifier | Qt::AltModifier, vorn::kDropCursorDragCopy},
        {inSlot(0), Qt::NoModifier, 0},
        {fPage->GetPageFrame().topLeft() + QPoint(3, 3), Qt::NoModifier, 0},
    };
    for (const tHover& h : hovers) {
        hover(h.where, h.modifiers);
        EXPECT_EQ(shownCursorID(), h.cursor) << h.where.x() << " " << int(h.modifiers);
    }
    shiftZoom->Show(false);
}

TEST_F(DropPreviewImageTest, ADoubleClickInTheChromaKeyTemplateModeShowsTheKeyedPageZoomed) {
    registerPrintPreviewClasses();
    const tNewOneUpPrefStruct before = *getMyNewOneUpPrefs();
    getMyNewOneUpPrefs()->ckPreviewMode = kChromaKeyPreviewPage;
    getMyNewOneUpPrefs()->ckPreviewResolution = 36;
    // The nodes stay empty: their pictures come from the sitting's files only when printed.
    // Outside the keyed page modes a double click shows nothing more.
    fKit->doubleClick(kDropViewId, inSlot(0, 0.25));
    EXPECT_EQ(findWindowByIdentifier(fourCC("ppvw")), nullptr);

    fPage->SetWindowMode(6);
    QSize shown;
    QColor middle;
    vorn::test::whilePosed(fourCC("ppvw"), [&](TWindow& preview) {
        auto* picture = findSubViewAs<TOffscreenPicture>(preview, fourCC("view"));
        ASSERT_NE(picture, nullptr);
        const QImage image = offscreenToImage(picture->GetOffscreen());
        shown = image.size();
        middle = image.pixelColor(image.width() / 2, image.height() / 2);
        findSubViewAs<TButton>(preview, fourCC("ok  "))->Press();
    });
    fKit->doubleClick(kDropViewId, inSlot(0, 0.25));
    vorn::test::processEvents();
    // The whole 10 by 4 inch page at the preview resolution.
    EXPECT_EQ(shown, QSize(360, 144));
    EXPECT_EQ(middle, QColor(Qt::white)) << middle.name().toStdString();
    EXPECT_TRUE(node(0).IsSelected());
    *getMyNewOneUpPrefs() = before;
}

TEST_F(DropPreviewImageTest, AnotherViewOfTheWindowTakingTheKeysDeselectsTheNode) {
    fill();
    fKit->press(kDropViewId, inSlot(1));
    fKit->release(kDropViewId, inSlot(1));
    ASSERT_EQ(selection(), (std::vector<bool>{false, true, false}));
    ASSERT_NE(fPage->GetToolWindow(), nullptr);
    ASSERT_TRUE(fPage->GetToolWindow()->IsShown());
    // The keys going to another node keep the page's selection as the page made it.
    fKit->press(kDropViewId, inSlot(2));
    fKit->release(kDropViewId, inSlot(2));
    EXPECT_EQ(selection(), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(fPage->GetToolWindow()->IsShown());
    // The page's window comes forward again: the node keeps the keys and its selection.
    QWidget* window = widgetOf(fKit->window());
    window->activateWindow();
    vorn::test::processEvents();
    ASSERT_TRUE(widgetOf(node(2))->hasFocus());
    EXPECT_EQ(selection(), (std::vector<bool>{false, false, true}));
    // A field of the same window takes them: the node is no longer worked on.
    auto* field = new QLineEdit(window);
    field->show();
    field->setFocus(Qt::MouseFocusReason);
    vorn::test::processEvents();
    EXPECT_EQ(selection(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(fPage->GetToolWindow()->IsShown());
}

TEST_F(DropPreviewImageTest, TheToolWindowsBoxesSayWhatANewImageKeepsOfTheNodesEditing) {
    fill();
    fKit->press(kDropViewId, inSlot(0));
    fKit->release(kDropViewId, inSlot(0));
    TWindow* tools = fPage->GetToolWindow();
    ASSERT_NE(tools, nullptr);
    vorn::test::CWindowKit toolKit(*tools);
    // The boxes sit under the triangle, which hides and shows them.
    ASSERT_TRUE(toolKit.isShown(fourCC("mtzo")));
    toolKit.screenshot("drop-tool-window-keep-boxes");
    qobject_cast<QAbstractButton*>(&toolKit.widget(fourCC("disc")))->click();
    EXPECT_FALSE(toolKit.isShown(fourCC("mtzo")));
    qobject_cast<QAbstractButton*>(&toolKit.widget(fourCC("disc")))->click();
    toolKit.click(fourCC("mtsh"));
    fKit->key(Qt::Key_Right);
    fKit->key(Qt::Key_Plus);
    widgetOf(*tools)->move(0, 3000); // clear of the page for the drop
    dropThumbnail(4, 0);
    // The zoom is kept, the shift (its box now off) is not.
    EXPECT_EQ(node(0).GetPicture().Zoom(), 1);
    EXPECT_EQ(node(0).GetPicture().Shift(), (Point{0, 0}));
    // Another node's image dropped on it is a new image as well.
    node(0).GetPicture().Offset(Point{0, 6});
    TNodeImagePackage package(&node(2), QPoint(5, 5), node(2).GetExtent());
    package.SetCopy(true);
    const QPoint at = ViewToGlobalPt(*fPage, inSlot(0));
    ASSERT_NE(FindDragHandler(at, package), nullptr);
    FindDragHandler(at, package)->HandleDrop(at, package);
    EXPECT_EQ(shownImages(), (std::vector<short>{3, 2, 3}));
    EXPECT_EQ(node(0).GetPicture().Zoom(), 1);
    EXPECT_EQ(node(0).GetPicture().Shift(), (Point{0, 0}));
    // On the colour panel, the sliders show the colour the new image keeps: none with its box off.
    fPage->ShowToolWindow();
    ASSERT_TRUE(node(0).IsSelected());
    myImageColorAdjustInfo warm;
    warm.light = 4;
    node(0).GetPicture().RedrawImageWithNewColorSettings(warm, true);
    toolKit.choose(fourCC("opti"), kColourPanel);
    ASSERT_EQ(static_cast<QSlider&>(toolKit.widget(fourCC("ligh"))).value(), 4);
    toolKit.click(fourCC("mtco"));
    dropThumbnail(1, 0);
    EXPECT_EQ(node(0).GetPicture().ColorAdjust().light, 0);
    EXPECT_EQ(static_cast<QSlider&>(toolKit.widget(fourCC("ligh"))).value(), 0);
}

TEST_F(DropPreviewImageTest, OnTheChromaKeyTemplatePageThePictureTakenOrClickedIsEdited) {
    // A stand-in for the all-tools window: its file name, an apply button and the angle view.
    std::unique_ptr<TWindow> allTools = NewWindowFromDesigner(
        "<ui version=\"4.0\"><widget class=\"QWidget\" name=\"natw\"><layout class=\"QVBoxLayout\">"
        "<item><widget class=\"QLabel\" name=\"file\"/></item>"
        "<item><widget class=\"QPushButton\" name=\"apac\"/></item>"
        "<item><widget class=\"QWidget\" name=\"anvw\"/></item></layout></widget></ui>");
    ASSERT_NE(allTools, nullptr);
    fPage->SetWindowMode(kChromaKeyTemplatePageMode);
    fPage->GetPage().fFirstDragDone = true;
    // Taking an image selects the node and edits it.
    dropThumbnail(2, 1);
    EXPECT_EQ(selection(), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(node(1).IsEditing());
    EXPECT_TRUE(allTools->IsShown());
    EXPECT_EQ(findSubViewAs<TStaticText>(*allTools, fourCC("file"))->GetText(), "IMG_2.JPG");
    EXPECT_FALSE(widgetOf(*allTools->FindSubView(fourCC("apac")))->isEnabled());
    EXPECT_FALSE(widgetOf(*allTools->FindSubView(fourCC("anvw")))->isEnabled()) << "the node is not turned";

    // With the window hidden, a click on another picture edits that one.
    dropThumbnail(3, 2);
    allTools->Show(false);
    fKit->press(kDropViewId, inSlot(1));
    fKit->release(kDropViewId, inSlot(1));
    EXPECT_EQ(selection(), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(allTools->IsShown());
    EXPECT_EQ(findSubViewAs<TStaticText>(*allTools, fourCC("file"))->GetText(), "IMG_2.JPG");
    // While it shows, a click is an ordinary one: a Shift-click deselects.
    fKit->press(kDropViewId, inSlot(1), Qt::ShiftModifier);
    fKit->release(kDropViewId, inSlot(1));
    EXPECT_EQ(selection(), (std::vector<bool>{false, false, false}));

    // An empty node is not edited: the operator is told to choose an image.
    CRecordingAlerts alerts;
    const MessageSettingSource messages = gMessageSettingSource.install([]() -> short { return 1; });
    node(0).StartEdit();
    gMessageSettingSource.install(messages);
    EXPECT_FALSE(node(0).IsEditing());
    EXPECT_EQ(alerts.fMessages, std::vector<std::string>{kSelectImageToEditMessage});
    allTools->Show(false);
}

// Records the canvas a print request prints when it asks for the review window (just before it
// renders), and the previews it shows.
class TPreviewRecordingHost : public MPrintRequestHost {
public:
    bool IsReviewWindowOpen() override {
        if (TGeneralPrintHandler* request = getCurrentPrintHandler())
            fCanvases.push_back(*request->GetCanvasBeingPrinted());
        return false;
    }
    short ShowPreview(GWorldPtr page) override {
        ++fPreviews;
        myDisposeGWorld(page);
        return 0;
    }
    int fPreviews = 0;
    std::vector<tNewCanvasSizesVersion14> fCanvases;
};

TEST_F(DropPreviewImageTest, TheZoomedKeyedPageKindsZeroAndTwo) {
    registerPrintPreviewClasses();
    const tNewOneUpPrefStruct before = *getMyNewOneUpPrefs();
    fill();
    fPage->SetWindowMode(kChromaKeyTemplatePageMode);
    // Kind 0: the node's picture at full screen, as the node shows it.
    QImage shown;
    vorn::test::whilePosed(fourCC("ppvw"), [&](TWindow& preview) {
        auto* picture = findSubViewAs<TOffscreenPicture>(preview, fourCC("view"));
        ASSERT_NE(picture, nullptr);
        shown = offscreenToImage(picture->GetOffscreen());
        findSubViewAs<TButton>(preview, fourCC("ok  "))->Press();
    });
    EXPECT_TRUE(node(1).ShowZoomed(kChromaKeyPreviewZoomed));
    ASSERT_EQ(shown.size(), QSize(120, 120));
    EXPECT_TRUE(near(shown.pixelColor(20, 60), THalvesPictures::qColourOf(2)));
    EXPECT_TRUE(near(shown.pixelColor(100, 60), Qt::black));
    EXPECT_TRUE(node(1).IsSelected()) << "in mode 6 the node shown is then selected";

    // Kind 2: the preview template printed as the canvas "Chromakey Preview" with preview on,
    // the page as its drop page. (The test's images have no files, so nothing is rendered.)
    TPreviewRecordingHost host;
    vorn::CInstallations installations;
    installations.Install(gPrintRequestHost, static_cast<MPrintRequestHost*>(&host));
    getMyNewOneUpPrefs()->ckPreviewTemplateName.assign("Three Squares");
    getMyNewOneUpPrefs()->ckPreviewResolution = 36;
    (void)node(0).ShowZoomed(kChromaKeyPreviewPrint);
    installations.Restore();
    ASSERT_FALSE(host.fCanvases.empty()) << "nothing was printed";
    const tNewCanvasSizesVersion14& canvas = host.fCanvases.back();
    EXPECT_EQ(canvas.name.toUtf8(), "Chromakey Preview");
    EXPECT_EQ(canvas.imageSource, kFillChosenImage);
    EXPECT_EQ(canvas.resolution, 36);
    EXPECT_EQ(canvas.templateFileName.toUtf8(), "Three Squares");
    EXPECT_EQ(host.fPreviews, 0) << "a failed page shows no preview";
    EXPECT_EQ(selection(), (std::vector<bool>{true, false, false}));
    *getMyNewOneUpPrefs() = before;
}

} // namespace

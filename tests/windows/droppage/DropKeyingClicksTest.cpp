// Clicks with the keying tool on a keyed node of the drop page: by the keying window of the page's
// mode and the manager's operation mode they pick the backdrop, take a point or a dragged
// rectangle of the node's picture into the key (undoable to the exact block), or open the colour
// tuning; a node over another keys over what lies beneath it now; any other tool, a hidden
// window or another page mode leaves the key alone.

#include "windows/droppage/DropKeyingClicks.h"

#include "chromakey/ChromaKeySettings.h"
#include "chromakey/KeyerManager.h"
#include "windows/chromakey/ChromaKeyTools.h"
#include "windows/chromakey/ChromaKeyViewClasses.h"
#include "windows/chromakey/ChromaKeyWindow.h"
#include "windows/chromakey/KeyViewDialogs.h"
#include "droppage/DropPageFakes.h"
#include "windows/droppage/AllToolsWindow.h"
#include "windows/droppage/ChromaKeyToolWindow.h"
#include "windows/droppage/DragAndDropToolWindow.h"
#include "windows/droppage/DropPageWindow.h"
#include "windows/droppage/TwoSlotPageFixture.h"
#include "imaging/LockedPixels.h"
#include "imaging/Offscreen.h"
#include "layout/LayoutTestSupport.h"
#include "layout/drawing/RotatedDrawing.h"
#include "layout/files/TemplateFile.h"
#include "platform/framework/Application.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "sittings/VORNFileHandler.h"

#include <QTabWidget>

#include <array>
#include <vector>

namespace {

constexpr short kDropPageMode = 3;
constexpr RGBColor kGreen{0, 0xFFFF, 0};
constexpr RGBColor kBlue{0, 0, 0xFFFF};
constexpr RGBColor kRed{0xFFFF, 0, 0};
constexpr RGBColor kOrange{0xFFFF, 0x8000, 0};
constexpr RGBColor kTeal{0, 0xC000, 0x8000};

// Image 1 is red all over, image 2 orange; image 3 a blue subject on its right half before a
// green screen, with a teal fringe along the screen's foot.
class TKeyingPictures : public vorn::MDropPictureSource {
public:
    vorn::tDropPicture LoadPicture(short position) override {
        const Rect bounds{0, 0, 100, 100};
        if (position != 3)
            return vorn::adoptDropPicture(myNewColoredGWorld(&bounds, position == 1 ? kRed : kOrange));
        vorn::tDropPicture picture = vorn::adoptDropPicture(myNewColoredGWorld(&bounds, kGreen));
        const Rect right{0, 50, 100, 100};
        GWorldPtr half = myNewColoredGWorld(&right, kBlue);
        (void)copyGWorldToGWorld(half, picture.get(), &right, &right);
        myDisposeGWorld(half);
        const Rect foot{85, 0, 100, 50};
        GWorldPtr fringe = myNewColoredGWorld(&foot, kTeal);
        (void)copyGWorldToGWorld(fringe, picture.get(), &foot, &foot);
        myDisposeGWorld(fringe);
        return picture;
    }
};

std::vector<unsigned char> blockOf(TKeyerMgr2& manager) { return fixcoefStoredBytes(*manager.GetParameters()); }

pixeli pixelAt(GWorldPtr world, QPoint at) {
    pixeli pixel{};
    EXPECT_EQ(TKeyerMgr::GetPixelValueFromGWorld(world, SInt16(at.x()), SInt16(at.y()), &pixel), 0)
        << "no pixel at " << at.x() << "," << at.y();
    return pixel;
}

std::vector<unsigned char> pixelsOf(GWorldPtr world) {
    Rect bounds{};
    GetPortBounds(world, &bounds);
    std::vector<unsigned char> bytes;
    for (int y = bounds.top; y < bounds.bottom; ++y)
        for (int x = bounds.left; x < bounds.right; ++x) {
            const pixeli p = pixelAt(world, QPoint(x, y));
            bytes.insert(bytes.end(), {UInt8(p.r), UInt8(p.g), UInt8(p.b)});
        }
    return bytes;
}

// Node 0 is a plain slot; node 1 a keyed one over its right part; node 2 a keyed square turned
// by a quarter, apart from both.
class DropKeyingClicksTest : public DropPageFolderTest {
protected:
    void SetUp() override {
        DropPageFolderTest::SetUp();
        registerChromaKeyViewClasses();
        tTemplateLayout layout;
        layout.pageWidth = 720;
        layout.pageHeight = 288;
        layout.inchWidth = 10;
        layout.inchHeight = 4;
        auto lower = TImageObject::New(pointsRect(36, 36, 252, 324));
        lower->fResizeMode = 1;
        auto keyed = TImageObject::New(pointsRect(36, 180, 252, 396));
        keyed->fResizeMode = 1;
        keyed->fComposite = true;
        auto turned = TImageObject::New(pointsRect(36, 468, 252, 684));
        turned->fResizeMode = 1;
        turned->fComposite = true;
        turned->fFreeAngle = 1;
        turned->fAngle = 90;
        turned->fAngleDirection = 2;
        layout.objects.push_back(std::move(lower));
        layout.objects.push_back(std::move(keyed));
        layout.objects.push_back(std::move(turned));
        const tBytes bytes = writtenTemplate(layout);
        writeFile("App/Templates/Keyed Slots", std::string(bytes.begin(), bytes.end()));
        fSitting.fCount = 3;
        fSurroundings.emplace();
        installKeyViewDialogs(fSurroundings->Installations());
        fPage = openDropPage(fKit, QSize(900, 400), fSitting, fPictures, "Keyed Slots");
        ASSERT_TRUE(fPage);
        fPage->GetPage().fFirstDragDone = true;
        fPage->GetPage().ShowImage(node(0).GetNode(), 1);
        for (int keyed : {1, 2}) {
            fPage->GetPage().ShowImage(node(keyed).GetNode(), 3);
            node(keyed).GetPicture().SetDoComposite(true);
        }
        fPage->NodesChanged();
        vorn::test::processEvents();
        ASSERT_NE(node(1).GetPicture().CompositeWorld(), nullptr) << "the keyed node was keyed over the page";
        // The operator keyed the green screen out already.
        for (int keyed : {1, 2}) {
            manager(keyed).SetOperationMode(kKeySelectBackground);
            ASSERT_TRUE(manager(keyed).Reshape(5, 5, true));
        }
        fPage->NodesChanged();
        vorn::test::processEvents();
    }
    void TearDown() override {
        // Closed windows are freed by the commands their closing posts.
        if (TWindow* tuning = findWindowByIdentifier(kColorTuningWindowID))
            tuning->Close();
        vorn::test::runPostedCommands();
        fKit.reset();
        fSurroundings.reset();
        FolderTreeTest::TearDown();
    }

    TDropPreviewImage& node(int index) { return dropNodeView(*fPage, index); }
    TKeyerMgr2& manager(int index) { return *node(index).GetChromaKeyMgr(); }
    // The node edited in the keying window of the page mode, shown on its keying tab or panel,
    // or on the shift-and-zoom one with `otherTool`: the all-tools window in mode 6, the
    // chroma-key tool window in mode 5, the page's own tool window in the others.
    TWindow& edit(int index, short mode, bool otherTool = false) {
        fPage->SetWindowMode(mode);
        gLastTab = kKeyingTab;
        node(index).Select();
        if (mode != kOneUpPageMode && mode != kChromaKeyTemplatePageMode) {
            vorn::test::processEvents();
            TWindow* tools = findWindowByIdentifier(kDropToolWindowId);
            EXPECT_NE(tools, nullptr);
            vorn::test::CWindowKit(*tools).choose(fourCC("opti"), otherTool ? kShiftAndZoomPanel : kKeyingPanel);
            return *tools;
        }
        node(index).StartEdit();
        vorn::test::processEvents();
        TWindow* tools =
            findWindowByIdentifier(mode == kChromaKeyTemplatePageMode ? kAllToolsWindowId : kChromaKeyToolWindowId);
        EXPECT_NE(tools, nullptr);
        const short keyingTab = mode == kChromaKeyTemplatePageMode ? short(kAllToolsKeyingTab) : short(kKeyingTab);
        widgetOf<QTabWidget>(*tools->FindSubView(fourCC("stab")))->setCurrentIndex((otherTool ? 1 : keyingTab) - 1);
        vorn::test::processEvents();
        return *tools;
    }
    // A point of the page view at a place of the node's frame (fractions of its size).
    QPoint inNode(int index, double across, double down) {
        const Rect& frame = node(index).GetFrame();
        return fPage->GetPageFrame().topLeft() +
               QPoint(frame.left + int(frame.width() * across), frame.top + int(frame.height() * down));
    }
    QPoint local(int index, QPoint inPage) {
        const Rect& frame = node(index).GetFrame();
        return inPage - fPage->GetPageFrame().topLeft() - QPoint(frame.left, frame.top);
    }

    std::optional<CToolWindowSurroundings> fSurroundings;
    TApplication fApplication;
    TFakeDropSitting fSitting;
    TKeyingPictures fPictures;
    std::unique_ptr<vorn::test::CWindowKit> fKit;
    TDropView* fPage = nullptr;
};

// --- Clicks over operation modes and windows ---

enum class eShown { kKeyingTab, kOtherTab, kHidden };

struct tClickCase {
    const char* name;
    short editMode;   // the page mode the node is edited in
    short clickMode;  // the page mode at the click
    eShown shown;
    short operation;
    // Where in the node the drag starts (the teal fringe of the green screen, keyed out already).
    double across;
    double down;
    // What the click changed.
    bool backdropPicked;
    CommandNumber command; // the undoable command it left, 0 for none
    bool blockChanged; // the colour tuning binds the colour into the key as it opens
    bool tuningOpen;
};

void PrintTo(const tClickCase& c, std::ostream* out) { *out << c.name; }

class DropKeyingClickTable : public DropKeyingClicksTest, public ::testing::WithParamInterface<tClickCase> {};

TEST_P(DropKeyingClickTable, TheClickDoesWhatTheWindowAndModeSay) {
    const tClickCase& c = GetParam();
    TWindow& tools = edit(1, c.editMode, c.shown == eShown::kOtherTab);
    if (c.shown == eShown::kHidden)
        tools.Show(false);
    fPage->SetWindowMode(c.clickMode);
    manager(1).SetOperationMode(c.operation);
    const std::vector<unsigned char> before = blockOf(manager(1));
    ASSERT_FALSE(node(1).GetKeying().BackdropPicked());
    ASSERT_EQ(fApplication.GetLastCommand(), nullptr);

    fKit->dragWithin(kDropViewId, inNode(1, c.across, c.down), inNode(1, c.across + 0.1, c.down + 0.05));

    EXPECT_EQ(node(1).GetKeying().BackdropPicked(), c.backdropPicked);
    if (c.backdropPicked) {
        // The teal under the press.
        const RGBColor backdrop = node(1).GetKeying().BackdropColor();
        EXPECT_EQ(backdrop.red >> 8, kTeal.red >> 8);
        EXPECT_EQ(backdrop.green >> 8, kTeal.green >> 8);
        EXPECT_EQ(backdrop.blue >> 8, kTeal.blue >> 8);
    }
    TCommand* last = fApplication.GetLastCommand();
    EXPECT_EQ(last ? last->GetCommandNumber() : 0, c.command);
    EXPECT_EQ(blockOf(manager(1)) != before, c.blockChanged);
    EXPECT_EQ(findWindowByIdentifier(kColorTuningWindowID) != nullptr, c.tuningOpen);
    EXPECT_EQ(manager(1).GetOperationMode(), c.operation) << "the operator's mode stays";
}

INSTANTIATE_TEST_SUITE_P(
    OperationModesAndWindows, DropKeyingClickTable,
    ::testing::Values(
        tClickCase{"one_up_point_sample", kOneUpPageMode, kOneUpPageMode, eShown::kKeyingTab, kKeySelectBackground, 0.2, 0.9,
                   true, cKeyPointSample, true, false},
        tClickCase{"one_up_clean_background", kOneUpPageMode, kOneUpPageMode, eShown::kKeyingTab, kKeyCleanBackground, 0.2, 0.9,
                   false, cKeyRectangleSample, true, false},
        tClickCase{"one_up_clean_foreground", kOneUpPageMode, kOneUpPageMode, eShown::kKeyingTab, kKeyCleanForeground, 0.2, 0.9,
                   false, cKeyRectangleSample, true, false},
        tClickCase{"one_up_fine_tune", kOneUpPageMode, kOneUpPageMode, eShown::kKeyingTab, kKeyFineTune, 0.2, 0.4, false, 0,
                   true, true},
        tClickCase{"template_point_sample", kChromaKeyTemplatePageMode, kChromaKeyTemplatePageMode,
                   eShown::kKeyingTab, kKeySelectBackground, 0.2, 0.9, true, cKeyPointSample, true, false},
        tClickCase{"template_clean_background", kChromaKeyTemplatePageMode, kChromaKeyTemplatePageMode,
                   eShown::kKeyingTab, kKeyCleanBackground, 0.2, 0.9, false, cKeyRectangleSample, true, false},
        tClickCase{"template_fine_tune", kChromaKeyTemplatePageMode, kChromaKeyTemplatePageMode, eShown::kKeyingTab,
                   kKeyFineTune, 0.2, 0.4, false, 0, true, true},
        tClickCase{"drop_page_point_sample", kDropPageMode, kDropPageMode, eShown::kKeyingTab, kKeySelectBackground,
                   0.2, 0.9, true, cKeyPointSample, true, false},
        tClickCase{"drop_page_clean_background", kDropPageMode, kDropPageMode, eShown::kKeyingTab, kKeyCleanBackground,
                   0.2, 0.9, false, cKeyRectangleSample, true, false},
        tClickCase{"drop_page_fine_tune", kDropPageMode, kDropPageMode, eShown::kKeyingTab, kKeyFineTune, 0.2, 0.4,
                   false, 0, true, true},
        // The keying window of the page mode hidden: the click edits or selects the node only.
        tClickCase{"template_window_hidden", kChromaKeyTemplatePageMode, kChromaKeyTemplatePageMode, eShown::kHidden,
                   kKeySelectBackground, 0.2, 0.9, false, 0, false, false},
        tClickCase{"one_up_window_hidden", kOneUpPageMode, kOneUpPageMode, eShown::kHidden, kKeySelectBackground, 0.2, 0.9,
                   false, 0, false, false},
        tClickCase{"drop_page_window_hidden", kDropPageMode, kDropPageMode, eShown::kHidden, kKeySelectBackground, 0.2,
                   0.9, false, 0, false, false},
        // A keying window shown in another page mode than its own.
        tClickCase{"page_tools_on_the_one_up_page", kDropPageMode, kOneUpPageMode, eShown::kKeyingTab,
                   kKeySelectBackground, 0.2, 0.9, false, 0, false, false},
        tClickCase{"chroma_key_tools_on_the_drop_page", kOneUpPageMode, 3, eShown::kKeyingTab, kKeySelectBackground, 0.2, 0.9,
                   false, 0, false, false},
        tClickCase{"all_tools_on_the_one_up_page", kChromaKeyTemplatePageMode, kOneUpPageMode, eShown::kKeyingTab,
                   kKeySelectBackground, 0.2, 0.9, false, 0, false, false},
        // Another tool than keying.
        tClickCase{"page_tools_shift_and_zoom", kDropPageMode, kDropPageMode, eShown::kOtherTab, kKeySelectBackground,
                   0.2, 0.9, false, 0, false, false},
        tClickCase{"shift_and_zoom_tool", kChromaKeyTemplatePageMode, kChromaKeyTemplatePageMode, eShown::kOtherTab,
                   kKeySelectBackground, 0.2, 0.9, false, 0, false, false}),
    [](const ::testing::TestParamInfo<tClickCase>& info) { return std::string(info.param.name); });

TEST_F(DropKeyingClicksTest, OnlyTheShownKeyingWindowOfThePageModeKeys) {
    TWindow& allTools = edit(1, kChromaKeyTemplatePageMode);
    manager(1).SetOperationMode(kKeySelectBackground);
    tMouseDown click;
    click.where = local(1, inNode(1, 0.2, 0.5));
    EXPECT_EQ(doKeyingClick(node(1), click), eKeyingClick::kPointSample);
    vorn::test::runPostedCommands();
    // Hidden, the all-tools window still names the keying tool, but keys nothing.
    allTools.Show(false);
    ASSERT_EQ(fPage->GetCurrentTool(), kKeyingTool);
    EXPECT_EQ(doKeyingClick(node(1), click), eKeyingClick::kNone);
    // Nor does a double click sample.
    allTools.Show(true);
    click.clickCount = 2;
    EXPECT_EQ(doKeyingClick(node(1), click), eKeyingClick::kBackdropOnly);
    // A node that is not keyed is not sampled.
    click.clickCount = 1;
    node(1).GetPicture().SetDoComposite(false);
    EXPECT_EQ(doKeyingClick(node(1), click), eKeyingClick::kNone);
    EXPECT_EQ(fApplication.CountPendingCommands(), 0u);
}

// --- Undo ---

TEST_F(DropKeyingClicksTest, UndoPutsBackTheExactBlockAndRedrawsTheNode) {
    edit(1, kOneUpPageMode);
    manager(1).SetOperationMode(kKeySelectBackground);
    const std::vector<unsigned char> before = blockOf(manager(1));
    const std::vector<unsigned char> shownBefore = pixelsOf(node(1).GetPicture().CompositeWorld());
    // The subject taken for the backdrop keys it out: the composite changes.
    fKit->press(kDropViewId, inNode(1, 0.8, 0.5));
    fKit->release(kDropViewId, inNode(1, 0.8, 0.5));
    const std::vector<unsigned char> after = blockOf(manager(1));
    ASSERT_NE(after, before);
    ASSERT_NE(pixelsOf(node(1).GetPicture().CompositeWorld()), shownBefore);
    fKit->screenshot("drop-keying-click-subject-taken");

    fApplication.DoMenuCommand(cUndo);
    vorn::test::processEvents();
    EXPECT_EQ(blockOf(manager(1)), before);
    EXPECT_EQ(pixelsOf(node(1).GetPicture().CompositeWorld()), shownBefore) << "the node shows the key as it was";

    fApplication.DoMenuCommand(cRedo);
    vorn::test::processEvents();
    EXPECT_EQ(blockOf(manager(1)), after);

    // The page's nodes go: nothing is left to undo.
    fPage->CleanUp();
    EXPECT_EQ(fApplication.GetLastCommand(), nullptr);
}

// --- Where a drag samples ---

TEST_F(DropKeyingClicksTest, ADragOnAShiftedAndZoomedNodeSamplesWhatItShowsUnderTheMouse) {
    edit(1, kOneUpPageMode);
    vorn::TDropImagePicture& picture = node(1).GetPicture();
    const QPoint from = inNode(1, 0.30, 0.30), to = inNode(1, 0.40, 0.40);
    const QPoint first = local(1, from), second = local(1, to);
    ASSERT_EQ(pixelAt(picture.ViewWorld(), second).b, 0) << "the green screen shows there at first";
    // The subject, grown and moved left, now covers the left of the frame's middle.
    picture.ZoomIn();
    picture.ZoomIn();
    picture.SetOffset(Point{0, -30});
    vorn::test::processEvents();
    manager(1).SetOperationMode(kKeyCleanForeground);
    ASSERT_EQ(pixelAt(picture.ViewWorld(), first).b, 255) << "the node shows its subject there";

    fKit->dragWithin(kDropViewId, from, to);

    auto* sample = dynamic_cast<TReshapeRectCommand*>(fApplication.GetLastCommand());
    ASSERT_NE(sample, nullptr);
    const Rect expected{SInt16(first.y()), SInt16(first.x()), SInt16(second.y()), SInt16(second.x())};
    EXPECT_EQ(sample->GetImageRect(), expected) << "the frame's points are the keyed picture's pixels";
    // ... of the picture the manager keys, where the subject shows.
    EXPECT_EQ(manager(1).GetFGGWorldPtr(), picture.ViewWorld());
    EXPECT_EQ(pixelAt(picture.ViewWorld(), second).b, 255);
}

TEST_F(DropKeyingClicksTest, ADragOnATurnedNodeSamplesThePictureTurnedBack) {
    edit(2, kOneUpPageMode);
    const Rect& frame = node(2).GetFrame();
    ASSERT_EQ(frame.width(), frame.height());
    const int size = frame.width();
    manager(2).SetOperationMode(kKeyCleanBackground);
    const QPoint from = inNode(2, 0.2, 0.3), to = inNode(2, 0.4, 0.6);
    const QPoint a = local(2, from), b = local(2, to);

    fKit->dragWithin(kDropViewId, from, to);

    auto* sample = dynamic_cast<TReshapeRectCommand*>(fApplication.GetLastCommand());
    ASSERT_NE(sample, nullptr);
    // Drawn a quarter turn clockwise: the frame's (x, y) shows the picture's (y, size - 1 - x).
    const Rect expected{SInt16(size - 1 - b.x()), SInt16(a.y()), SInt16(size - 1 - a.x()), SInt16(b.y())};
    EXPECT_EQ(sample->GetImageRect(), expected);
}

TEST(DropNodePicturePoint, FindsThePixelTheTurnedDrawingShowsThere) {
    vorn::test::ensureWidgetApplication();
    // Every pixel of the picture its own colour, opaque.
    const Rect extent{0, 0, 30, 40};
    vorn::tOwnedOffscreen picture(myNewGWorld(&extent));
    {
        const vorn::CLockedPixels pixels(picture.get());
        ASSERT_TRUE(pixels.isLocked());
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                UInt8* p = pixels.view().pixel(y, x);
                p[vorn::kAlphaByte] = 255;
                p[vorn::kRedByte] = UInt8(x * 6);
                p[vorn::kGreenByte] = UInt8(y * 8);
                p[vorn::kBlueByte] = 128;
            }
    }
    const Rect frame{10, 20, 40, 60};
    for (short angle : {0, 20, 90, 180, 270, 330}) {
        SCOPED_TRACE(angle);
        const Rect pageBounds{0, 0, 80, 100};
        vorn::tOwnedOffscreen page(myNewColoredGWorld(&pageBounds, RGBColor{0xFFFF, 0xFFFF, 0xFFFF}));
        DrawRotatedGWorld(angle, page.get(), picture.get(), frame);
        int compared = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) {
                const QPoint at = dropNodePicturePoint(QPoint(x, y), extent, angle);
                if (at.x() < 0 || at.y() < 0 || at.x() >= 40 || at.y() >= 30)
                    continue;
                const pixeli shown = pixelAt(page.get(), QPoint(frame.left + x, frame.top + y));
                const pixeli drawn = pixelAt(picture.get(), at);
                ASSERT_TRUE(shown.r == drawn.r && shown.g == drawn.g && shown.b == drawn.b)
                    << "frame point " << x << "," << y << " maps to " << at.x() << "," << at.y();
                ++compared;
            }
        EXPECT_GT(compared, 0);
    }
}

// --- Over another node ---

TEST_F(DropKeyingClicksTest, ANodeOverAnotherKeysOverWhatLiesBeneathNowKeepingItsModes) {
    edit(1, kOneUpPageMode);
    manager(1).SetOperationMode(kKeyCleanBackground);
    manager(1).SetDisplayMode(1);
    // The node beneath takes another image; the page has not been drawn since.
    fPage->GetPage().ShowImage(node(0).GetNode(), 2);
    const QPoint overLower = local(1, inNode(1, 0.2, 0.5));
    ASSERT_EQ(pixelAt(node(1).GetPicture().GraphicsWorld(), overLower).g, 0) << "still the red of before";

    tMouseDown click;
    click.where = overLower;
    EXPECT_EQ(doKeyingClick(node(1), click), eKeyingClick::kDragSample);

    const pixeli beneath = pixelAt(node(1).GetPicture().GraphicsWorld(), overLower);
    EXPECT_EQ(beneath.r, 255);
    EXPECT_NEAR(beneath.g, 128, 2) << "the orange now beneath";
    EXPECT_EQ(manager(1).GetOperationMode(), kKeyCleanBackground);
    EXPECT_EQ(manager(1).GetDisplayMode(), 1);
    vorn::test::runPostedCommands();
}

// --- Full-size keying ---

// The sitting's image read at full size: a copy of the keyed node's picture.
class TFullSizeHandler : public TVORNFileHandler {
public:
    GWorldPtr GetFullSizeImage() override {
        TKeyingPictures pictures;
        return myDuplicateGWorld(pictures.LoadPicture(3).get());
    }
};

TEST_F(DropKeyingClicksTest, FullSizeKeyingStartsInTheModeOfTheKeyingWindowAsked) {
    TFullSizeHandler handler;
    TVORNFileHandler* saved = setCurrentInputHandler(&handler);
    struct Case {
        const char* name;
        short pageMode;
        bool fromKeyingWindow; // 'zmzm' of the keying window, else Enter on the node
    };
    const Case cases[] = {{"all-tools window", kChromaKeyTemplatePageMode, true},
                          {"chroma-key tool window", kOneUpPageMode, true},
                          {"page's tool window", kDropPageMode, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edit(1, c.pageMode);
        manager(1).SetOperationMode(kKeyCleanForeground);
        EXPECT_TRUE(c.fromKeyingWindow ? node(1).GoToZoomChromaKeyMode2() : node(1).GoToZoomChromaKeyMode());
        auto* editor = dynamic_cast<TChromaKeyWindow*>(findWindowByIdentifier(fourCC("cked")));
        ASSERT_NE(editor, nullptr);
        ASSERT_NE(editor->GetKeyView()->GetManager(), nullptr);
        EXPECT_EQ(editor->GetKeyView()->GetManager()->GetOperationMode(), kKeyCleanForeground);
        editor->Close();
        vorn::test::runPostedCommands();
    }
    setCurrentInputHandler(saved);
}

} // namespace

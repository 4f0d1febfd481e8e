// The keying tool windows over a drop page in its window: the chroma-key tool window (2135) of
// the one-image page mode and the all-tools window (2139) of the chroma-key template page, bound
// to the node edited: tabs by whether the node is keyed and the tab chosen last, the nudge and
// zoom buttons with their readouts, the angle slider, Done, the setup mode, and the all-tools
// window going with the page's nodes.

#include "windows/droppage/AllToolsWindow.h"
#include "windows/droppage/ChromaKeyToolWindow.h"
#include "windows/droppage/DragAndDropToolWindow.h"
#include "windows/droppage/DropNodeSettings.h"

#include "windows/chromakey/ChromaKeyTools.h"
#include "droppage/DropPageFakes.h"
#include "windows/droppage/DropPageWindow.h"
#include "windows/droppage/TwoSlotPageFixture.h"
#include "imaging/Offscreen.h"
#include "layout/LayoutTestSupport.h"
#include "layout/files/TemplateFile.h"
#include "platform/framework/Application.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/framework/Displays.h"
#include "platform/framework/FloatWindows.h"
#include "windows/framework/Controls.h"
#include "windows/framework/Grids.h"
#include "windows/framework/ScreenDisplays.h"
#include "windows/framework/ViewResources.h"
#include "support/RecordingAlerts.h"
#include "utilities/operator/HeadlessAlerts.h"
#include "utilities/operator/UserMessages.h"

#include <QAbstractButton>
#include <QSlider>
#include <QTabWidget>

namespace {

// A green backdrop with a magenta figure in its middle: what a keyed node shows.
class TBackdropPictures : public vorn::MDropPictureSource {
public:
    vorn::tDropPicture LoadPicture(short) override {
        const Rect bounds{0, 0, 120, 160};
        vorn::tDropPicture picture = vorn::adoptDropPicture(myNewColoredGWorld(&bounds, RGBColor{0x2000, 0xC000, 0x3000}));
        const Rect figure{30, 55, 110, 105};
        GWorldPtr block = myNewColoredGWorld(&figure, RGBColor{0xD000, 0x3000, 0xA000});
        (void)copyGWorldToGWorld(block, picture.get(), &figure, &figure);
        myDisposeGWorld(block);
        return picture;
    }
};

// The page's window is not the review window: the nodes neither load nor save their records.
class KeyingToolWindowsTest : public TwoSlotPageTest {
protected:
    void SetUp() override {
        TwoSlotPageTest::SetUp();
        fSitting.fCount = 3;
        openTwoSlotPage("rvew", fSitting, fPictures);
    }

    // Fills the node with an image and edits it in the page mode given.
    TNewCKToolWindow& edit(int index, short mode, bool keyed = false) {
        return editNode(index, mode, node(index).GetNode().HasImage() ? 0 : short(index + 1), keyed);
    }
    static short shownTab(TWindow& tools) { return findSubViewAs<TTabbedView>(tools, fourCC("stab"))->GetCurrentTab(); }
    static bool tabEnabled(TWindow& tools, short tab) {
        return widgetOf<QTabWidget>(*tools.FindSubView(fourCC("stab")))->isTabEnabled(tab - 1);
    }
    static std::string textIn(TWindow& tools, OSType id) { return findSubViewAs<TStaticText>(tools, id)->GetText(); }
    static bool visible(TWindow& window, OSType id) { return widgetOf(*window.FindSubView(id))->isVisible(); }

    TFakeDropSitting fSitting;
    TBackdropPictures fPictures;
};

TEST_F(KeyingToolWindowsTest, TheTabFollowsTheNodeAndTheTabChosenLast) {
    struct Case {
        const char* name;
        bool keyed;
        SInt16 lastTab;
        short tab;
        bool keyingEnabled;
        OSType tool;
    };
    const Case cases[] = {
        {"plain node, keying chosen last", false, kKeyingTab, kShiftZoomTab, false, kShiftZoomTool},
        {"plain node, shift and zoom last", false, kShiftZoomTab, kShiftZoomTab, false, kShiftZoomTool},
        {"plain node, colour last", false, kColourTab, kColourTab, false, kColourAdjustTool},
        {"keyed node, keying last", true, kKeyingTab, kKeyingTab, true, kKeyingTool},
        {"keyed node, shift and zoom last", true, kShiftZoomTab, kShiftZoomTab, true, kShiftZoomTool},
        {"keyed node, colour last", true, kColourTab, kColourTab, true, kColourAdjustTool},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The window stands on the keying tab, as after a keyed node.
        if (TWindow* open = findWindowByIdentifier(kChromaKeyToolWindowId)) {
            widgetOf<QTabWidget>(*open->FindSubView(fourCC("stab")))->setTabEnabled(0, true);
            findSubViewAs<TTabbedView>(*open, fourCC("stab"))->SetCurrentTab(kKeyingTab);
        }
        gLastTab = c.lastTab;
        TNewCKToolWindow& tools = edit(0, kOneUpPageMode, c.keyed);
        EXPECT_TRUE(tools.IsShown());
        EXPECT_EQ(shownTab(tools), c.tab);
        EXPECT_EQ(tabEnabled(tools, kKeyingTab), c.keyingEnabled);
        EXPECT_EQ(fPage->GetCurrentTool(), c.tool);
        EXPECT_EQ(tools.GetViewToAdjust(), &node(0));
        EXPECT_EQ(textIn(tools, fourCC("file")), "IMG_1.JPG");
        EXPECT_TRUE(node(0).IsEditing());
        EXPECT_FALSE(visible(fKit->window(), fourCC("pmod"))) << "the page mode popup hides while a node is edited";
    }
    // The operator's choice of tab is remembered for the next opening.
    TWindow& tools = *findWindowByIdentifier(kChromaKeyToolWindowId);
    widgetOf<QTabWidget>(*tools.FindSubView(fourCC("stab")))->setCurrentIndex(kShiftZoomTab - 1);
    vorn::test::processEvents();
    EXPECT_EQ(gLastTab, kShiftZoomTab);
}

TEST_F(KeyingToolWindowsTest, NudgesAndZoomsMoveTheNodeAndTheReadoutsFollow) {
    gLastTab = kShiftZoomTab;
    TNewCKToolWindow& tools = edit(0, kOneUpPageMode);
    vorn::test::CWindowKit toolKit(tools);
    vorn::TDropImagePicture& picture = node(0).GetPicture();
    struct Case {
        OSType button;
        int h;
        int v;
    };
    const Case cases[] = {{fourCC("left"), -1, 0}, {fourCC("righ"), 1, 0}, {fourCC("up  "), 0, -1}, {fourCC("down"), 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(fourCCToString(c.button));
        picture.Reset();
        toolKit.press(c.button, QPoint(8, 8));
        EXPECT_TRUE(picture.IsDragging()) << "the node is quick while the button is held";
        toolKit.release(c.button, QPoint(8, 8));
        EXPECT_FALSE(picture.IsDragging()) << "the release draws the node in full again";
        Point shift{0, 0};
        picture.GetOffset(shift);
        // One step of 3 frame pixels, scaled by the crop's size over the frame's.
        EXPECT_EQ(shift.h * c.v, 0);
        EXPECT_EQ(shift.v * c.h, 0);
        EXPECT_GT(shift.h * c.h + shift.v * c.v, 0) << "moved the other way";
        EXPECT_EQ(textIn(tools, fourCC("shho")), std::to_string(shift.h));
        EXPECT_EQ(textIn(tools, fourCC("shve")), std::to_string(shift.v));
        EXPECT_EQ(findSubViewAs<TShowValueScrollBar>(tools, fourCC("hshi"))->GetValue(), shift.h);
        EXPECT_EQ(findSubViewAs<TShowValueScrollBar>(tools, fourCC("vshi"))->GetValue(), shift.v);
    }
    toolKit.click(fourCC("zmin"));
    toolKit.click(fourCC("zmin"));
    toolKit.click(fourCC("zmot"));
    EXPECT_EQ(picture.Zoom(), 1);
    EXPECT_EQ(textIn(tools, fourCC("zoom")), "1");
    EXPECT_EQ(findSubViewAs<TShowValueScrollBar>(tools, fourCC("zmvl"))->GetValue(), 1);
    toolKit.screenshot("chroma-key-tools-shift-and-zoom");

    // Reset of shift and zoom: the node and the texts back to none.
    toolKit.click(fourCC("rshz"));
    EXPECT_EQ(picture.Zoom(), 0);
    EXPECT_EQ(picture.Shift(), (Point{0, 0}));
    for (OSType text : {fourCC("shho"), fourCC("shve"), fourCC("zoom")})
        EXPECT_EQ(textIn(tools, text), "0");
    // Reset all takes the colour back too.
    myImageColorAdjustInfo warm;
    warm.red = 6;
    picture.RedrawImageWithNewColorSettings(warm, true);
    toolKit.click(fourCC("zmin"));
    toolKit.click(fourCC("zero"));
    EXPECT_EQ(picture.Zoom(), 0);
    EXPECT_EQ(picture.ColorAdjust().red, 0);
    EXPECT_EQ(findSubViewAs<TShowValueScrollBar>(tools, fourCC("red "))->GetValue(), 0);
}

TEST_F(KeyingToolWindowsTest, TheAngleSliderTurnsTheNode) {
    gLastTab = kShiftZoomTab;
    TNewCKToolWindow& tools = edit(1, kOneUpPageMode);
    vorn::TDropImagePicture& picture = node(1).GetPicture();
    auto& slider = static_cast<QSlider&>(*widgetOf(*tools.FindSubView(fourCC("angl"))));
    EXPECT_EQ(slider.minimum(), -180);
    EXPECT_EQ(slider.maximum(), 180);
    EXPECT_EQ(slider.value(), 20) << "the slider opens on the node's angle";
    EXPECT_EQ(textIn(tools, fourCC("anva")), "20");
    EXPECT_TRUE(widgetOf(*tools.FindSubView(fourCC("anvw")))->isEnabled());
    struct Step {
        int value;
        bool turned;
        short angle;
        short direction;
    };
    const Step steps[] = {{-30, true, 30, 1}, {0, false, 0, 2}, {20, true, 20, 2}, {75, true, 75, 2}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.value);
        slider.setValue(step.value);
        vorn::test::processEvents();
        short direction = 0;
        const short angle = picture.GetAngle(direction);
        EXPECT_EQ(picture.UseAnyAngle(), step.turned);
        EXPECT_EQ(angle, step.angle);
        EXPECT_EQ(direction, step.direction);
        EXPECT_EQ(textIn(tools, fourCC("anva")), std::to_string(step.value));
        EXPECT_EQ(tools.GetLastAngle(), step.value);
    }
    // A node that is not turned leaves the angle alone.
    TNewCKToolWindow& again = edit(0, kOneUpPageMode);
    EXPECT_FALSE(widgetOf(*again.FindSubView(fourCC("anvw")))->isEnabled());
}

TEST_F(KeyingToolWindowsTest, DoneAndHidingLetTheNodeGo) {
    TNewCKToolWindow& tools = edit(0, kOneUpPageMode, true);
    vorn::test::CWindowKit toolKit(tools);
    findSubViewAs<TTabbedView>(tools, fourCC("stab"))->SetCurrentTab(kKeyingTab);
    EXPECT_EQ(fPage->GetCurrentTool(), kKeyingTool);
    toolKit.screenshot("chroma-key-tools-keying");
    toolKit.click(fourCC("done"));
    vorn::test::runPostedCommands();
    EXPECT_FALSE(tools.IsShown());
    EXPECT_EQ(tools.GetViewToAdjust(), nullptr);
    EXPECT_FALSE(node(0).IsEditing());
    EXPECT_FALSE(node(0).IsSelected()) << "no page tool window holds the selection";
    EXPECT_TRUE(visible(fKit->window(), fourCC("pmod")));

    // Unbound, the buttons act on nothing.
    toolKit.click(fourCC("zmin"));
    EXPECT_EQ(node(0).GetPicture().Zoom(), 0);

    // Hidden any other way (the node gives up the keys), the node is let go as well.
    TNewCKToolWindow& reopened = edit(0, kOneUpPageMode);
    EXPECT_EQ(&reopened, &tools) << "the window is found again, not made anew";
    EXPECT_TRUE(node(0).ResignTarget());
    EXPECT_EQ(tools.GetViewToAdjust(), nullptr);
    EXPECT_FALSE(node(0).IsEditing());
}

TEST_F(KeyingToolWindowsTest, TheAllToolsWindowsSetupModeAndItsPlace) {
    TNewCKToolWindow& tools = edit(0, kChromaKeyTemplatePageMode);
    auto* allTools = dynamic_cast<TNewAllToolsWindow*>(&tools);
    ASSERT_NE(allTools, nullptr);
    vorn::test::CWindowKit toolKit(tools);
    // A plain node: the keying tab is off and the first tab shows.
    EXPECT_EQ(shownTab(tools), kAllToolsShiftZoomTab);
    EXPECT_FALSE(tabEnabled(tools, kAllToolsKeyingTab));
    EXPECT_EQ(fPage->GetCurrentTool(), kShiftZoomTool);
    // Opened the first time at the bottom right of its display.
    const TQDDevice displays;
    const std::optional<tDisplayDevice> display = displays.GetMaxIntersectedDevice(allTools->GetFrame());
    ASSERT_TRUE(display);
    EXPECT_EQ(allTools->GetFrame().right, display->globalRect.right);
    EXPECT_EQ(allTools->GetFrame().bottom, display->globalRect.bottom - 1);

    struct State {
        bool setup;
        const char* title;
    };
    const State states[] = {{true, kExitSetupTitle}, {false, kEnterSetupTitle}, {true, kExitSetupTitle}};
    for (const State& state : states) {
        SCOPED_TRACE(state.setup);
        toolKit.click(fourCC("setu"));
        EXPECT_EQ(allTools->IsInSetupMode(), state.setup);
        EXPECT_EQ(visible(tools, fourCC("sato")), state.setup);
        EXPECT_EQ(visible(tools, fourCC("lofr")), state.setup);
        EXPECT_EQ(visible(fKit->window(), fourCC("chtm")), !state.setup);
        EXPECT_EQ(widgetOf<QAbstractButton>(*tools.FindSubView(fourCC("setu")))->text().toStdString(), state.title);
    }
    toolKit.screenshot("all-tools-setup-mode");

    // Saving to the template asks first; what was not written is never told as saved.
    CRecordingAlerts alerts;
    alerts.fAnswer = 1;
    toolKit.click(fourCC("sato"));
    alerts.fAnswer = kSaveToTemplateItem;
    toolKit.click(fourCC("sato"));
    EXPECT_EQ(alerts.fAlertIDs, (std::vector<short>{kSaveToTemplateAlert, kSaveToTemplateAlert}));
    toolKit.click(fourCC("setu"));
    EXPECT_FALSE(allTools->IsInSetupMode());

    // A keyed node opens the keying tab.
    TNewCKToolWindow& keyed = edit(1, kChromaKeyTemplatePageMode, true);
    EXPECT_TRUE(tabEnabled(keyed, kAllToolsKeyingTab));
    widgetOf<QTabWidget>(*keyed.FindSubView(fourCC("stab")))->setCurrentIndex(kAllToolsKeyingTab - 1);
    vorn::test::processEvents();
    EXPECT_EQ(fPage->GetCurrentTool(), kKeyingTool);
}

TEST_F(KeyingToolWindowsTest, TheAllToolsWindowGoesWithThePagesNodesAndComesBackWhereItWas) {
    auto& tools = static_cast<TNewAllToolsWindow&>(edit(0, kChromaKeyTemplatePageMode));
    ASSERT_TRUE(tools.IsShown());
    tGlobalRect moved = tools.GetFrame();
    moved.left -= 60;
    moved.right -= 60;
    moved.top -= 40;
    moved.bottom -= 40;
    tools.SetFrame(moved);
    fPage->CleanUp();
    EXPECT_EQ(findWindowByIdentifier(kAllToolsWindowId), nullptr) << "the window is closed and freed";
    // The page builds anew and a node edited makes the window again, where it was.
    FSSpec file;
    file.name.assign("Two Slots");
    ASSERT_EQ(fPage->DrawViews(file), noErr);
    vorn::test::processEvents();
    auto& again = static_cast<TNewAllToolsWindow&>(edit(1, kChromaKeyTemplatePageMode));
    EXPECT_EQ(again.GetViewToAdjust(), &node(1));
    EXPECT_EQ(again.GetFrame().left, moved.left);
    EXPECT_EQ(again.GetFrame().top, moved.top);
}

TEST_F(KeyingToolWindowsTest, APrintFinishesTheEditingAndEditResumesIt) {
    // Before a print the keying tool window closes and its node is no longer edited.
    TNewCKToolWindow& tools = edit(0, kOneUpPageMode);
    finishKeyingToolWindows(fPage);
    vorn::test::processEvents();
    EXPECT_FALSE(tools.IsShown());
    EXPECT_EQ(tools.GetViewToAdjust(), nullptr);
    EXPECT_FALSE(node(0).IsEditing());

    // Edit on the template page: the selected node, else the only one; without either the
    // operator is told.
    fPage->SetWindowMode(kChromaKeyTemplatePageMode);
    fPage->GetPage().ShowImage(node(1).GetNode(), 2);
    node(1).Select();
    editPageNode(*fPage);
    auto* allTools = dynamic_cast<TNewCKToolWindow*>(findWindowByIdentifier(kAllToolsWindowId));
    ASSERT_NE(allTools, nullptr);
    EXPECT_TRUE(allTools->IsShown());
    EXPECT_EQ(allTools->GetViewToAdjust(), &node(1));
    finishKeyingToolWindows(fPage);
    node(1).Deselect();
    CRecordingAlerts alerts;
    const MessageSettingSource messages = gMessageSettingSource.install([]() -> short { return 1; });
    editPageNode(*fPage);
    gMessageSettingSource.install(messages);
    EXPECT_EQ(alerts.fMessages, std::vector<std::string>{kSelectImageToEditFirstMessage});
    EXPECT_FALSE(allTools->IsShown());
}

} // namespace

// The key view 'tool' of each tool window is bound to the node it edits while that node is keyed,
// and let go for a node that is not.
TEST_F(KeyingToolWindowsTest, TheKeyingToolsFollowTheKeyedNodeInEachToolWindow) {
    const auto boundTo = [](TWindow& window) {
        TChromaKeyTools* tools = keyingToolsOf(window);
        EXPECT_NE(tools, nullptr) << "the window has no keying tools";
        return tools ? tools->GetOwnerImage() : nullptr;
    };
    for (short mode : {kOneUpPageMode, kChromaKeyTemplatePageMode}) {
        SCOPED_TRACE(mode);
        TNewCKToolWindow& tools = edit(0, mode, true);
        EXPECT_EQ(boundTo(tools), &node(0));
        EXPECT_EQ(keyingToolsOf(tools)->GetManager(), node(0).GetChromaKeyMgr());
        edit(1, mode, false);
        EXPECT_EQ(boundTo(tools), nullptr) << "a node without keying lets the tools go";
        EXPECT_EQ(keyingToolsOf(tools)->GetManager(), nullptr);
        edit(1, mode, true);
        EXPECT_EQ(boundTo(tools), &node(1));
        tools.Close();
        vorn::test::processEvents();
    }

    // The page's own tool window binds at the selection step; the keying panel is only for a
    // keyed node.
    fPage->SetWindowMode(0);
    for (int index : {0, 1})
        if (!node(index).GetNode().HasImage())
            fPage->GetPage().ShowImage(node(index).GetNode(), short(index + 1));
    node(0).GetPicture().SetDoComposite(true);
    node(1).GetPicture().SetDoComposite(false);
    for (int index : {0, 1, 0}) {
        SCOPED_TRACE(index);
        node(index).Select();
        vorn::test::processEvents();
        auto* pageTools = dynamic_cast<TDragAndDropToolWindow*>(findWindowByIdentifier(kDropToolWindowId));
        ASSERT_NE(pageTools, nullptr);
        const bool keyed = index == 0;
        EXPECT_EQ(boundTo(*pageTools), keyed ? &node(0) : nullptr);
        EXPECT_EQ(widgetOf(*pageTools->FindSubView(fourCC("zmzm")))->isEnabled(), keyed);
    }
}

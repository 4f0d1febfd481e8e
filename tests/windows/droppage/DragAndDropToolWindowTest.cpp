/*
 * Runs the drop page's tool window against a small page of five nodes and checks which panel it
 * shows and what its buttons do to the nodes. The window works on the node selected in the page it
 * was given: the popup 'opti' picks a panel, that panel's controls change the selected node, and
 * the "apply to" buttons copy its settings to others. Selecting a node in the page does not by
 * itself tell the window, so tests follow it with NodeSelected or Activate where the window has to
 * react. The page, the key source, the input shell and the progress sink are fakes shared by all
 * the tests through the fixture.
 */
#include "windows/droppage/DragAndDropToolWindow.h"

#include "droppage/ColorSettingsFile.h"
#include "droppage/DropToolFakes.h"
#include "windows/droppage/DropPageViewClasses.h"
#include "windows/droppage/ShowValueScrollBar.h"
#include "platform/framework/Application.h"
#include "platform/framework/FileDialogs.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/Installed.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "support/TempDir.h"
#include "support/WindowTestKit.h"
#include "utilities/operator/ProgressIndicator.h"

#include <gtest/gtest.h>

#include <QSlider>
#include <QWidget>

#include <fstream>
#include <iterator>
#include <string>

using vorn::test::CWindowKit;

namespace {

// Point stores the vertical part first; this takes horizontal first, so hv(3, -3) is 3 to the
// right and 3 up.
Point hv(short h, short v) { return Point{v, h}; }

// Facts made up from the position alone: position 1 gives "IMG_0001.jpg" with a last value of 2,
// while position 2 gives "IMG_0002.jpg" with 1.
tDropImageFacts factsOfPosition(short position) {
    return {"IMG_000" + std::to_string(position) + ".jpg", "/Sittings/Smith", short(position == 2 ? 1 : 2)};
}

// Read through the installed function below, so a test can hold the key down between two presses
// of the same button.
bool gOptionHeld = false;
bool optionHeld() { return gOptionHeld; }

// Pages of 10-point slots (the third twice as tall): images 1, 1, 1, 2 and an empty one.
using TToolDropPage = TSizedDropPage;

class DragAndDropToolWindowTest : public ::testing::Test {
protected:
    // The page is complete, with its images and a selected node, before the window gets it, so the
    // window opens on a node that shows an image.
    void SetUp() override {
        vorn::test::ensureWidgetApplication();
        registerDropPageViewClasses();
        gOptionHeld = false;
        fInstalled.Install(gDropImageFactsSource, &factsOfPosition);
        fInstalled.Install(gToolOptionKeySource, &optionHeld);
        fInstalled.Install(gInputHandlerShell, static_cast<MInputHandlerShell*>(&fShell));
        fOldSink = getTMyProgressIndicator()->SetSink(&fProgress);
        fSitting.fCount = 3;
        for (const auto& [width, height] : std::vector<std::pair<int, int>>{{10, 10}, {10, 10}, {10, 20}, {10, 10}, {10, 10}})
            fPage.addSlot(width, height);
        fPage.BuildSubviews();
        // The number is the image position and 0 leaves the node empty. Nodes 0 and 1 match in
        // image and size, node 2 in image alone, node 3 shows another image: this is what
        // separates the "alike" rules tested below.
        const std::vector<short> images = {1, 1, 1, 2, 0};
        for (size_t i = 0; i < images.size(); ++i)
            if (images[i] != 0)
                node(i).PreviewImage(images[i], fPictures);
        node(0).SetSelected(true);
        fKit = std::make_unique<CWindowKit>(kDragAndDropToolViewID);
        tool().SetDropView(&fPage);
    }
    void TearDown() override {
        // The window holds a pointer to the page and may report to the sink, so it goes before the
        // sink is put back; the page is a member and outlives it.
        fKit.reset();
        getTMyProgressIndicator()->SetSink(fOldSink);
    }

    // The cast to a reference throws if the resource built another class, so a wrong window fails
    // the test at once.
    TDragAndDropToolWindow& tool() { return dynamic_cast<TDragAndDropToolWindow&>(fKit->window()); }
    vorn::TDropNode& node(size_t index) { return *fPage.Nodes().at(index); }
    // Clears every node first so that exactly one is selected. The window is not told; call
    // NodeSelected or Activate when it should follow.
    void select(size_t index) {
        for (vorn::TDropNode* n : fPage.Nodes())
            n->SetSelected(false);
        node(index).SetSelected(true);
    }
    short popupItem(OSType popup) { return fKit->viewAs<TPopup>(popup).GetChosenItem(); }
    // The panels shown, by identifier.
    std::vector<std::string> shownPanels() {
        std::vector<std::string> shown;
        const std::vector<std::pair<OSType, const char*>> panels = {
            {fourCC("ndin"), "ndin"}, {fourCC("zmsh"), "zmsh"}, {fourCC("shft"), "shft"}, {fourCC("zoom"), "zoom"},
            {fourCC("clad"), "clad"}, {fourCC("rota"), "rota"}, {fourCC("tool"), "tool"}};
        for (const auto& panel : panels)
            if (widgetOf(*tool().FindSubView(panel.first))->isVisibleTo(widgetOf(tool())))
                shown.push_back(panel.second);
        return shown;
    }

    TFakeDropSitting fSitting;
    TCountingPictures fPictures;
    // Takes references to the sitting and the pictures, so it has to be declared after them. The
    // window's kit comes last and is thus destroyed before the page.
    TToolDropPage fPage{fSitting, fPictures};
    TModeShell fShell;
    vorn::CInstallations fInstalled;
    CHeadlessProgressSink fProgress;
    MProgressSink* fOldSink = nullptr;
    std::unique_ptr<CWindowKit> fKit;
};

TEST_F(DragAndDropToolWindowTest, OpensOnTheShiftAndZoomPanelUnderTheStripAndTheToolbar) {
    EXPECT_EQ(tool().GetCurrentPanel(), kShiftAndZoomPanel);
    EXPECT_EQ(popupItem(fourCC("opti")), kShiftAndZoomPanel);
    EXPECT_EQ(shownPanels(), (std::vector<std::string>{"zmsh"}));
    EXPECT_FALSE(fKit->isEnabled(fourCC("load"))) << "colour files only on the colour panel";
    EXPECT_FALSE(fKit->isEnabled(fourCC("save")));
    fKit->screenshot("drop-tool-window-shift-and-zoom");

    // The preferences are shared by the whole program, so the values are kept and put back. The
    // checks between are EXPECTs, which carry on after a failure, so the restoring lines still
    // run.
    const short savedSize = getMyPreviewPrefs()->thumbnailSize;
    const SInt16 savedKind = getMyPreviewPrefs()->printToolbarKind;
    getMyPreviewPrefs()->thumbnailSize = 2;
    getMyPreviewPrefs()->printToolbarKind = 3;
    // The vertical offset is built from the two preferences set above and comes to 384 for this
    // pair.
    EXPECT_EQ(tool().GetOffset().v, 162 + 225 - 3);
    EXPECT_EQ(tool().GetOffset().h, 0);
    getMyPreviewPrefs()->thumbnailSize = savedSize;
    getMyPreviewPrefs()->printToolbarKind = savedKind;
}

TEST_F(DragAndDropToolWindowTest, ANodeWithoutAnImageKeepsTheNodeInformation) {
    select(4);
    // The choice is refused: an empty node has nothing to shift, so the popup jumps back to the
    // node information instead of showing a panel that is not open.
    fKit->choose(fourCC("opti"), kShiftPanel);
    EXPECT_EQ(popupItem(fourCC("opti")), kNodeInfoPanel);
    EXPECT_NE(tool().GetCurrentPanel(), kShiftPanel);
    // Activation is tested separately from the refused choice, because it picks the panel again
    // for the node selected at that moment.
    tool().Activate(true);
    EXPECT_EQ(tool().GetCurrentPanel(), kNodeInfoPanel) << "coming forward for an empty node";
    EXPECT_EQ(fKit->textOf(fourCC("imfl")), "No image");
}

TEST_F(DragAndDropToolWindowTest, SelectingANodeChoosesThePanelByWhetherItShowsAnImage) {
    struct tCase {
        short panelBefore;
        size_t selected;
        short panelAfter;
    };
    const std::vector<tCase> cases = {
        {kNodeInfoPanel, 0, kShiftAndZoomPanel}, // an image: on to its shift and zoom
        {kColourPanel, 1, kColourPanel},         // the operator's panel stays for an image
        {kShiftPanel, 4, kNodeInfoPanel},        // an empty node has nothing else to edit
    };
    for (const tCase& c : cases) {
        // Each case starts again from a node with an image. From an empty one the popup would
        // refuse the panel the case wants to begin with.
        select(0);
        fKit->choose(fourCC("opti"), c.panelBefore);
        ASSERT_EQ(tool().GetCurrentPanel(), c.panelBefore);
        // The old node gets one resize mode and the new node another, so a popup still showing the
        // old node's mode would be caught. In the first case both are node 0 and the second mode
        // replaces the first.
        node(0).Image().SetResizeMode(vorn::kDropResizeFit);
        select(c.selected);
        node(c.selected).Image().SetResizeMode(vorn::kDropResizeFill);
        tool().NodeSelected();
        SCOPED_TRACE(c.selected);
        EXPECT_EQ(tool().GetCurrentPanel(), c.panelAfter);
        EXPECT_EQ(popupItem(fourCC("opti")), c.panelAfter);
        EXPECT_EQ(popupItem(fourCC("resi")), vorn::kDropResizeFill) << "the popup follows the new node";
        EXPECT_EQ(fKit->isEnabled(fourCC("load")), c.panelAfter == kColourPanel);
    }
}

TEST_F(DragAndDropToolWindowTest, AHeldArrowShiftsAtThePressAndKeepsTheNodeFastUntilTheRelease) {
    TApplication application; // runs the press's tracker
    fKit->press(fourCC("up  "), QPoint(5, 5));
    // One press moves the picture by 3, before the button is let go. The upward arrow gives a
    // negative vertical shift.
    EXPECT_EQ(node(0).Image().Shift(), hv(0, -3));
    EXPECT_TRUE(node(0).Image().IsDragging());
    fKit->release(fourCC("up  "), QPoint(5, 5));
    EXPECT_FALSE(node(0).Image().IsDragging());
    fKit->press(fourCC("righ"), QPoint(5, 5));
    fKit->release(fourCC("righ"), QPoint(5, 5));
    // The second arrow adds to the first: (0, -3) and 3 to the right make (3, -3).
    EXPECT_EQ(node(0).Image().Shift(), hv(3, -3));

    fKit->click(fourCC("zmin"));
    fKit->click(fourCC("zmin"));
    EXPECT_EQ(node(0).Image().Zoom(), 2);
    // One button clears both the shift and the zoom.
    fKit->click(fourCC("rshz"));
    EXPECT_EQ(node(0).Image().Shift(), hv(0, 0));
    EXPECT_EQ(node(0).Image().Zoom(), 0);
}

TEST_F(DragAndDropToolWindowTest, ShiftGoesToTheAlikeNodesOrToAllOfThem) {
    // Set directly on the node, so the values to be copied do not depend on the arrows.
    node(0).Image().SetOffset(hv(10, 4));
    fKit->choose(fourCC("opti"), kShiftPanel);
    fKit->click(fourCC("apsm"));
    std::vector<Point> shifts;
    for (vorn::TDropNode* n : fPage.Nodes())
        shifts.push_back(n->Image().Shift());
    // Node 1 matches in image and size. Node 2 shows the same image but is 20 high instead of 10,
    // and node 3 shows image 2, so both stay at zero.
    EXPECT_EQ(shifts, (std::vector<Point>{hv(10, 4), hv(10, 4), hv(0, 0), hv(0, 0), hv(0, 0)}))
        << "only the node with the same image at the same size";
    ASSERT_FALSE(fProgress.Runs().empty());
    EXPECT_EQ(fProgress.Runs().back().title, "Applying Shift Options");
    EXPECT_EQ(fProgress.Runs().back().windowId, 9003);

    // Applying to all leaves nobody out: the other image, the other size and even the empty node 4
    // take the shift.
    fKit->click(fourCC("apal"));
    for (size_t i = 1; i < 5; ++i)
        EXPECT_EQ(node(i).Image().Shift(), hv(10, 4)) << "node " << i;

    node(0).Image().SetZoomValue(6);
    fKit->choose(fourCC("opti"), kZoomPanel);
    // The same button identifier now applies the zoom, because the chosen panel decides what is
    // copied; the title of the progress run confirms it.
    fKit->click(fourCC("apal"));
    EXPECT_EQ(node(3).Image().GetZoomValue(), 6);
    EXPECT_EQ(fProgress.Runs().back().title, "Applying Zoom Options");
}

TEST_F(DragAndDropToolWindowTest, InTheChromaKeyModeAPageOfOneImageSlotOpensTheKeyingPanel) {
    fShell.mode = 5;
    struct tCase {
        int slotCount;
        short panel;
    };
    // Both pages have an image in their first slot, so the slot count alone decides: one slot
    // opens the keying panel, two open the node information.
    for (const tCase& c : {tCase{1, kKeyingPanel}, tCase{2, kNodeInfoPanel}}) {
        TToolDropPage page(fSitting, fPictures);
        for (int i = 0; i < c.slotCount; ++i)
            page.addSlot(10, 10);
        page.BuildSubviews();
        page.Nodes().front()->PreviewImage(1, fPictures);
        page.Nodes().front()->SetSelected(true);
        tool().SetDropView(&page);
        // Moves the window to a third panel first, so the panel checked below has to come from the
        // activation.
        fKit->choose(fourCC("opti"), kShiftPanel);
        tool().Activate(true);
        EXPECT_EQ(tool().GetCurrentPanel(), c.panel) << c.slotCount << " image slots";
        EXPECT_EQ(popupItem(fourCC("opti")), c.panel);
        // The page made in this loop is destroyed at the end of the pass, so the window has to be
        // given the fixture's page again before that.
        tool().SetDropView(&fPage);
    }
}

// The popup shows the turn the node's picture has, so a turn chosen stays chosen; choosing an
// item turns the picture to it, "No Turn" back to none. It follows the node selected.
TEST_F(DragAndDropToolWindowTest, TheRotationPopupTurnsTheNodeToTheItemAndKeepsShowingIt) {
    fKit->choose(fourCC("opti"), kRotationPanel);
    struct tStep {
        const char* name;
        size_t node;
        short item; // chosen; 0 for none (only selected)
        short turn;
        short shown;
    };
    // The steps build on each other and must stay in order. Item n stands for a turn of (n - 1) *
    // 90 degrees, so item 4 is 270. The turn is absolute: going from 90 to item 4 gives 270, not
    // 360. On the empty node item 3 is refused and the popup returns to item 1.
    const tStep steps[] = {
        {"90 degrees", 0, 2, 90, 2},
        {"270 degrees from 90", 0, 4, 270, 4},
        {"the same again changes nothing", 0, 4, 270, 4},
        {"back to no turn", 0, 1, 0, 1},
        {"180 degrees", 0, 3, 180, 3},
        {"another node selected shows its own", 1, 0, 0, 1},
        {"the first selected again", 0, 0, 180, 3},
        {"an empty node", 4, 3, 0, 1},
    };
    for (const tStep& step : steps) {
        SCOPED_TRACE(step.name);
        select(step.node);
        // Selecting an empty node would take the window back to its information panel.
        if (node(step.node).HasImage())
            tool().NodeSelected();
        if (step.item != 0)
            fKit->choose(fourCC("rtte"), step.item);
        EXPECT_EQ(node(step.node).Image().Turn(), step.turn);
        EXPECT_EQ(popupItem(fourCC("rtte")), step.shown);
    }
}

TEST_F(DragAndDropToolWindowTest, ColourSettingsAreSavedAndLoadedOnTheColourPanel) {
    // A single non-zero value given to the node before the panel opens, so the slider can have it
    // only from the node.
    myImageColorAdjustInfo start;
    start.light = 4;
    node(0).Image().RedrawImageWithNewColorSettings(start, true);
    fKit->choose(fourCC("opti"), kColourPanel);
    EXPECT_EQ(shownPanels(), (std::vector<std::string>{"clad"}));
    EXPECT_EQ(static_cast<QSlider&>(fKit->widget(fourCC("ligh"))).value(), 4) << "the session shows the node's colour";
    EXPECT_TRUE(fKit->isEnabled(fourCC("load")));
    EXPECT_TRUE(fKit->isEnabled(fourCC("save")));

    TempDir folder;
    auto& red = fKit->viewAs<TShowValueScrollBar>(fourCC("red "));
    auto& green = fKit->viewAs<TShowValueScrollBar>(fourCC("gree"));
    auto& light = fKit->viewAs<TShowValueScrollBar>(fourCC("ligh"));
    red.SetValue(5);
    green.SetValue(-3);
    // Back to zero, so the saved file must hold the sliders' present values and not the 4 the
    // session began with.
    light.SetValue(0);
    // The file dialog takes its answer from this queue. Saving and loading use up one entry each,
    // which is why the name is queued again before loading.
    THeadlessFileDialogs::shared().queueChoice(folder.path() / "Warm");
    fKit->click(fourCC("save"));
    std::ifstream in(folder.path() / "Warm", std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
    // Six signed 16-bit values, low byte first, make 12 bytes: 5 is 05 00, and -3, which is FFFD
    // in 16 bits, is FD FF. The remaining four values are zero.
    EXPECT_EQ(bytes, (std::vector<unsigned char>{0x05, 0x00, 0xFD, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}));
    fKit->screenshot("drop-tool-window-colour");

    // Clears the colour, so the 5 and -3 found after loading can have come only from the file.
    fKit->click(fourCC("rscs"));
    EXPECT_EQ(node(0).Image().ColorAdjust().red, 0);
    THeadlessFileDialogs::shared().queueChoice(folder.path() / "Warm");
    fKit->click(fourCC("load"));
    EXPECT_EQ(red.GetValue(), 5);
    EXPECT_EQ(green.GetValue(), -3);
    EXPECT_EQ(node(0).Image().ColorAdjust().red, 5) << "loading applies to the node";
    EXPECT_EQ(node(0).Image().ColorAdjust().green, -3);

    fKit->click(fourCC("load")); // cancelled: nothing queued
    EXPECT_EQ(red.GetValue(), 5);
}

TEST_F(DragAndDropToolWindowTest, ColourGoesToTheNodesOfTheSameImageOrWithAltToEveryImageNode) {
    fKit->choose(fourCC("opti"), kColourPanel);
    // Setting the slider from the program does not change the node, so the apply button has to be
    // clicked before there is a colour to hand on.
    fKit->viewAs<TShowValueScrollBar>(fourCC("blue")).SetValue(7);
    fKit->click(fourCC("appl"));
    EXPECT_EQ(node(0).Image().ColorAdjust().blue, 7);
    // The shift panel's button has this identifier too, so the search starts in the colour panel
    // to press the right one.
    TButton& colourToAlike = *findSubViewAs<TButton>(fKit->view(fourCC("clad")), fourCC("apsm"));
    colourToAlike.Press();
    std::vector<SInt16> blues;
    for (vorn::TDropNode* n : fPage.Nodes())
        blues.push_back(n->Image().ColorAdjust().blue);
    // Node 2 is included here although its size differs: unlike a shift, a colour does not depend
    // on the size of the slot.
    EXPECT_EQ(blues, (std::vector<SInt16>{7, 7, 7, 0, 0})) << "same image, whatever the node's size";
    EXPECT_EQ(fProgress.Runs().back().title, "Applying Color Adjustment");

    gOptionHeld = true;
    // The same button with the key held also reaches node 3, which shows another image. Node 4
    // still has no image.
    colourToAlike.Press();
    EXPECT_EQ(node(3).Image().ColorAdjust().blue, 7);
    EXPECT_FALSE(node(4).HasImage());
}

TEST_F(DragAndDropToolWindowTest, HidingOnTheColourPanelLeavesTheWindowOnTheNodeInformation) {
    fKit->choose(fourCC("opti"), kColourPanel);
    // Hiding ends the work on the colour panel, and the window changes to the node information
    // while it is out of sight, so it does not come back in the middle of an adjustment.
    tool().Show(false);
    vorn::test::processEvents();
    EXPECT_EQ(tool().GetCurrentPanel(), kNodeInfoPanel);
    EXPECT_EQ(popupItem(fourCC("opti")), kNodeInfoPanel);
    tool().Show(true);
    vorn::test::processEvents();
    EXPECT_EQ(shownPanels(), (std::vector<std::string>{"ndin"}));
    // The name and the path come from factsOfPosition for image 1, the image of the node still
    // selected.
    EXPECT_EQ(fKit->textOf(fourCC("imfl")), "IMG_0001.jpg");
    EXPECT_EQ(fKit->textOf(fourCC("widt")), "10");
    EXPECT_EQ(fKit->textOf(fourCC("path")), "/Sittings/Smith");
    fKit->screenshot("drop-tool-window-node-information");
}

} // namespace

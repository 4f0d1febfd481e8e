/*
 * Checks the chroma key tool view, which unlike the node editor works directly on the node's own
 * manager and images. OpenToolWindow builds the window from the designer text, hands the view the
 * node's manager, worlds and node view, and must come before any use of the kit. Samples and
 * loaded defaults travel as posted commands to the manager, and the node view counts the redraws
 * and saves that follow. Window, node view and manager have separate owners, so tests can destroy
 * one and check what becomes of the others.
 */
#include "windows/chromakey/ChromaKeyTools.h"
#include "windows/chromakey/ChromaKeyFixture.h"
#include "windows/chromakey/KeyingCommands.h"
#include "windows/framework/ValidatedFields.h"
#include "windows/framework/ViewResources.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

using keyeditor_test::bytesOf;
using keyeditor_test::ChromaKeyEditorTest;

constexpr OSType kComp = fourCC("comp");

// A chroma-key tool window as the drop page lays one out: the key view with its composite, the
// mode buttons, load defaults and the defocus fields.
constexpr const char* kToolWindowText = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0"><class>ToolWindow</class>
<widget class="QWidget" name="ckto"><property name="windowTitle"><string>Chroma Key</string></property>
<layout class="QVBoxLayout" name="column"><item>
<widget class="QWidget" name="tool"><property name="vornClass" stdset="0"><string>TChromaKeyTools</string></property>
<layout class="QVBoxLayout" name="parts">
<item><widget class="QWidget" name="comp"><property name="vornClass" stdset="0"><string>TKeyPicture</string></property>
<property name="minimumSize"><size><width>160</width><height>120</height></size></property></widget></item>
<item><widget class="QGroupBox" name="clu1"><layout class="QVBoxLayout" name="modes">
<item><widget class="QRadioButton" name="rad1"><property name="text"><string>Select</string></property></widget></item>
<item><widget class="QRadioButton" name="rad2"><property name="text"><string>Clean</string></property></widget></item>
<item><widget class="QLabel" name="text"/></item></layout></widget></item>
<item><widget class="QPushButton" name="lddf"><property name="text"><string>Load Default</string></property></widget></item>
<item><widget class="QLineEdit" name="shri"><property name="vornClass" stdset="0"><string>TFloatText</string></property></widget></item>
<item><widget class="QCheckBox" name="inwa"><property name="text"><string>Inward</string></property></widget></item>
<item><widget class="QLineEdit" name="defo"/></item>
</layout></widget></item></layout></widget><resources/><connections/></ui>)";

// An image node of the page: its key is the manager's, and it counts what the tool view asks.
class TKeyedNodeView : public TView, public MKeyedNode {
public:
    TKeyedNodeView() : TView(fourCC("pict")) {}
    // A node that goes takes the samples made on it off Undo.
    ~TKeyedNodeView() override { forgetKeyCommandsOf(this); }
    // All three pointers are written without a check, so the caller has to pass three valid ones.
    void GetDefocusValues(SInt16* defocus, SInt16* inward, float* shrink) const override {
        *defocus = fDefocus, *inward = fInward, *shrink = fShrink;
    }
    void SetDefocusValues(SInt16 defocus, SInt16 inward, float shrink) override {
        fDefocus = defocus, fInward = inward, fShrink = shrink;
    }
    // Only counts the request; no file is written.
    void SaveCKPropertiesToFile() override { ++fSaves; }
    void RedrawKeyed() override { ++fRedraws; }

    // These start at zero, so the values other than zero that the tests expect can only have been
    // set through the view.
    SInt16 fDefocus = 0, fInward = 0;
    float fShrink = 0;
    int fSaves = 0;
    int fRedraws = 0;
};

// Adds the tool window to the editor fixture and reuses its node, defaults store and restoring of
// the globals.
class ChromaKeyToolsTest : public ChromaKeyEditorTest {
protected:
    // The order matters: the view classes are registered before the designer text that needs them
    // is read, and the node exists before its pointers are handed over. The modes are initialised
    // last, once the view has its manager. The 160 by 120 node matches the composite's minimum
    // size.
    TChromaKeyTools& OpenToolWindow() {
        registerValidatedFieldViewClasses();
        MakeNode(160, 120);
        fNode = std::make_unique<TKeyedNodeView>();
        fToolKit = std::make_unique<vorn::test::CWindowKit>(NewWindowFromDesigner(kToolWindowText));
        auto& tools = fToolKit->viewAs<TChromaKeyTools>(fourCC("tool"));
        // The view is given plain pointers; the fixture goes on owning the manager, the images and
        // the node view.
        tools.SetWorkingEnvironMent(fNodeManager.get(), fNodeForeground.get(), fNodeBackground.get(), fNodeOutput.get(),
                                    fNode.get());
        tools.InitializeModes();
        return tools;
    }
    // The window goes first, while the node, manager and images it points to still exist; the base
    // fixture then cleans up the rest.
    void TearDown() override {
        fToolKit.reset();
        ChromaKeyEditorTest::TearDown();
    }

    std::unique_ptr<TKeyedNodeView> fNode;
    std::unique_ptr<vorn::test::CWindowKit> fToolKit;
};

TEST_F(ChromaKeyToolsTest, ClosingTheToolWindowLeavesTheNodesImagesAndManager) {
    OpenToolWindow();
    fToolKit.reset(); // the window and its key view go
    // Everything is still the node's and still works.
    EXPECT_EQ(fNodeManager->GetFGGWorldPtr(), fNodeForeground.get());
    // Reads the figure's colour in the middle of the foreground, which would fail if the closing
    // view had disposed of the image.
    EXPECT_EQ(keying_test::getPixel(fNodeForeground.get(), 80, 60).r, keying_test::kFigure.r);
    EXPECT_EQ(fNodeManager->DisplayImage(), noErr);
    EXPECT_NE(keying_test::getPixel(fNodeOutput.get(), 2, 2).g, 0);
}

// There is no copy to accept here: the sample changes the node's key as soon as its command runs.
// The node is redrawn once for the sample and once more for Undo.
TEST_F(ChromaKeyToolsTest, ASampleOnTheToolViewKeysTheNodeAndUndoRedrawsItThroughTheView) {
    OpenToolWindow();
    const auto before = bytesOf(*fNodeManager->GetParameters());
    fToolKit->press(kComp, {80, 60});
    fToolKit->release(kComp, {80, 60});
    vorn::test::runPostedCommands();
    const auto after = bytesOf(*fNodeManager->GetParameters());
    ASSERT_NE(after, before);
    EXPECT_EQ(fNode->fRedraws, 1) << "the node shows its new key";
    // The new key has been rendered and not merely stored.
    EXPECT_EQ(fNodeManager->GetReshaped(), 0);
    ASSERT_TRUE(vorn::test::chooseMenuCommand(cUndo));
    EXPECT_EQ(bytesOf(*fNodeManager->GetParameters()), before);
    EXPECT_EQ(fNode->fRedraws, 2);
}

TEST_F(ChromaKeyToolsTest, LoadDefaultsReachesTheNodeAndUndoKeepsItsDefocusValues) {
    fixcoef stored;
    // The default is stored before the window opens, with defocus values unlike the zeros the node
    // view starts with.
    gDefocusValue = 4, gInwardFlag = 1, gShrinkValue = 0.25f;
    ASSERT_TRUE(setDefaultChromaKeySettings(&stored, true));
    OpenToolWindow();
    const auto before = bytesOf(*fNodeManager->GetParameters());
    fToolKit->click(fourCC("lddf"));
    vorn::test::runPostedCommands();
    // The stored key's colour and radii; the planes are derived from them when it is shown.
    const fixcoef& loaded = *fNodeManager->GetParameters();
    EXPECT_EQ((std::array<float, 3>{loaded.center_r, loaded.center_g, loaded.center_b}),
              (std::array<float, 3>{stored.center_r, stored.center_g, stored.center_b}));
    EXPECT_TRUE(std::equal(std::begin(loaded.l_out), std::end(loaded.l_out), std::begin(stored.l_out)));
    EXPECT_TRUE(std::equal(std::begin(loaded.l_in), std::end(loaded.l_in), std::begin(stored.l_in)));
    EXPECT_NE(bytesOf(loaded), before);
    EXPECT_EQ(fNode->fDefocus, 4) << "the tool window 'ckto' is open: the node takes the values";
    // The field in the window has to show the loaded value as well as the node holding it.
    EXPECT_EQ(fToolKit->textOf(fourCC("defo")), "4");
    ASSERT_TRUE(vorn::test::chooseMenuCommand(cUndo));
    EXPECT_EQ(bytesOf(*fNodeManager->GetParameters()), before);
    SInt16 defocus = 0, inward = 0;
    float shrink = 0;
    // Undo has put the key block back, yet the manager still has the loaded defocus of 4: these
    // values are not part of what is undone.
    fNodeManager->GetDefocusValues(&defocus, &inward, &shrink);
    EXPECT_EQ(defocus, 4);
    // At least one redraw for loading and one for Undo; loading may redraw more than once, so the
    // count is not exact.
    EXPECT_GE(fNode->fRedraws, 2);
}

TEST_F(ChromaKeyToolsTest, DefocusValuesReachTheManagerTheNodeAndItsSavedProperties) {
    TChromaKeyTools& tools = OpenToolWindow();
    // Called directly, without a command: the manager, the node and the text field must have the
    // values on return, with a single save and a single redraw.
    tools.ApplyDefocusValues(6, 1, 0.4f);
    SInt16 defocus = 0, inward = 0;
    float shrink = 0;
    fNodeManager->GetDefocusValues(&defocus, &inward, &shrink);
    EXPECT_EQ((std::array<int, 2>{defocus, inward}), (std::array<int, 2>{6, 1}));
    EXPECT_FLOAT_EQ(shrink, 0.4f);
    EXPECT_EQ(fNode->fDefocus, 6);
    EXPECT_EQ(fNode->fSaves, 1);
    EXPECT_EQ(fNode->fRedraws, 1);
    EXPECT_EQ(fToolKit->textOf(fourCC("defo")), "6");
}

TEST_F(ChromaKeyToolsTest, UndoAfterTheNodeWentLeavesItsManagerAlone) {
    OpenToolWindow();
    fToolKit->press(kComp, {80, 60});
    fToolKit->release(kComp, {80, 60});
    vorn::test::runPostedCommands();
    // Taken after the sample, since this is the key that must survive the failed Undo.
    const auto sampled = bytesOf(*fNodeManager->GetParameters());
    ASSERT_NE(fApplication.GetLastCommand(), nullptr);
    // The node goes; the manager lives on here only so that the test can look at it.
    fNode.reset();
    // The node view's destructor has taken its sample commands off Undo, so the menu command finds
    // nothing to act on and reports false.
    EXPECT_FALSE(vorn::test::chooseMenuCommand(cUndo)) << "nothing is left to undo";
    EXPECT_EQ(fApplication.GetLastCommand(), nullptr);
    EXPECT_EQ(bytesOf(*fNodeManager->GetParameters()), sampled);
    // The tool view forgot the node's images too.
    auto& tools = fToolKit->viewAs<TChromaKeyTools>(fourCC("tool"));
    // Refreshing a view whose node has gone must be harmless; the null manager and output below
    // show that it holds no pointers to the old ones.
    tools.Refresh(false);
    EXPECT_EQ(tools.GetManager(), nullptr);
    EXPECT_EQ(tools.GetOutput(), nullptr);
}

} // namespace

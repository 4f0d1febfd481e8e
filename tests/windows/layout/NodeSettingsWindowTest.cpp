/*
 * Opens the settings window of a placed node by clicking the node, fills in its fields and checks
 * what reaches the node. The edits stay in the window until Apply, which writes them together as
 * one command that can be undone. Opening the window and applying its fields are followed by a run
 * of the posted commands, before the result is read. The node's fields are compared as one tuple,
 * taken before and after, so a field changed by mistake shows as well.
 */
#include "windows/layout/NodeSettingsWindow.h"

#include "layout/objects/NodeViewObject.h"
#include "windows/layout/LayoutViewFixture.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "utilities/operator/ShownMessages.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using vorn::test::CWindowKit;

// The fields the window edits, comparable at once.
auto fieldsOf(const TNodeViewObject& node) {
    const CLongRect_AC& b = node.Bounds();
    // The tuple holds copies, so a result kept as before does not follow later changes to the
    // node.
    return std::tuple(node.fImagePosition, node.fRotationCode, node.fMirror, node.fInColor, node.fSepia, node.fOldTime,
                      b.top, b.left, b.bottom, b.right);
}

// A node twice as wide as high beside the fixture's photo, and one at the foot of the page.
class NodeSettingsWindowTest : public LayoutViewTest {
protected:
    // The base comes first, as it makes the view that the nodes are added to.
    void SetUp() override {
        LayoutViewTest::SetUp();
        FSSpec file{};
        file.name.assign("Wallet Node");
        fNode = static_cast<TNodeViewObject*>(fView->AddObject(TNodeViewObject::New(points(440, 300, 540, 500), file)));
        // This node is 160 wide and 80 high. A quarter turn about its top left would make it reach
        // down to 700 + 160 = 860, past the page.
        fFoot = static_cast<TNodeViewObject*>(fView->AddObject(TNodeViewObject::New(points(700, 300, 780, 460), file)));
        // Adding the nodes counts as a change; cleared so that tests can tell whether the window
        // made one.
        fView->SetChanged(false);
    }
    TSettingsWindow* settings() const { return dynamic_cast<TSettingsWindow*>(fView->GetObjectSettingsWindow()); }
    // Null when the click brought up no settings window of this kind.
    std::unique_ptr<CWindowKit> openFor(TLayoutObject* object) {
        clickAt(middleOf(object));
        run();
        return settings() ? std::make_unique<CWindowKit>(*settings()) : nullptr;
    }
    void run() { vorn::test::runPostedCommands(); }
    // Emptied first, so that the typed text replaces the old number.
    static void retype(CWindowKit& kit, OSType field, const std::string& text) {
        kit.viewAs<TEditText>(field).SetText("");
        kit.type(field, text);
    }
    static void setOn(CWindowKit& kit, const char* id, bool on) {
        kit.viewAs<TCheckBox>(fourCCFromString(id)).SetOn(on);
    }

    TNodeViewObject* fNode = nullptr;
    TNodeViewObject* fFoot = nullptr;
    ShownMessages fMessages;
};

struct tNodeCase {
    const char* name;
    const char* number;
    // The place in the pop-up, counted from 1, which is not the code stored: items 1, 2, 3 and 4
    // are stored as 3, 2, 4 and 1.
    short turnItem;
    bool mirror, inColor, sepia, oldTime;
    // What the node holds after Apply.
    SInt16 rotationCode;
    CLongRect_AC bounds;
};

TEST_F(NodeSettingsWindowTest, ApplyWritesTheFieldsAsOneUndoableCommandThatSavesAndReadsBack) {
    // A quarter turn swaps the sides of the 200 x 100 node and keeps its top left, so it runs from
    // 440 to 640 down and from 300 to 400 across.
    const tNodeCase cases[] = {
        {"half turn, mirrored, sepia", "4", 3, true, true, true, false, 4, points(440, 300, 540, 500)},
        {"quarter turn turns the bounds about their top left, black and white", "2", 2, false, false, false, false, 2,
         points(440, 300, 640, 400)},
        {"three quarters, old-time photo", "-1", 4, false, true, false, true, 1, points(440, 300, 640, 400)},
        {"upright again", "0", 1, false, true, false, false, 3, points(440, 300, 540, 500)},
    };
    for (const tNodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts upright with the first bounds, whatever the case before left.
        fNode->fRotationCode = 3;
        fNode->SetBounds(points(440, 300, 540, 500));
        const auto before = fieldsOf(*fNode);
        auto kit = openFor(fNode);
        ASSERT_NE(kit, nullptr);
        ASSERT_EQ(settings()->GetIdentifier(), fourCC("node"));
        EXPECT_EQ(kit->viewAs<TStaticText>(fourCC("file")).GetText(), "Wallet Node");
        retype(*kit, fourCC("prmi"), c.number);
        kit->choose(fourCC("nrot"), c.turnItem);
        setOn(*kit, "mirr", c.mirror);
        setOn(*kit, "colr", c.inColor);
        setOn(*kit, "cpia", c.sepia);
        setOn(*kit, "otph", c.oldTime);
        EXPECT_EQ(fieldsOf(*fNode), before) << "nothing is written before Apply";
        kit->click(fourCC("appl"));
        run();
        EXPECT_TRUE(fMessages.texts().empty());
        const auto expected =
            std::tuple(SInt16(std::stoi(c.number)), c.rotationCode, c.mirror, c.inColor, c.sepia,
                       SInt16(c.oldTime ? 1 : 0), c.bounds.top, c.bounds.left, c.bounds.bottom, c.bounds.right);
        EXPECT_EQ(fieldsOf(*fNode), expected);
        // The first node read is fNode, as it was added before fFoot. The pointer leads into
        // objects, which must live until the comparison.
        const TNodeViewObject* read = nullptr;
        const auto objects = savedAndReadObjects();
        for (const auto& object : objects)
            if (const auto* node = dynamic_cast<const TNodeViewObject*>(object.get()); node && !read)
                read = node;
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(fieldsOf(*read), expected);

        // One undo has to bring back every field, the bounds included.
        ASSERT_TRUE(gApplication->MenuChoice(cUndo));
        EXPECT_EQ(fieldsOf(*fNode), before);
        // Closed so that the next case opens a window that reads the node anew.
        settings()->Close();
        run();
    }
}

TEST_F(NodeSettingsWindowTest, ATurnPastThePageIsRefusedWhenChosenAndOnApply) {
    auto kit = openFor(fFoot);
    ASSERT_NE(kit, nullptr);
    const auto before = fieldsOf(*fFoot);
    kit->choose(fourCC("nrot"), 2);
    EXPECT_EQ(kit->viewAs<TPopup>(fourCC("nrot")).GetChosenItem(), 1) << "refused: the pop-up goes back";
    EXPECT_EQ(fMessages.texts(), ShownMessages::entries(4600, {5})) << "the node's text, not the image slot's";
    // A half turn keeps the width and height, so the bounds do not grow.
    kit->choose(fourCC("nrot"), 3);
    EXPECT_EQ(kit->viewAs<TPopup>(fourCC("nrot")).GetChosenItem(), 3) << "a half turn fits";
    EXPECT_EQ(fMessages.texts().size(), 1u);

    // Apply checks again, whatever the pop-up shows, and says the same.
    kit->viewAs<TPopup>(fourCC("nrot")).SetChosenItem(4);
    kit->click(fourCC("appl"));
    run();
    EXPECT_EQ(fMessages.texts(), ShownMessages::entries(4600, {5, 5}));
    EXPECT_EQ(fieldsOf(*fFoot), before);
    EXPECT_FALSE(fView->IsChanged());
    kit->screenshot("node-settings-window");
}

TEST_F(NodeSettingsWindowTest, RevertBringsBackEveryFieldOfAttachTimeAndCloseLeavesTheNode) {
    // Values unlike those of a new node, so going back to defaults would not pass for a revert.
    fNode->fImagePosition = 7;
    fNode->fSepia = true;
    auto kit = openFor(fNode);
    ASSERT_NE(kit, nullptr);
    const auto attached = fieldsOf(*fNode);
    // Two applies, so Revert has to reach past the last one to the state at opening.
    for (short item : {2, 3}) {
        retype(*kit, fourCC("prmi"), std::to_string(item));
        kit->choose(fourCC("nrot"), item);
        setOn(*kit, "mirr", true);
        setOn(*kit, "cpia", false);
        setOn(*kit, "colr", false);
        kit->click(fourCC("appl"));
        run();
    }
    // Item 3 is stored as 4, which shows that the second apply took effect.
    ASSERT_EQ(fNode->fRotationCode, 4);
    kit->click(fourCC("rvrt"));
    run();
    EXPECT_EQ(fieldsOf(*fNode), attached);
    EXPECT_EQ(kit->viewAs<TPopup>(fourCC("nrot")).GetChosenItem(), 1);

    // Changed and closed without Apply: the node is as it was.
    fView->SetChanged(false);
    retype(*kit, fourCC("prmi"), "12");
    kit->choose(fourCC("nrot"), 3);
    setOn(*kit, "otph", true);
    // The kit works on the window, so it is let go before the window closes.
    kit.reset();
    settings()->Close();
    run();
    EXPECT_EQ(fieldsOf(*fNode), attached);
    EXPECT_FALSE(fView->IsChanged());
}

} // namespace

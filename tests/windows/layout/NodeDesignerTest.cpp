// The template designer's node pages made through a node designer: the automatic node, what the
// template designer does when a node designer it opened closes, the page size, and objects
// brought back onto the page.

#include "layout/objects/ImageObject.h"
#include "layout/objects/NodeViewObject.h"
#include "layout/objects/PageObjects.h"
#include "layout/objects/StampObject.h"
#include "layout/objects/TextObjects.h"
#include "layout/files/TemplateFile.h"
#include "windows/layout/DesignWindow.h"
#include "windows/layout/TemplateView.h"
#include "platform/files/DirectoryIds.h"
#include "platform/files/FileSpecs.h"
#include "platform/framework/Application.h"
#include "platform/framework/FileDialogs.h"
#include "platform/framework/MenuBar.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ValidatedFields.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "support/TempDir.h"
#include "support/WindowTestKit.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/operator/ShownMessages.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <type_traits>

#include <gtest/gtest.h>

namespace {

// A view and its objects have one owner: no copy of a layout view can free them a second time.
static_assert(!std::is_copy_constructible_v<TLayoutView> && !std::is_copy_assignable_v<TLayoutView>);
// Checked for the template view too, since a derived class can declare a copy constructor of its
// own.
static_assert(!std::is_copy_constructible_v<TTemplateView>);

// Halves such as 22.5 are exact in binary fixed point, so the bounds below can be compared for
// equality.
constexpr Fixed fx(double points) { return Fixed(points * kFixedOne); }
// The order is top, left, bottom, right: points(1100, 100, 1150, 900) is 800 wide and 50 high.
CLongRect_AC points(double top, double left, double bottom, double right) {
    return {fx(top), fx(left), fx(bottom), fx(right)};
}

bool inMenuBar(SInt16 menuID) {
    // Held in a local so that both iterators of the search belong to the same list.
    const auto menus = MenuBarMenus();
    return std::find(menus.begin(), menus.end(), menuID) != menus.end();
}

// What the operator types into the automatic node window (1132) before OK or Cancel.
struct tAutoNodeAnswer {
    // The numbers are text because they go into edit fields as they would be typed.
    const char* rows;
    const char* columns;
    const char* rowSpacing;
    const char* columnSpacing;
    bool stamp;
    bool transparent;
    bool columnFirst;
    // A case that names no button presses OK; the spaces are part of the id.
    OSType button = fourCC("ok  ");
};

// Must be called before the window is opened. The timer fires once the window's own event loop
// runs, and the window is then the front one. The answer is captured by value because the lambda
// runs after this function has returned.
void answerAutoNodeWindow(const tAutoNodeAnswer& answer) {
    QTimer::singleShot(0, [answer] {
        TWindow* posed = frontWindow();
        // A failed assertion here leaves only the lambda: the test is marked as failed but goes
        // on.
        ASSERT_NE(posed, nullptr);
        findSubViewAs<TEditText>(*posed, fourCC("rows"))->SetText(answer.rows);
        findSubViewAs<TEditText>(*posed, fourCC("cols"))->SetText(answer.columns);
        findSubViewAs<TEditText>(*posed, fourCC("prow"))->SetText(answer.rowSpacing);
        findSubViewAs<TEditText>(*posed, fourCC("pcol"))->SetText(answer.columnSpacing);
        findSubViewAs<TCheckBox>(*posed, fourCC("addf"))->SetOn(answer.stamp);
        findSubViewAs<TCheckBox>(*posed, fourCC("tran"))->SetOn(answer.transparent);
        // Without this press the window keeps whichever fill order it opened with.
        if (answer.columnFirst)
            findSubViewAs<TRadio>(*posed, fourCC("rad2"))->Press();
        // Pressed last, since the fields have to be filled before the window takes its answer.
        findSubViewAs<TButton>(*posed, answer.button)->Press();
    });
}

// A template designer on an untitled page of 1800 x 1200 points holding one caption the
// operator has not saved, over a window it returns to; the nodes folder is a temporary folder.
class NodeDesignerTest : public ::testing::Test {
protected:
    void SetUp() override {
        vorn::test::ensureWidgetApplication();
        registerFrameworkViewClasses();
        registerLayoutViewClasses();
        // The dialogs are shared by the whole process, so a choice left queued by an earlier test
        // could answer a question of this one.
        THeadlessFileDialogs::shared().reset();
        LoadMenuBar();
        std::filesystem::create_directories(nodesFolder());
        // The node folder is a global. It is kept here and put back in TearDown, so that later
        // tests do not look in a temporary folder that is gone.
        fSavedNodeFolder = gNodeFSSpec;
        ASSERT_EQ(directoryIdForPath(nodesFolder(), &gNodeFSSpec.vRefNum, &gNodeFSSpec.parID), noErr);
        gNodeFSSpec.name.assign("");
        fReturnTo = NewWindowFromDesigner(R"(<ui version="4.0"><widget class="QWidget" name="main">
            <property name="windowTitle"><string>Main</string></property></widget></ui>)");
        fReturnTo->Show(true);
        tTemplateLayout layout;
        layout.layoutType = kTemplateFileType;
        layout.pageWidth = 1800;
        layout.pageHeight = 1200;
        // The layout is moved into the designer. The return window is passed as a plain pointer
        // and stays owned by the fixture, so it has to outlive the designer.
        fTemplate = openLayoutDesigner(std::move(layout), fReturnTo.get());
        ASSERT_NE(fTemplate, nullptr);
        fView = dynamic_cast<TTemplateView*>(fTemplate->GetLayoutView());
        ASSERT_NE(fView, nullptr);
        // Adding the caption makes the layout count as changed, which is why closing the template
        // designer needs an answer to the save question. The caption reaches 900 across and 1150
        // down, the limits that the page size test plays against.
        fCaption = fView->AddObject(TTextObject::New(points(1100, 100, 1150, 900)));
    }
    // A template designer that a test has already closed is not closed again. The posted commands
    // run while the node folder and the menu bar are still those of the test; only then are the
    // globals put back.
    void TearDown() override {
        if (fTemplate && fTemplate->IsShown())
            closeAnswering(*fTemplate, kSaveChangesDontSave);
        vorn::test::runPostedCommands();
        THeadlessFileDialogs::shared().reset();
        gNodeFSSpec = fSavedNodeFolder;
        ClearMenuBar();
    }
    std::filesystem::path nodesFolder() const { return fTemp.path() / "Nodes"; }
    // The answer is queued first because CreateAutoNode poses the window and waits for it. The
    // result is null when no designer was opened, as a dynamic_cast of null gives null.
    TDesignWindow* createAutoNode(const tAutoNodeAnswer& answer) {
        answerAutoNodeWindow(answer);
        return dynamic_cast<TDesignWindow*>(fView->CreateAutoNode());
    }
    // The answer has to be queued before Close, which asks the question. When the answer is to
    // save an untitled layout, the caller must also have queued a file choice beforehand.
    void closeAnswering(TDesignWindow& window, short answer) {
        THeadlessAlerts::shared().queueAnswer(kSaveChangesQuestionID, answer);
        window.Close();
    }
    // Gives the nodes in the order the layout holds them, which lets a test check the order in
    // which a grid was filled. The pointers own nothing and are good only while the view holds the
    // objects.
    std::vector<TNodeViewObject*> nodesOnThePage() const {
        std::vector<TNodeViewObject*> nodes;
        for (const auto& object : fView->GetLayoutObjects())
            if (auto* node = dynamic_cast<TNodeViewObject*>(object.get()))
                nodes.push_back(node);
        return nodes;
    }

    // Members are destroyed in reverse order: the return window goes before the temporary folder,
    // and the application goes last.
    TApplication fApplication;
    ShownMessages fMessages;
    TempDir fTemp;
    FSSpec fSavedNodeFolder;
    std::unique_ptr<TWindow> fReturnTo;
    // These three are plain pointers that own nothing; the designer and its view hold what they
    // point to.
    TDesignWindow* fTemplate = nullptr;
    TTemplateView* fView = nullptr;
    TLayoutObject* fCaption = nullptr;
};

TEST_F(NodeDesignerTest, AnAutomaticNodeOpensANodeDesignerOfTheSizeTheGridLeaves) {
    // Two rows and three columns, 30 points apart both ways, with a stamp, transparent, and filled
    // column by column.
    TDesignWindow* node = createAutoNode({"2", "3", "30", "30", true, true, true});
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetIdentifier(), fourCC("dswd"));
    EXPECT_FALSE(fTemplate->IsShown()) << "the template designer waits hidden";
    EXPECT_TRUE(node->IsShown());
    TLayoutView& nodeView = *node->GetLayoutView();
    EXPECT_TRUE(nodeView.IsAutoNode());
    EXPECT_EQ(nodeView.GetLayoutType(), kNodeFileType);
    EXPECT_TRUE(nodeView.GetLayout().untitled);
    // (1800 - 4 x 30) / 3 wide and (1200 - 3 x 30) / 2 high.
    EXPECT_EQ(nodeView.GetLayout().pageWidth, 560);
    EXPECT_EQ(nodeView.GetLayout().pageHeight, 555);
    const auto& objects = nodeView.GetLayoutObjects();
    ASSERT_EQ(objects.size(), 2u);
    // 350 by 250 proportions in the 560 x 535 above the stamp strip, centred.
    EXPECT_EQ(objects[0]->GetTypeCode(), fourCC("imag"));
    // At the full width of 560, the height is 560 x 250 / 350 = 400. Centring in 535 leaves 67.5
    // above, and the top lands on the whole point 67.
    EXPECT_EQ(objects[0]->Bounds(), points(67, 0, 467, 560));
    auto* stamp = dynamic_cast<TStampObject*>(objects[1].get());
    ASSERT_NE(stamp, nullptr);
    // The strip is the bottom 20 points of the page of 555.
    EXPECT_EQ(stamp->Bounds(), points(535, 0, 555, 560));
    EXPECT_EQ(stamp->fKind, kFileNameStampKind);
    EXPECT_EQ(stamp->fStyle.justification, 1);
    // The template's view has to remember the grid, because the nodes are placed only after the
    // node designer has closed.
    EXPECT_EQ(fView->AutoNodeGrid().rows, 2);
    EXPECT_EQ(fView->AutoNodeGrid().columns, 3);
    vorn::test::processEvents();
    QWidget* top = widgetOf(*node);
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->grab().save(
        QString::fromStdString((vorn::test::screenshotFolder() / "node-designer-automatic.png").string())));

    // Saved as "Wallet" and closed: the template designer comes back with six wallets in the
    // grid asked, column by column, and the caption it was not saved with.
    THeadlessFileDialogs::shared().queueChoice(nodesFolder() / "Wallet");
    // The file choice is queued by now, since the save takes place inside this close.
    closeAnswering(*node, kSaveChangesSave);
    EXPECT_TRUE(std::filesystem::exists(nodesFolder() / "Wallet"));
    EXPECT_TRUE(fTemplate->IsShown());
    // Closing the node designer goes back one step only: the window behind the template designer
    // stays hidden.
    EXPECT_FALSE(fReturnTo->IsShown());
    EXPECT_TRUE(inMenuBar(kLayoutMenuID)) << "the template designer keeps the designer's menus";
    // The same caption object is still held, so the page was not rebuilt from a file.
    EXPECT_TRUE(fView->HoldsObject(fCaption));
    const auto nodes = nodesOnThePage();
    ASSERT_EQ(nodes.size(), 6u);
    // Cells of 600 x 600, each node centred in its cell; the second copy below the first.
    EXPECT_EQ(nodes[0]->Bounds(), points(22.5, 20, 577.5, 580));
    EXPECT_EQ(nodes[1]->Bounds(), points(622.5, 20, 1177.5, 580));
    // The third copy starts the second column: its left is 600 + 20 and its top is that of the
    // first.
    EXPECT_EQ(nodes[2]->Bounds(), points(22.5, 620, 577.5, 1180));
    for (TNodeViewObject* placed : nodes) {
        EXPECT_EQ(placed->fImagePosition, 0);
        EXPECT_EQ(placed->fTransparent, 1);
        EXPECT_EQ(std::string(placed->fNodeFile.name.text()), "Wallet");
    }
    QElapsedTimer clock;
    clock.start();
    // Page points map to other pixels while the zoom is still moving, so the picture is taken
    // after it ends. The limit of five seconds turns a zoom that never ends into a failed check
    // instead of a hang.
    while (fView->IsAnimatingZoom() && clock.elapsed() < 5000)
        vorn::test::processEvents();
    vorn::test::processEvents();
    // Each node shows its image slot (page points 89.5 to 489.5 down, 20 to 580 across in the
    // first), not only the dotted outline around it.
    const QPoint inSlot = fView->ViewRect(points(290, 300, 291, 301)).topLeft();
    // Grey runs from 0 for black to 255 for white, so an empty white page would fail here.
    EXPECT_LT(qGray(widgetOf(*fView)->grab(QRect(inSlot, QSize(1, 1))).toImage().pixel(0, 0)), 245)
        << "the node's image slot is drawn";
    EXPECT_TRUE(widgetOf(*fTemplate)
                    ->grab()
                    .save(QString::fromStdString(
                        (vorn::test::screenshotFolder() / "template-designer-auto-nodes.png").string())));

    // With no designer left, the window behind comes back and both layout menus leave the menu
    // bar.
    closeAnswering(*fTemplate, kSaveChangesDontSave);
    EXPECT_TRUE(fReturnTo->IsShown());
    EXPECT_FALSE(inMenuBar(kLayoutMenuID));
    EXPECT_FALSE(inMenuBar(kLayoutViewMenuID));
}

TEST_F(NodeDesignerTest, AnAutomaticNodeClosedUnsavedLeavesTheTemplateAsItWas) {
    TDesignWindow* node = createAutoNode({"1", "1", "0", "0", false, false, false});
    ASSERT_NE(node, nullptr);
    // The one object is the image slot.
    EXPECT_EQ(node->GetLayoutView()->GetLayoutObjects().size(), 1u) << "no stamp unless asked";
    closeAnswering(*node, kSaveChangesDontSave);
    EXPECT_TRUE(fTemplate->IsShown());
    // The template was never saved: nothing is read back and nothing is lost.
    ASSERT_EQ(fView->GetLayoutObjects().size(), 1u);
    // The pointer from SetUp is compared, so a caption read back from a file would not pass.
    EXPECT_TRUE(fView->HoldsObject(fCaption));
    EXPECT_TRUE(fView->IsChanged());
    EXPECT_TRUE(nodesOnThePage().empty());
}

TEST_F(NodeDesignerTest, AnAutomaticNodeWindowLeftOrRefusedOpensNothing) {
    // The second case asks for two rows 700 apart. Two rows need three gaps, 2100 points on a page
    // 1200 high, so no height is left for a node and one message is shown. Cancelling shows none.
    struct Case {
        const char* name;
        tAutoNodeAnswer answer;
        size_t messages;
    } const cases[] = {
        {"cancelled", {"4", "5", "0", "0", false, false, false, fourCC("canc")}, 0},
        {"spacing leaves no room", {"2", "2", "700", "0", false, false, false}, 1},
    };
    vorn::test::CWindowKit(kAutoNodeViewID).screenshot("automatic-node-window");
    for (const Case& c : cases) {
        // Clears the messages of the case before, so each count stands for one case.
        THeadlessAlerts::shared().reset();
        EXPECT_EQ(createAutoNode(c.answer), nullptr) << c.name;
        EXPECT_TRUE(fTemplate->IsShown()) << c.name;
        // The one designer counted is the template designer itself.
        EXPECT_EQ(openLayoutDesignerCount(), 1u) << c.name;
        EXPECT_EQ(fMessages.texts().size(), c.messages) << c.name;
    }
    EXPECT_EQ(fView->AutoNodeGrid().rows, 2) << "the last grid typed is kept";
}

TEST_F(NodeDesignerTest, ASavedNodeDesignerGivesBackTheTemplateWithItsUnsavedEdits) {
    // A node designer on a node file, opened from the template designer.
    tTemplateLayout nodeLayout;
    nodeLayout.layoutType = kNodeFileType;
    nodeLayout.pageWidth = 200;
    nodeLayout.pageHeight = 100;
    nodeLayout.objects.push_back(TImageObject::New(points(0, 0, 100, 200)));
    // Passing the template designer as the window to return to is what hides it now and brings it
    // back when the node designer closes.
    TDesignWindow* node = openLayoutDesigner(std::move(nodeLayout), fTemplate);
    ASSERT_NE(node, nullptr);
    EXPECT_FALSE(fTemplate->IsShown());
    node->GetLayoutView()->SelectAll(true);
    node->GetLayoutView()->DoMenuCommand(cFillPage);
    // The edit is made and its posted commands are run before the close, so the close has a
    // finished change to save.
    vorn::test::runPostedCommands();
    THeadlessFileDialogs::shared().queueChoice(nodesFolder() / "Strip");
    closeAnswering(*node, kSaveChangesSave);
    EXPECT_TRUE(fTemplate->IsShown());
    EXPECT_TRUE(fView->HoldsObject(fCaption)) << "the unsaved caption is still there";
    EXPECT_TRUE(fView->IsChanged());
    EXPECT_TRUE(inMenuBar(kLayoutMenuID));
}

TEST_F(NodeDesignerTest, APlacedNodeShowsWhatItsFileHoldsInsideItsOutline) {
    // A node of 200 x 100 points whose left half is black, saved from its own designer.
    tTemplateLayout nodeLayout;
    nodeLayout.layoutType = kNodeFileType;
    nodeLayout.pageWidth = 200;
    nodeLayout.pageHeight = 100;
    // The colour covers 0 to 100 across on a page 200 wide; the other half holds no object.
    auto black = TBackColorObject::New(points(0, 0, 100, 100));
    black->fColor = gRGBBlackColor;
    // The layout takes over the object, so the local pointer is null from here on.
    nodeLayout.objects.push_back(std::move(black));
    TDesignWindow* designer = openLayoutDesigner(std::move(nodeLayout), fTemplate);
    ASSERT_NE(designer, nullptr);
    // The objects were in the layout before the designer opened and are no edit made in it.
    // Marking it changed makes the close ask whether to save, which writes the file used below.
    designer->GetLayoutView()->SetChanged(true);
    THeadlessFileDialogs::shared().queueChoice(nodesFolder() / "Half");
    closeAnswering(*designer, kSaveChangesSave);
    FSSpec file;
    // Made after the save, when the file is there to be named.
    ASSERT_EQ(myMakeFSSpecFromPath(nodesFolder() / "Half", &file), noErr);

    struct Case {
        const char* name;
        bool mirror;
        bool darkOnTheLeft;
    } const cases[] = {{"as saved", false, true}, {"mirrored", true, false}};
    for (const Case& c : cases) {
        auto node = placeNode({}, file);
        ASSERT_NE(node, nullptr) << c.name;
        node->fMirror = c.mirror;
        // Kept before the move below, which leaves node empty; the view then owns the object.
        TLayoutObject* placed = node.get();
        // One copy, centred on the 1800 x 1200 page: from (550, 800) to (650, 1000).
        ASSERT_EQ(fView->CreateN_UP_Page(std::move(node), {1, 1, false}, 0), tNodePageOutcome::grid) << c.name;
        // The margins are (1200 - 100) / 2 = 550 above and (1800 - 200) / 2 = 800 at the left.
        ASSERT_EQ(placed->Bounds(), points(550, 800, 650, 1000)) << c.name;
        QElapsedTimer clock;
        clock.start();
        while (fView->IsAnimatingZoom() && clock.elapsed() < 5000)
            vorn::test::processEvents();
        vorn::test::processEvents();
        // Gives the grey of the single pixel at a page point. It relies on the zoom having ended,
        // or the point would be looked up in the wrong place.
        const auto greyAt = [&](double top, double left) {
            const QPoint at = fView->ViewRect(points(top, left, top + 1, left + 1)).topLeft();
            return qGray(widgetOf(*fView)->grab(QRect(at, QSize(1, 1))).toImage().pixel(0, 0));
        };
        // The node spans 800 to 1000 across, so 850 and 950 are the middles of its halves, and 600
        // is the middle of its height.
        const int left = greyAt(600, 850), right = greyAt(600, 950);
        EXPECT_LT(c.darkOnTheLeft ? left : right, 60) << c.name << ": the node's black half is drawn";
        EXPECT_GT(c.darkOnTheLeft ? right : left, 200) << c.name << ": its other half stays white";
        // Only the unmirrored case is saved, as the second would overwrite the same picture.
        if (!c.mirror)
            EXPECT_TRUE(widgetOf(*fTemplate)->grab().save(
                QString::fromStdString((vorn::test::screenshotFolder() / "template-designer-node-drawn.png").string())));
        // The next case puts its node in the same place, so this one must go first or its black
        // half could still show. The pointer is not used after this.
        fView->DelObject(placed);
    }
}

TEST_F(NodeDesignerTest, TheNodeWindowsEditButtonOpensThatNodesLayoutInANodeDesigner) {
    tTemplateLayout nodeLayout;
    nodeLayout.layoutType = kNodeFileType;
    nodeLayout.pageWidth = 200;
    nodeLayout.pageHeight = 100;
    nodeLayout.objects.push_back(TImageObject::New(points(0, 0, 100, 200)));
    TDesignWindow* saving = openLayoutDesigner(std::move(nodeLayout), fTemplate);
    ASSERT_NE(saving, nullptr);
    // Makes the close ask whether to save, so that the file is written.
    saving->GetLayoutView()->SetChanged(true);
    THeadlessFileDialogs::shared().queueChoice(nodesFolder() / "Wallet");
    closeAnswering(*saving, kSaveChangesSave);
    vorn::test::runPostedCommands();
    FSSpec file;
    ASSERT_EQ(myMakeFSSpecFromPath(nodesFolder() / "Wallet", &file), noErr);
    TLayoutObject* wallet = fView->AddObject(placeNode({}, file));
    TLayoutObject* other = fView->AddObject(placeNode({}, file));
    // Moved 300 points both ways so the two nodes do not lie on top of each other.
    other->Offset({fx(300), fx(300)});

    // The window of one node while both are selected: Edit takes the window's node.
    fView->SelectAll(true);
    fView->OpenObjectSettings(wallet);
    ASSERT_NE(fView->GetObjectSettingsWindow(), nullptr);
    vorn::test::CWindowKit kit(*fView->GetObjectSettingsWindow());
    kit.click(fourCC("edit"));
    // The click has already narrowed the selection to the window's own node, before the posted
    // commands run.
    EXPECT_EQ(fView->GetSelection(), std::vector<TLayoutObject*>{wallet});
    // Lets whatever the click posted finish before the front window is looked up.
    vorn::test::runPostedCommands();
    EXPECT_FALSE(fTemplate->IsShown()) << "the template designer waits for the node designer";
    auto* nodeDesigner = dynamic_cast<TDesignWindow*>(frontWindow());
    ASSERT_NE(nodeDesigner, nullptr);
    // The template designer is a design window as well, so the cast alone would not show that
    // another one had opened.
    ASSERT_NE(nodeDesigner, fTemplate);
    EXPECT_EQ(nodeDesigner->GetLayoutView()->GetLayoutType(), kNodeFileType);
    EXPECT_EQ(nodeDesigner->GetLayoutView()->GetLayout().file.name.text(), "Wallet");
    closeAnswering(*nodeDesigner, kSaveChangesDontSave);
    vorn::test::runPostedCommands();
    EXPECT_TRUE(fTemplate->IsShown());

    // Nothing selected names a node file: the command is off and does nothing.
    fView->SelectAll(false);
    fView->SelectObject(fCaption, true);
    // A caption is no node, so the edit command has nothing to open.
    EXPECT_EQ(fView->SelectedNode(), nullptr);
    fView->DoMenuCommand(cEditNodeTemplate);
    EXPECT_TRUE(fTemplate->IsShown());
    EXPECT_EQ(openLayoutDesignerCount(), 1u) << "no node designer opened";
}

TEST_F(NodeDesignerTest, ObjectsOffThePageAreBroughtBackOrTakenOff) {
    struct Case {
        // An object is moved by just what it sticks out: 1750 to 1850 goes 50 to the left, and -30
        // goes 30 down. The one from 100 to 1950 is 1850 wide and ends up with the page's full
        // width. The one from -100 to 1790 is 1890 wide; moved to start at 0 it would reach 1990,
        // and it is taken off.
        const char* name;
        CLongRect_AC bounds;
        CLongRect_AC kept; // empty when the object is taken off
    } const cases[] = {
        {"on the page", points(10, 10, 20, 20), points(10, 10, 20, 20)},
        {"past the right edge", points(100, 1750, 200, 1850), points(100, 1700, 200, 1800)},
        {"above the page", points(-30, 10, 70, 110), points(0, 10, 100, 110)},
        {"wider than the page, past the right edge", points(30, 100, 40, 1950), points(30, 0, 40, 1800)},
        {"wider than the page, past the left edge", points(50, -100, 60, 1790), {}},
    };
    std::vector<TLayoutObject*> objects;
    for (const Case& c : cases)
        objects.push_back(fView->AddObject(TImageObject::New(c.bounds)));
    // The result counts the objects taken off, not those moved.
    EXPECT_EQ(fView->ValidateLayoutObjectCoordinates(), 1);
    for (size_t index = 0; index < std::size(cases); ++index) {
        const Case& c = cases[index];
        const bool kept = c.kept != CLongRect_AC{};
        // The pointer of an object taken off is only handed to HoldsObject; its bounds are read
        // below only when it was kept.
        ASSERT_EQ(fView->HoldsObject(objects[index]), kept) << c.name;
        if (kept) {
            EXPECT_EQ(objects[index]->Bounds(), c.kept) << c.name;
        }
    }
    // There is just one message, so the objects moved back onto the page are moved without a word.
    EXPECT_EQ(
        fMessages.texts(),
        std::vector<std::string>{"A Node object was deleted because the boundaries did not fit within the layout!"});
}

TEST_F(NodeDesignerTest, ThePageSizeChangesOnlyWhenEveryObjectStaysOnIt) {
    // The cases build on each other: the two in the middle expect the 2160 x 1440 left by the
    // first. Inches count 72 points, so 10 inches are 720 and cut the caption, which reaches 900
    // across and 1150 down. The last size, 13 x 16 inches, is 936 x 1152 points and just holds it.
    struct Case {
        const char* name;
        double widthInches;
        double heightInches;
        OSType button;
        SInt16 width;
        SInt16 height;
        size_t messages;
        bool changed;
    } const cases[] = {
        {"larger", 30, 20, fourCC("ok  "), 2160, 1440, 0, true},
        {"cuts the caption off", 10, 10, fourCC("ok  "), 2160, 1440, 1, false},
        {"cancelled", 5, 5, fourCC("canc"), 2160, 1440, 0, false},
        {"smaller, the caption still on it", 13, 16, fourCC("ok  "), 936, 1152, 0, true},
    };
    for (const Case& c : cases) {
        THeadlessAlerts::shared().reset();
        // Cleared for each case, so that the flag read below tells of this command alone.
        fView->SetChanged(false);
        // Queued before the command, which waits in the window until it is answered. The case is
        // captured by value.
        QTimer::singleShot(0, [c] {
            TWindow* posed = frontWindow();
            ASSERT_NE(posed, nullptr);
            findSubViewAs<TFloatText>(*posed, fourCC("hsiz"))->SetValue(c.widthInches);
            findSubViewAs<TFloatText>(*posed, fourCC("vsiz"))->SetValue(c.heightInches);
            findSubViewAs<TButton>(*posed, c.button)->Press();
        });
        fView->DoMenuCommand(cChangePageSize);
        EXPECT_EQ(fView->GetLayout().pageWidth, c.width) << c.name;
        EXPECT_EQ(fView->GetLayout().pageHeight, c.height) << c.name;
        EXPECT_EQ(fMessages.texts().size(), c.messages) << c.name;
        EXPECT_EQ(fView->IsChanged(), c.changed) << c.name;
    }
}

} // namespace

/*
 * Drives a drop page through building, filling, dragging, capturing and resetting, and checks the
 * image number each node ends up showing. Each test sets up the fake sitting, builds a page over
 * it and the counting pictures, gives the page nodes (from a template file, from plain slots or
 * from looks), acts on the page, then compares the shown list, where 0 is an empty node. Several
 * tests also check beeps, alert texts, announced changes or the page's own counters. Paging,
 * first-drag and capture results depend on what earlier calls left in the page, so the order of
 * calls inside a test is part of what it checks.
 */
#include "droppage/DropPage.h"

#include "DropPageFakes.h"
#include "layout/LayoutTestSupport.h"
#include "layout/files/TemplateFile.h"
#include "layout/objects/NodeViewObject.h"
#include "layout/objects/StampObject.h"
#include "platform/framework/KeyEvents.h"
#include "settings/CanvasModel.h"
#include "sittings/ChangeCodes.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/files/FolderTreeFixture.h"

#include <type_traits>

namespace {

// A copy would release the nodes' objects and pictures the page it came from still shows.
static_assert(!std::is_copy_constructible_v<vorn::TDropPage>);

using vorn::tDropNodeLook;

// Puts a node definition named "One" on disk and clears the beep count and the key queue before
// each test. The base class is set up first and torn down last, so its folder tree is there for
// the rest of the work.
class DropPageTest : public FolderTreeTest {
protected:
    void SetUp() override {
        FolderTreeTest::SetUp();
        // These are globals, so they are pointed at this test's folders before a node or template
        // is looked up by name.
        gNodeFSSpec = folderForm("App/Nodes");
        gTemplateFSSpec = folderForm("App/Templates");
        // A node definition holding one image slot and a stamp.
        tTemplateLayout node;
        node.layoutType = kNodeFileType;
        node.pageHeight = 100;
        node.pageWidth = 50;
        // The rectangles read top, left, bottom, right: this slot is 50 points high and 40 wide on
        // a page 100 high and 50 wide.
        node.objects.push_back(TImageObject::New(pointsRect(10, 5, 60, 45)));
        node.objects.push_back(TStampObject::New(pointsRect(70, 5, 90, 45)));
        const tBytes bytes = writtenTemplate(node);
        // Building the string from a pair of iterators keeps zero bytes in the template, which a C
        // string would end at.
        writeFile("App/Nodes/One", std::string(bytes.begin(), bytes.end()));
        // The count belongs to no one page or test, so without this a beep from an earlier test
        // would be added to the numbers compared here.
        resetSysBeepCount();
        flushKeyEvents();
    }
    void TearDown() override {
        // Drops a posted key that the test's page never read, so it cannot reach a later test.
        flushKeyEvents();
        FolderTreeTest::TearDown();
    }

    // A node object placed at `top` with the look given (conversion 98 old-time, 99 sepia).
    std::unique_ptr<TNodeViewObject> nodeObject(int top, const tDropNodeLook& look) {
        FSSpec file;
        file.name.assign("One");
        // The object has the same 100 by 50 size as the definition "One", so the slot inside is
        // shifted but not scaled: with top 200 it runs from 210 to 260.
        auto node = TNodeViewObject::New(pointsRect(top, 0, top + 100, 50), file);
        node->fRotationCode = look.rotation;
        node->fInColor = look.color;
        node->fMirror = look.mirror;
        // The one conversion number becomes two separate flags. A number that is neither of the
        // two constants, such as the 1 used by most looks here, leaves both off.
        node->fSepia = look.conversion == vorn::kDropConversionSepia;
        node->fOldTime = look.conversion == vorn::kDropConversionOldTime ? 1 : 0;
        node->fImagePosition = look.markedImageNumber;
        return node;
    }
    // Gives the page one node object per look, in the order given. Since "One" holds a single
    // image slot, Node(i) on the page belongs to looks[i].
    void addNodes(TTestDropPage& page, const std::vector<tDropNodeLook>& looks) {
        int top = 0;
        for (const tDropNodeLook& look : looks) {
            page.AddObject(nodeObject(top, look));
            // 100 points for the node and 10 of space, so that neighbouring nodes do not overlap.
            top += 110;
        }
        // Comes after the last AddObject, because the subviews are made from the objects the page
        // holds at this point.
        page.BuildSubviews();
    }

    // Being members of the fixture, these two outlive the pages that test bodies build over them.
    // They also keep their state between pages in one test, which is why some loops below clear
    // part of it.
    TFakeDropSitting fSitting;
    TCountingPictures fPictures;
};

// --- Building ---

TEST_F(DropPageTest, TemplateBuildsANodeForEachSlotAndEachImageOfANode) {
    tTemplateLayout layout;
    layout.pageHeight = 792;
    layout.pageWidth = 612;
    layout.inchWidth = 8.5f;
    layout.inchHeight = 11;
    layout.objects.push_back(TImageObject::New(pointsRect(0, 0, 100, 100)));
    // The look is deliberately unlike the default in rotation, colour, mirror, conversion and
    // marked number, so a field that was not carried over to the page's node would show.
    layout.objects.push_back(nodeObject(200, tDropNodeLook{3, false, true, vorn::kDropConversionSepia, 2}));
    layout.objects.push_back(TStampObject::New(pointsRect(400, 0, 420, 100)));
    const tBytes bytes = writtenTemplate(layout);
    writeFile("App/Templates/Page", std::string(bytes.begin(), bytes.end()));

    TTestDropPage page(fSitting, fPictures);
    FSSpec file;
    file.name.assign("Page");
    ASSERT_EQ(page.DrawViews(file), noErr);
    ASSERT_EQ(page.GetNumberNodes(), 2);
    std::vector<OSType> ids;
    // The order matters as well as the count: the plain slot, then the image inside the node, then
    // the page's own stamp as text.
    for (const vorn::tDropSubview& subview : page.Subviews())
        ids.push_back(subview.id);
    EXPECT_EQ(ids, (std::vector<OSType>{vorn::kDropNodeId, vorn::kDropNodeId, vorn::kDropTextId}));
    // The node's image takes the node's look and sits where the node put it.
    EXPECT_EQ(page.Node(0)->Look(), tDropNodeLook{});
    EXPECT_EQ(page.Node(1)->Look(), (tDropNodeLook{3, false, true, vorn::kDropConversionSepia, 2}));
    // The slot's 10 to 60 inside the definition, moved down by the node's top of 200.
    EXPECT_EQ(page.Node(1)->Bounds(), pointsRect(210, 5, 260, 45));
    // The stamp inside the node counts among the page's stamps, but makes no subview.
    EXPECT_EQ(page.GetNumberOfCertainObject(fourCC("stmp")), 2);
    EXPECT_TRUE(page.HasCertainObject(fourCC("node")));
    EXPECT_FALSE(page.HasCertainObject(fourCC("grou")));
    EXPECT_TRUE(fMessages.texts().empty());
}

// The slot added beforehand shows that the failed read did not clear the page: the node count is
// still 1, not 0.
TEST_F(DropPageTest, MissingTemplateSaysSoAndLeavesThePageAsItWas) {
    TTestDropPage page(fSitting, fPictures);
    page.addSlots(1);
    FSSpec file;
    file.name.assign("Nowhere");
    EXPECT_NE(page.DrawViews(file), noErr);
    EXPECT_EQ(page.GetNumberNodes(), 1);
    EXPECT_EQ(fMessages.texts(), ShownMessages::entries(4600, {3}));
}

// A page that fits in points but not at the canvas's resolution is refused when the drop page
// reads it, by name and why, and no node is built from it.
TEST_F(DropPageTest, ATemplateTooLargeAtTheCanvasResolutionIsRefusedByName) {
    tTemplateLayout layout;
    layout.pageHeight = 792;
    layout.pageWidth = 612;
    layout.inchWidth = 600; // 43200 pixels wide even at 72 dpi
    layout.inchHeight = 11;
    layout.objects.push_back(TImageObject::New(pointsRect(0, 0, 100, 100)));
    const tBytes bytes = writtenTemplate(layout);
    writeFile("App/Templates/Banner", std::string(bytes.begin(), bytes.end()));

    TTestDropPage page(fSitting, fPictures);
    FSSpec file;
    file.name.assign("Banner");
    EXPECT_EQ(page.DrawViews(file), kPrintViewTemplateRefused);
    // The layout does hold an image slot, so a count of 0 shows that the refusal came before nodes
    // were built.
    EXPECT_EQ(page.GetNumberNodes(), 0);
    // Stops the test here when nothing was said, since back() on an empty vector is undefined.
    ASSERT_FALSE(fMessages.texts().empty());
    const std::string said = fMessages.texts().back();
    // The start and the reason are checked apart, leaving the wording of the size between them
    // free to change.
    EXPECT_TRUE(said.starts_with("The template \"Banner\" cannot be used: its page would be ")) << said;
    EXPECT_NE(said.find("more than a page can hold"), std::string::npos) << said;
}

// --- Fill modes over node and image counts ---

struct tFillCase {
    // Becomes part of the generated test's name, so it must be unique and hold just letters,
    // digits and underscores.
    const char* name;
    // In the cases below 3 deals out images in sequence, 2 uses the marked images, and 1 leaves
    // the nodes empty for the operator.
    short fillMode;
    bool repeat;
    short images;
    std::vector<short> statics;
    // Sitting positions in the order they were marked. A marked number n on a node means the nth
    // entry here, not image n.
    std::vector<short> marked;
    std::vector<short> markedNumbers; // one node per entry; 0 for a node without a number
    // What each node shows after FillAsDefault, then after each paging step ('+' next, '-' back).
    std::string steps;
    // Holds one row more than steps has characters, because the first row is the page before any
    // paging.
    std::vector<std::vector<short>> expected;
    // The total over the default fill and all the steps together.
    int beeps;
};

class DropPageFill : public DropPageTest, public testing::WithParamInterface<tFillCase> {};

TEST_P(DropPageFill, FillsAndPagesAsTheFillModeSays) {
    const tFillCase& c = GetParam();
    fSitting.fCount = c.images;
    fSitting.fStatics = {c.statics.begin(), c.statics.end()};
    fSitting.fMarked = c.marked;
    TTestDropPage page(fSitting, fPictures);
    std::vector<tDropNodeLook> looks;
    for (short number : c.markedNumbers)
        looks.push_back(tDropNodeLook{3, true, false, 1, number});
    addNodes(page, looks);
    page.SetCanvas({c.fillMode, c.repeat});

    page.FillAsDefault();
    // The state right after the default fill is the first row, and each step then adds one.
    std::vector<std::vector<short>> seen{page.shown()};
    for (char step : c.steps) {
        if (step == '+')
            page.LoadNextPage();
        else
            page.LoadPreviousPage();
        seen.push_back(page.shown());
    }
    EXPECT_EQ(seen, c.expected);
    EXPECT_EQ(sysBeepCount(), c.beeps);
    // Holds for the manual mode too: asking for the default fill uses up the first drag even when
    // it puts no image in a node.
    EXPECT_TRUE(page.fFirstDragDone);
}

// Six images on four nodes give 1 to 4, then 5, 6 and two empty nodes; a further step keeps that
// page and beeps, while with repeat the second page goes on as 5, 6, 1, 2. With image 2 static
// three nodes show 1, 3, 4, and the result is the same when 3 is static too, as just one static is
// passed over. Nodes numbered 1 and 2 over marked images 2, 4, 5, 7, 9 move on two entries a page:
// 2 and 4, 5 and 7, then 9 and an empty node.
INSTANTIATE_TEST_SUITE_P(
    Pages, DropPageFill,
    testing::Values(
        tFillCase{"sequential_runs_out", 3, false, 6, {}, {}, {0, 0, 0, 0}, "++",
                  {{1, 2, 3, 4}, {5, 6, 0, 0}, {5, 6, 0, 0}}, 1},
        tFillCase{"sequential_repeats", 3, true, 6, {}, {}, {0, 0, 0, 0}, "+-", {{1, 2, 3, 4}, {5, 6, 1, 2}, {1, 2, 3, 4}}, 0},
        tFillCase{"sequential_passes_one_static", 3, false, 5, {2}, {}, {0, 0, 0}, "", {{1, 3, 4}}, 0},
        tFillCase{"second_static_in_a_row_is_shown", 3, false, 5, {2, 3}, {}, {0, 0, 0}, "", {{1, 3, 4}}, 0},
        tFillCase{"more_nodes_than_images", 3, false, 2, {}, {}, {0, 0, 0}, "+-", {{1, 2, 0}, {1, 2, 0}, {1, 2, 0}}, 2},
        tFillCase{"marked_numbers_page_by_page", 2, false, 10, {}, {2, 4, 5, 7, 9}, {1, 2}, "++",
                  {{2, 4}, {5, 7}, {9, 0}}, 0},
        tFillCase{"marked_in_turn_and_back", 2, false, 12, {}, {3, 7, 9, 12}, {0, 0}, "+-",
                  {{3, 7}, {9, 12}, {3, 7}}, 0},
        tFillCase{"marked_in_turn_start_again", 2, true, 6, {}, {2, 5}, {0, 0, 0}, "", {{2, 5, 2}}, 0},
        tFillCase{"marked_none_marked", 2, false, 6, {}, {}, {0, 0}, "", {{0, 0}}, 1},
        tFillCase{"manual_fills_nothing", 1, false, 6, {}, {1}, {0, 0}, "+-", {{0, 0}, {0, 0}, {0, 0}}, 0}),
    [](const testing::TestParamInfo<tFillCase>& info) { return std::string(info.param.name); });

// Image 3 cannot be read, so the third node stays empty. Filling ends there and does not try image
// 4 in the last node.
TEST_F(DropPageTest, NodeThatCannotShowItsImageEndsTheFilling) {
    fSitting.fCount = 6;
    fPictures.fUnreadable = {3};
    TTestDropPage page(fSitting, fPictures);
    page.addSlots(4);
    page.SetCanvas({kFillAllImages, false});
    page.FillAsDefault();
    EXPECT_EQ(page.shown(), (std::vector<short>{1, 2, 0, 0}));
}

TEST_F(DropPageTest, CancelKeyStopsFillingOnlyWhenTheOperatorConfirms) {
    fSitting.fCount = 6;
    // Answer 2 carries on and answer 1 stops.
    for (short answer : {short(2), short(1)}) {
        SCOPED_TRACE(answer);
        TTestDropPage page(fSitting, fPictures);
        page.addSlots(3);
        page.SetCanvas({kFillAllImages, false});
        // The Escape key is already waiting when filling begins, yet the first node still gets its
        // image: the key takes effect after that, giving 1, 0, 0 when the operator confirms.
        postKeyEvent(0x1B);
        // Queued before the fill, because the alert comes up inside FillAsDefault and needs its
        // answer by then.
        THeadlessAlerts::shared().queueAnswer(vorn::kStopFillingAlert, answer);
        page.FillAsDefault();
        EXPECT_EQ(page.shown(), answer == 1 ? (std::vector<short>{1, 0, 0}) : (std::vector<short>{1, 2, 3}));
    }
}

// --- The first drag ---

TEST_F(DropPageTest, FirstDragIsCopiedToAlikeNodesAndReadAgainForTheOthers) {
    fSitting.fCount = 5;
    TTestDropPage page(fSitting, fPictures);
    const tDropNodeLook plain{3, true, false, 1, 0};
    // Nodes 2 to 5 each differ from the plain look in one field: rotation, colour, mirror and
    // conversion in turn. Node 6 differs in its marked number.
    addNodes(page, {plain, plain, {1, true, false, 1, 0}, {3, false, false, 1, 0}, {3, true, true, 1, 0},
                    {3, true, false, vorn::kDropConversionSepia, 0}, {3, true, false, 1, 4}});
    page.SetCanvas({kFillChosenImage, false});

    vorn::TDropNode* dragged = page.Node(1);
    // The dragged node shows its image before CheckFirstDrag is called, since that call copies
    // what the node already shows.
    dragged->PreviewImage(4, fPictures);
    // A turn made by hand after the image went in, so the loop below can tell whether alike nodes
    // take the editing along with the picture.
    dragged->SetRotation(2);
    page.CheckFirstDrag(dragged);
    EXPECT_EQ(page.shown(), (std::vector<short>(7, 4)));
    // The node differing only by its marked-image number is alike; the four others read the file.
    EXPECT_EQ(fPictures.fReads[4], 1 + 4);
    // Alike nodes hold the very same picture as the dragged one, which is why they cost no further
    // read.
    for (short i : {0, 6}) {
        EXPECT_EQ(page.Node(i)->Picture(), dragged->Picture()) << i;
        EXPECT_EQ(page.Node(i)->GetRotation(), 2) << i;
    }
    EXPECT_NE(page.Node(2)->Picture(), dragged->Picture());

    // A second drag changes only its own node.
    page.Node(3)->PreviewImage(5, fPictures);
    page.CheckFirstDrag(page.Node(3));
    EXPECT_EQ(page.shown(), (std::vector<short>{4, 4, 4, 5, 4, 4, 4}));
}

// In all three rounds node 1 has the same look as node 0 and would be filled by a first drag, so
// its staying empty shows that no copy was made.
TEST_F(DropPageTest, FirstDragIsNotCopiedInTheOneUpModesNorAfterFillingAsDefault) {
    fSitting.fCount = 2;
    const tDropNodeLook plain{3, true, false, 1, 0};
    // The 0 is not a window mode. It marks the round that runs in mode 3 and calls FillAsDefault
    // before the drag.
    for (short mode : {short(5), short(6), short(0)}) {
        SCOPED_TRACE(mode);
        TTestDropPage page(fSitting, fPictures);
        addNodes(page, {plain, plain});
        page.SetWindowMode(mode == 0 ? 3 : mode);
        page.SetCanvas({kFillChosenImage, false});
        if (mode == 0)
            page.FillAsDefault();
        page.Node(0)->PreviewImage(2, fPictures);
        page.CheckFirstDrag(page.Node(0));
        EXPECT_EQ(page.shown(), (std::vector<short>{2, 0}));
    }
}

// --- One node's image dropped on another ---

TEST_F(DropPageTest, NodeImageDroppedOnANodeMovesOrCopiesIt) {
    fSitting.fCount = 3;
    const tDropNodeLook plain{3, true, false, 1, 0};
    struct Case {
        const char* name;
        int source, target;
        bool copy;
        std::vector<short> shown;
        bool sourceSelected;
    };
    // The shown lists leave out the clearing of a moved image's source, which the loop applies
    // itself: "move" lists 2, 2 but is compared with 0, 2.
    const Case cases[] = {
        {"move", 0, 1, false, {2, 2}, false},
        {"copy", 0, 1, true, {2, 2}, false},
        {"onto itself", 0, 0, false, {2, 3}, true},
        {"onto itself with Option", 0, 0, true, {2, 3}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sitting is shared by the cases, so an announcement from the one before would be
        // counted again.
        fSitting.fAnnounced.clear();
        TTestDropPage page(fSitting, fPictures);
        addNodes(page, {plain, plain});
        page.SetCanvas({kFillChosenImage, false});
        // Marks the first drag as done, so the drop changes just the two nodes involved and is not
        // spread to the alike ones.
        page.fFirstDragDone = true;
        page.Node(0)->PreviewImage(2, fPictures);
        page.Node(1)->PreviewImage(3, fPictures);
        // Selecting the source lets the check below tell a drop that acted, which deselects it,
        // from a drop onto itself, which leaves it selected.
        page.Node(0)->SetSelected(true);
        const bool acted = page.DropNodeImage(*page.Node(short(c.source)), *page.Node(short(c.target)), c.copy);
        const bool moved = c.source != c.target && !c.copy;
        std::vector<short> expected = c.shown;
        if (moved)
            expected[size_t(c.source)] = 0;
        EXPECT_EQ(page.shown(), expected);
        EXPECT_EQ(acted, c.source != c.target);
        EXPECT_EQ(page.Node(0)->IsSelected(), c.sourceSelected);
        EXPECT_EQ(page.Node(0)->Image().HasPicture(), !moved);
        // A move and a copy each announce one change, and a drop onto itself announces none.
        EXPECT_EQ(fSitting.fAnnounced, acted ? std::vector<long>{cImageChosenByHand} : std::vector<long>{});
    }
}

// The move empties node 0, but as the page's first drag it is then copied to the alike nodes. Node
// 0 is one of them, so it shows image 2 again and the result is 2, 2, 2 rather than 0, 2, 0.
TEST_F(DropPageTest, FirstNodeDropOnAFreshPageFillsTheAlikeNodes) {
    fSitting.fCount = 3;
    const tDropNodeLook plain{3, true, false, 1, 0};
    TTestDropPage page(fSitting, fPictures);
    addNodes(page, {plain, plain, plain});
    page.SetCanvas({kFillChosenImage, false});
    page.Node(0)->PreviewImage(2, fPictures);
    ASSERT_TRUE(page.DropNodeImage(*page.Node(0), *page.Node(1), false));
    EXPECT_EQ(page.shown(), (std::vector<short>{2, 2, 2}));
}

TEST_F(DropPageTest, NodesShowTheirLookAndKeepTheirEditingForANewImage) {
    fSitting.fCount = 3;
    TTestDropPage page(fSitting, fPictures);
    addNodes(page, {{2, true, true, 1, 0}});
    vorn::TDropNode* node = page.Node(0);
    // The look's rotation of 2 is a starting turn of 90 degrees, and the empty node's icon is
    // chosen to match it.
    EXPECT_EQ(node->Image().RotationStart(), 90);
    EXPECT_EQ(node->Image().EmptyIcon(), vorn::kDropEmptyIcon90);
    node->PreviewImage(2, fPictures);
    ASSERT_TRUE(node->Image().HasPicture());
    // The 6 by 4 picture turned a quarter.
    Rect bounds;
    GetPortBounds(node->Image().Conditioned(), &bounds);
    // Read as top, left, bottom, right, this is 6 high and 4 wide, the sides having changed
    // places.
    EXPECT_EQ(bounds, (Rect{0, 0, 6, 4}));
    EXPECT_TRUE(node->Image().Conditioning().mirror);
    node->Image().ZoomIn();
    node->Image().SetOffset(Point{1, 2});
    // A new image in the same node keeps the zoom step and the offset set for the one before;
    // ResetView is what takes the zoom back to 0 and removes the picture.
    node->PreviewImage(3, fPictures);
    EXPECT_EQ(node->Image().Zoom(), 1);
    EXPECT_EQ(node->Image().Shift(), (Point{1, 2}));
    node->ResetView();
    EXPECT_FALSE(node->Image().HasPicture());
    EXPECT_EQ(node->Image().Zoom(), 0);
}

// --- New captures ---

TEST_F(DropPageTest, CapturesGoToTheNextNodeOrTheSelectedOne) {
    fSitting.fCount = 9;
    TTestDropPage page(fSitting, fPictures);
    page.addSlots(3);
    const vorn::tCaptureSituation situation;
    // A camera capture reaches the page as two changes, and their order matters: an added image
    // fills a node when the change recorded before it was the acquisition.
    const auto capture = [&](short position) {
        page.DoUpdate(cAcquiringImage, nullptr, 0, situation);
        page.DoUpdate(cImageAdded, nullptr, position, situation);
    };
    capture(1);
    capture(2);
    EXPECT_EQ(page.shown(), (std::vector<short>{1, 2, 0}));
    page.Node(0)->SetSelected(true);
    capture(3);
    EXPECT_EQ(page.shown(), (std::vector<short>{3, 2, 0}));
    page.Node(0)->SetSelected(false);
    // Goes to node 1, not to the empty node 2: the next node is counted from the one filled last,
    // which was the selected node 0.
    capture(4);
    EXPECT_EQ(page.shown(), (std::vector<short>{3, 4, 0}));
    // An image added from a card or folder, not from the camera, fills nothing.
    page.DoUpdate(cImageAdded, nullptr, 5, situation);
    page.DoUpdate(cImageAdded, nullptr, 6, situation);
    EXPECT_EQ(page.shown(), (std::vector<short>{3, 4, 0}));
}

// A capture arriving while the page shows a started sitting: what the window's situation lets
// it fill, whether the change is remembered (one that returns at once is not, so an image added
// next still counts as following the acquisition), and where the next capture goes (the node
// is chosen even when it is not shown).
TEST_F(DropPageTest, ACaptureFillsTheNextNodeOnlyAsTheWindowsSituationAllows) {
    struct tCase {
        const char* name;
        vorn::tCaptureSituation situation;
        std::vector<short> shown;     // after the capture of image 4
        long lastChange;              // recorded after it
        std::vector<short> afterBare; // after image 5 is added with no acquisition before it
        std::vector<short> afterNext; // after a further capture of image 6
    };
    const vorn::tCaptureSituation plain;
    // Copies the plain situation and changes one field, so each case differs from the first in a
    // single condition.
    const auto with = [&](auto change) {
        vorn::tCaptureSituation situation = plain;
        change(situation);
        return situation;
    };
    // While progress shows, the change is not recorded, so the acquisition still stands and the
    // bare image 5 fills node 0. Outside the review window or with auto-fill off, no node is
    // chosen and image 6 goes to node 0. With no sitting started or the window hidden, node 0 is
    // chosen but left empty, so image 6 goes to node 1.
    const tCase cases[] = {
        {"started sitting, window shown", plain, {4, 0, 0}, cImageAdded, {4, 0, 0}, {4, 6, 0}},
        {"progress showing: not even recorded", with([](auto& s) { s.progressVisible = true; }), {0, 0, 0},
         cAcquiringImage, {5, 0, 0}, {5, 6, 0}},
        {"not the review window", with([](auto& s) { s.inReviewWindow = false; }), {0, 0, 0}, cImageAdded, {0, 0, 0},
         {6, 0, 0}},
        {"auto-fill off", with([](auto& s) { s.autoFill = false; }), {0, 0, 0}, cImageAdded, {0, 0, 0}, {6, 0, 0}},
        {"no sitting started", with([](auto& s) { s.sittingStarted = false; }), {0, 0, 0}, cImageAdded, {0, 0, 0},
         {0, 6, 0}},
        {"window hidden", with([](auto& s) { s.windowVisible = false; }), {0, 0, 0}, cImageAdded, {0, 0, 0},
         {0, 6, 0}},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        fSitting.fCount = 9;
        TTestDropPage page(fSitting, fPictures);
        page.addSlots(3);
        // The acquisition and the later changes use the plain situation. Image 4's arrival is the
        // one change made under the case's own.
        page.DoUpdate(cAcquiringImage, nullptr, 0, plain);
        page.DoUpdate(cImageAdded, nullptr, 4, c.situation);
        EXPECT_EQ(page.shown(), c.shown);
        EXPECT_EQ(page.fLastChange, c.lastChange);
        page.DoUpdate(cImageAdded, nullptr, 5, plain);
        EXPECT_EQ(page.shown(), c.afterBare);
        page.DoUpdate(cAcquiringImage, nullptr, 0, plain);
        page.DoUpdate(cImageAdded, nullptr, 6, plain);
        EXPECT_EQ(page.shown(), c.afterNext);
    }
}

TEST_F(DropPageTest, CaptureWithEveryNodeFilledAndSkipFilledBeepsTwice) {
    fSitting.fCount = 9;
    TTestDropPage page(fSitting, fPictures);
    page.addSlots(2);
    vorn::tCaptureSituation situation;
    situation.skipFilled = true;
    // Filled beforehand, so node 0 is the one place left: the first capture takes it and the
    // second finds none.
    page.Node(1)->PreviewImage(7, fPictures);
    EXPECT_EQ(page.FillCapture(1, situation), page.Node(0));
    EXPECT_EQ(page.FillCapture(2, situation), nullptr);
    EXPECT_EQ(page.shown(), (std::vector<short>{1, 7}));
    EXPECT_EQ(sysBeepCount(), 2);

    // A page with no nodes ends the same way as a full one, a null result and two more beeps,
    // bringing the count from 2 to 4.
    TTestDropPage empty(fSitting, fPictures);
    EXPECT_EQ(empty.FillCapture(1, situation), nullptr);
    EXPECT_EQ(sysBeepCount(), 4);
}

// The change counts when its sender is the page itself. The one sent by the sitting leaves page 1
// alone, the page's own takes it to 0, and a second stays at 0.
TEST_F(DropPageTest, PrintedPageGoesBackAPageButNotBelowZero) {
    TTestDropPage page(fSitting, fPictures);
    page.fCurrentPage = 1;
    const vorn::tCaptureSituation situation;
    page.DoUpdate(cDropPagePrintJobWritten, &fSitting, 0, situation);
    EXPECT_EQ(page.fCurrentPage, 1);
    page.DoUpdate(cDropPagePrintJobWritten, &page, 0, situation);
    page.DoUpdate(cDropPagePrintJobWritten, &page, 0, situation);
    EXPECT_EQ(page.fCurrentPage, 0);
}

// --- Images carried across a rebuild ---

TEST_F(DropPageTest, ImagesUsedComeBackInOrderOnANewPage) {
    fSitting.fCount = 6;
    TTestDropPage page(fSitting, fPictures);
    page.addSlots(3);
    page.Node(0)->PreviewImage(5, fPictures);
    page.Node(1)->PreviewImage(3, fPictures);
    // This is the image in the first node, not the lowest number, while the list of images used is
    // sorted: 5 and 3 come back as 3, 5.
    EXPECT_EQ(page.GetFirstImageFile(), 5);
    const std::vector<long> used = page.GetCurrentImagesUsed();
    EXPECT_EQ(used, (std::vector<long>{3, 5}));

    TTestDropPage rebuilt(fSitting, fPictures);
    rebuilt.addSlots(3);
    rebuilt.SetCurrentImagesUsed(used);
    // Images are put back by their place in the list, not in the nodes they came from, so 3 and 5
    // have changed places.
    EXPECT_EQ(rebuilt.shown(), (std::vector<short>{3, 5, 0}));
    // Positions past the sitting's end are left out.
    TTestDropPage other(fSitting, fPictures);
    other.addSlots(3);
    other.SetCurrentImagesUsed({9, 2});
    // Position 9 is beyond the six images, but its node is passed over rather than given to the
    // next entry, so image 2 stays in the second node.
    EXPECT_EQ(other.shown(), (std::vector<short>{0, 2, 0}));
}

TEST_F(DropPageTest, ResetTemplateAsksFirstAndStartsThePageAgain) {
    fSitting.fCount = 6;
    TTestDropPage page(fSitting, fPictures);
    page.addSlots(2);
    page.SetCanvas({kFillAllImages, false});
    page.FillAsDefault();
    page.LoadNextPage();
    // Answer 2 declines: the page keeps images 3 and 4 and its page number of 2.
    THeadlessAlerts::shared().queueAnswer(vorn::kResetTemplateAlert, 2);
    page.ResetTemplate();
    EXPECT_EQ(page.shown(), (std::vector<short>{3, 4}));
    EXPECT_EQ(page.fCurrentPage, 2);
    THeadlessAlerts::shared().queueAnswer(vorn::kResetTemplateAlert, 1);
    page.ResetTemplate();
    EXPECT_EQ(page.shown(), (std::vector<short>{0, 0}));
    EXPECT_EQ(page.fCurrentPage, 0);
    // Cleared with the rest, so the next drag on the page counts as a first one again.
    EXPECT_FALSE(page.fFirstDragDone);
    EXPECT_EQ(page.fNextMarkedImage, 1);
}

} // namespace

// The canvas edit window: what OK takes into the canvas and stores, what Cancel leaves alone.
#include "CanvasWindowFixture.h"

#include "windows/framework/ValidatedFields.h"
#include "windows/preferences/canvas/CanvasEditWindow.h"

#include <gtest/gtest.h>

namespace {

using CanvasEditWindow = CanvasWindowTest;

// Every factory arrangement and both toning codes: a save that touches no toning box keeps them.
class EditingKeepsTheLayoutCode : public CanvasWindowTest, public testing::WithParamInterface<SInt16> {};

// EditCanvas returns only once its window is dismissed, so the action has to be queued before the
// call; it then runs while the window poses.
TEST_P(EditingKeepsTheLayoutCode, ThroughOKAndTheStore) {
    table()[0] = sampleCanvas("Proof Sheet", GetParam());
    whenNextWindowPoses([](TWindow& window) { pressButton(window, "ok  "); });
    ASSERT_TRUE(EditCanvas(&table()[0]));
    EXPECT_EQ(table()[0].layoutCode, GetParam());

    // The slot is emptied first, so the values compared below can only have come from the store.
    table()[0] = tNewCanvasSizesVersion14{};
    myReadOutputCanvasesForPrinter(kType);
    EXPECT_EQ(table()[0].layoutCode, GetParam());
    EXPECT_EQ(table()[0].name, Str31("Proof Sheet"));
}

INSTANTIATE_TEST_SUITE_P(CanvasEditWindow, EditingKeepsTheLayoutCode,
                         testing::Values(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 98,
                                         99));

// before and after are layout codes; sepia and oldTime are the states both boxes are given before
// OK is pressed.
struct ToningCase {
    const char* name;
    SInt16 before;
    bool sepia;
    bool oldTime;
    SInt16 after;
};

void PrintTo(const ToningCase& c, std::ostream* os) { *os << c.name; }

class ToningBoxes : public CanvasWindowTest, public testing::WithParamInterface<ToningCase> {};

// One field holds either the arrangement or the toning. Ticking a box therefore replaces the
// arrangement, and clearing both boxes cannot bring it back: a four-up 5 becomes 99 with sepia,
// and a 99 with both boxes off becomes 1, not 5.
TEST_P(ToningBoxes, SetTheToningCodeOrTakeItBack) {
    const ToningCase& c = GetParam();
    table()[0] = sampleCanvas("Toned", c.before);
    // Capturing by reference works because the action runs inside EditCanvas, while the parameter
    // is still alive.
    whenNextWindowPoses([&c](TWindow& window) {
        viewIn<TCheckBox>(window, "cpia").SetOn(c.sepia);
        viewIn<TCheckBox>(window, "otph").SetOn(c.oldTime);
        pressButton(window, "ok  ");
    });
    ASSERT_TRUE(EditCanvas(&table()[0]));
    EXPECT_EQ(table()[0].layoutCode, c.after);
}

// Sepia gives 99 and old time gives 98. With both boxes ticked the result is 98, and moving from
// 98 to sepia alone gives 99.
INSTANTIATE_TEST_SUITE_P(CanvasEditWindow, ToningBoxes,
                         testing::Values(ToningCase{"SepiaOnAFourUp", 5, true, false, 99},
                                         ToningCase{"OldTimeOnAFourUp", 5, false, true, 98},
                                         ToningCase{"OldTimeWinsOverSepia", 1, true, true, 98},
                                         ToningCase{"SepiaOffGoesBackToOneImage", 99, false, false, 1},
                                         ToningCase{"OldTimeOffGoesBackToOneImage", 98, false, false, 1},
                                         ToningCase{"OldTimeToSepia", 98, true, false, 99}),
                         [](const testing::TestParamInfo<ToningCase>& info) { return info.param.name; });

// The window is built without posing modally, so the kit can read its fields directly and no
// dismissal has to be queued. The template is written first, because the file field shows a name
// only for a template that can be found.
TEST_F(CanvasEditWindow, ShowsTheCanvas) {
    writeTemplate("Two Up.tmpl");
    table()[0] = sampleCanvas("Wallets", 8);
    table()[0].mirror = 1;
    // A colour of 0 has to tick the "colr" box, since that box stands for greys.
    table()[0].color = 0;
    vorn::test::CWindowKit kit(NewCanvasEditWindow(table()[0]));
    EXPECT_EQ(kit.textOf(fourCC("cnam")), "Wallets");
    EXPECT_EQ(kit.textOf(fourCC("dpi ")), "314");
    EXPECT_EQ(kit.textOf(fourCC("prnt")), "Marked images");
    EXPECT_EQ(kit.textOf(fourCC("page")), "Page 2");
    EXPECT_EQ(kit.textOf(fourCC("minm")), "4");
    EXPECT_EQ(kit.textOf(fourCC("file")), "Two Up.tmpl");
    EXPECT_TRUE(kit.viewAs<TCheckBox>(fourCC("mirr")).IsOn());
    EXPECT_TRUE(kit.viewAs<TCheckBox>(fourCC("colr")).IsOn()); // greys
    EXPECT_FALSE(kit.viewAs<TCheckBox>(fourCC("cpia")).IsOn());
    EXPECT_TRUE(kit.isShown(fourCC("view")));
    EXPECT_FALSE(kit.isShown(fourCC("rpea")));
    kit.screenshot("canvas-edit-window");
}

// The canvas still names a template, but this test writes none into the folder, so the window must
// show the prompt in place of the file name.
TEST_F(CanvasEditWindow, AMissingTemplateAsksForALink) {
    table()[0] = sampleCanvas("Unlinked");
    vorn::test::CWindowKit kit(NewCanvasEditWindow(table()[0]));
    EXPECT_EQ(kit.textOf(fourCC("file")), "< Please Link A Template Definition >");
}

// The window opens on item 2, the marked images. Going to 3, then 1, then back to 2 checks that
// each choice also hides what the one before it had shown.
TEST_F(CanvasEditWindow, TheImageSourceShowsItsOwnChoices) {
    table()[0] = sampleCanvas("Sources");
    vorn::test::CWindowKit kit(NewCanvasEditWindow(table()[0]));
    kit.choose(fourCC("prnt"), 3);
    EXPECT_FALSE(kit.isShown(fourCC("view")));
    EXPECT_TRUE(kit.isShown(fourCC("rpea")));
    kit.choose(fourCC("prnt"), 1);
    EXPECT_FALSE(kit.isShown(fourCC("view")));
    EXPECT_FALSE(kit.isShown(fourCC("rpea")));
    kit.choose(fourCC("prnt"), 2);
    EXPECT_TRUE(kit.isShown(fourCC("view")));
}

TEST_F(CanvasEditWindow, OKTakesTheChangedFieldsAndStoresThem) {
    table()[0] = sampleCanvas("Portrait");
    table()[1] = sampleCanvas("Other");
    // The neighbouring slot is copied so that the end of the test can show that saving one canvas
    // leaves the others as they were.
    const tNewCanvasSizesVersion14 other = table()[1];
    whenNextWindowPoses([](TWindow& window) {
        viewIn<TEditText>(window, "dpi ").SetText("250");
        viewIn<TCheckBox>(window, "mirr").SetOn(true);
        viewIn<TPopup>(window, "page").Choose(3);
        viewIn<TPopup>(window, "prnt").Choose(3);
        // This box belongs to image source 3, so the source is chosen first.
        viewIn<TCheckBox>(window, "rpea").SetOn(true);
        pressButton(window, "ok  ");
    });
    ASSERT_TRUE(EditCanvas(&table()[0]));
    EXPECT_EQ(getCanvasChanged(kType), 1);
    EXPECT_GE(fBackend.saveCount(), 1);

    // The edited canvas is copied, the slot emptied and the table read back, so the comparison
    // covers every field of the record and not just those checked one by one.
    const tNewCanvasSizesVersion14 edited = table()[0];
    table()[0] = tNewCanvasSizesVersion14{};
    myReadOutputCanvasesForPrinter(kType);
    EXPECT_EQ(table()[0], edited);
    EXPECT_EQ(table()[0].resolution, 250);
    EXPECT_EQ(table()[0].mirror, 1);
    // Page items count from 1 and the index from 0, so item 3 is stored as 2. The image source
    // below is stored as the item number itself.
    EXPECT_EQ(table()[0].pageIndex, 2);
    EXPECT_EQ(table()[0].imageSource, 3);
    EXPECT_EQ(table()[0].wrapAround, 1);
    EXPECT_EQ(table()[0].minimumMarkedImages, 4) << "the minimum belongs to the marked images only";
    EXPECT_EQ(table()[0].name, Str31("Portrait"));
    EXPECT_EQ(table()[1], other);
}

// With "svpr" off, the new minimum reaches the slot in memory, but nothing is written and the
// printer's table is not marked as changed.
TEST_F(CanvasEditWindow, WithoutTheSaveBoxOKChangesTheCanvasOnly) {
    table()[0] = sampleCanvas("Portrait");
    whenNextWindowPoses([](TWindow& window) {
        viewIn<TEditText>(window, "minm").SetText("6");
        viewIn<TCheckBox>(window, "svpr").SetOn(false);
        pressButton(window, "ok  ");
    });
    ASSERT_TRUE(EditCanvas(&table()[0]));
    EXPECT_EQ(table()[0].minimumMarkedImages, 6);
    EXPECT_EQ(fBackend.saveCount(), 0);
    EXPECT_EQ(getCanvasChanged(kType), 0);
}

struct DismissCase {
    const char* name;
    // Holding the way out as a function lets one test body cover both the button and the close
    // box.
    std::function<void(TWindow&)> dismiss;
};

void PrintTo(const DismissCase& c, std::ostream* os) { *os << c.name; }

class CancellingChangesNothing : public CanvasWindowTest, public testing::WithParamInterface<DismissCase> {};

// The action changes a text field, two boxes and a popup before it dismisses the window. Had any
// of them been written to the canvas early, the comparison with the copy taken beforehand would
// fail.
TEST_P(CancellingChangesNothing, NeitherCanvasNorStore) {
    table()[0] = sampleCanvas("Portrait", 5);
    const tNewCanvasSizesVersion14 before = table()[0];
    // GetParam() is a static member in googletest, so the lambda can call it without a capture.
    whenNextWindowPoses([](TWindow& window) {
        viewIn<TEditText>(window, "dpi ").SetText("600");
        viewIn<TCheckBox>(window, "cpia").SetOn(true);
        viewIn<TCheckBox>(window, "colr").SetOn(true);
        viewIn<TPopup>(window, "prnt").Choose(1);
        GetParam().dismiss(window);
    });
    EXPECT_FALSE(EditCanvas(&table()[0]));
    EXPECT_EQ(table()[0], before);
    EXPECT_EQ(fBackend.saveCount(), 0);
    EXPECT_EQ(getCanvasChanged(kType), 0);
}

INSTANTIATE_TEST_SUITE_P(CanvasEditWindow, CancellingChangesNothing,
                         testing::Values(DismissCase{"CancelButton",
                                                     [](TWindow& window) { pressButton(window, "canc"); }},
                                         DismissCase{"CloseBox", [](TWindow& window) { widgetOf(window)->close(); }}),
                         [](const testing::TestParamInfo<DismissCase>& info) { return info.param.name; });

TEST_F(CanvasEditWindow, ARefusedResolutionKeepsTheWindowOpen) {
    table()[0] = sampleCanvas("Portrait");
    // Starting from false means that the check below also fails if the action never ran.
    bool stayedOpen = false;
    whenNextWindowPoses([&stayedOpen](TWindow& window) {
        viewIn<TEditText>(window, "dpi ").SetText("0");
        pressButton(window, "ok  ");
        // Asked right after OK and before Cancel, as this is the only moment that tells a refused
        // OK from an accepted one.
        stayedOpen = isPosingModally(window);
        // The window has to be dismissed for EditCanvas to return, and leaving by Cancel must keep
        // the old resolution of 314.
        pressButton(window, "canc");
    });
    EXPECT_FALSE(EditCanvas(&table()[0]));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(table()[0].resolution, 314);
}

// No action is queued here, so a window opened by mistake would have nothing to close it; the call
// has to return false at once.
TEST_F(CanvasEditWindow, NoCanvasNoWindow) { EXPECT_FALSE(EditCanvas(nullptr)); }

} // namespace

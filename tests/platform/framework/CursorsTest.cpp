/*
 * Checks that setting a cursor by resource ID changes the shown cursor and tells the installed
 * presenter, and that an unknown ID does neither harm nor change. The shown cursor and the
 * presenter slot are global, so the fixture swaps in a recorder and puts the arrow and the former
 * presenter back afterwards.
 */
#include "platform/framework/Cursors.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct CShown {
    std::vector<bool> arrows;
};
// The presenter is a plain function with no context argument, so it finds the current test's
// record through this pointer. It must be set whenever recordShown is installed.
CShown* gShown = nullptr;

void recordShown(const Cursor&, bool isArrow) { gShown->arrows.push_back(isArrow); }

class CursorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        gShown = &fShown;
        fPrevious = gCursorPresenter.install(&recordShown);
    }
    void TearDown() override {
        // The order matters: setting the arrow may still call recordShown, which needs gShown, so
        // the recorder is taken out before the pointer is cleared.
        SetCursor(&standardArrowCursor());
        gCursorPresenter.install(fPrevious);
        gShown = nullptr;
    }
    CShown fShown;
    CursorPresenter fPrevious = nullptr;
};

TEST_F(CursorsTest, TheApplicationsCursorsComeFromTheirResources) {
    for (short id : {kDragPackageCursorID, kSpareCursorID, kListRowDragCursorID}) {
        SCOPED_TRACE(id);
        mySetCursor(id);
        EXPECT_EQ(shownCursorID(), id);
        EXPECT_FALSE(shownCursor() == standardArrowCursor());
        // Every cursor has something black to show and its hot spot inside.
        bool anyBlack = false;
        // A row holds sixteen pixels as bits, so any value other than zero means at least one
        // black pixel.
        for (UInt16 row : shownCursor().data)
            anyBlack = anyBlack || row != 0;
        EXPECT_TRUE(anyBlack);
        EXPECT_LT(shownCursor().hotSpot.h, 16);
    }
    // The drag cursor's tip is its top-left pixel's neighbour, where the arrow points.
    mySetCursor(kDragPackageCursorID);
    EXPECT_EQ(shownCursor().hotSpot, (Point{1, 1}));
}

TEST_F(CursorsTest, AnUnknownCursorChangesNothing) {
    mySetCursor(kListRowDragCursorID);
    // A copy, so that the comparison below is with the image from before the failed call.
    const Cursor before = shownCursor();
    mySetCursor(4321);
    EXPECT_EQ(shownCursorID(), kListRowDragCursorID);
    EXPECT_TRUE(shownCursor() == before);
}

TEST_F(CursorsTest, ThePresenterIsToldWhenTheArrowComesBack) {
    mySetCursor(kDragPackageCursorID);
    SetCursor(&standardArrowCursor());
    EXPECT_EQ(fShown.arrows, (std::vector<bool>{false, true}));
    // The standard arrow has no resource ID of its own here and is reported as 0.
    EXPECT_EQ(shownCursorID(), 0);
}

} // namespace

/*
 * Checks the plan that planReviewModeSwitch makes for moving the review window from one mode to
 * another. The plan is plain data: whether to rebuild, the resulting mode, and which buttons,
 * windows, marks and title go with it. A request for the current mode or for an unknown number
 * gives a plan without a rebuild. The remaining tests cover the flags each mode sets and the state
 * that alters them, such as display width, the thumbnail strip and the package mode.
 */
#include "review/ReviewModeSwitch.h"
#include "review/ReviewModes.h"

#include "platform/toolbox/FourCharCode.h"

#include <gtest/gtest.h>

namespace {

// Leaves the display, strip and package flags at their defaults. Tests that depend on those set
// them afterwards.
tModeSwitchState switching(SInt16 from, SInt16 to, bool force = false) {
    tModeSwitchState state;
    state.currentMode = from;
    state.requestedMode = to;
    state.force = force;
    return state;
}

TEST(ReviewModeSwitch, MainViewsPerMode) {
    EXPECT_EQ(reviewMainViewOf(1), (tReviewMainView{fourCC("1vue"), 1301}));
    EXPECT_EQ(reviewMainViewOf(2), (tReviewMainView{fourCC("2vue"), 1303}));
    EXPECT_EQ(reviewMainViewOf(4), (tReviewMainView{fourCC("4vue"), 1302}));
    // The three page modes share one view and resource, so the view alone does not tell which of
    // them is active.
    for (SInt16 page : {3, 5, 6})
        EXPECT_EQ(reviewMainViewOf(page), (tReviewMainView{fourCC("3vue"), 1308}));
    EXPECT_FALSE(reviewMainViewOf(0));
    EXPECT_FALSE(reviewMainViewOf(7));
}

TEST(ReviewModeSwitch, TheSameModeWithoutForceChangesNothing) {
    const tModeSwitchPlan same = planReviewModeSwitch(switching(4, 4));
    EXPECT_FALSE(same.rebuild);
    EXPECT_EQ(same.mode, 4);
    EXPECT_FALSE(same.openChromaKeyTemplates);
    EXPECT_TRUE(planReviewModeSwitch(switching(4, 4, true)).rebuild);
    // Mode 6 still opens its template window.
    const tModeSwitchPlan six = planReviewModeSwitch(switching(6, 6));
    EXPECT_FALSE(six.rebuild);
    // Opening the templates does not depend on a rebuild, so code that acts on a plan must not
    // stop early when rebuild is false.
    EXPECT_TRUE(six.openChromaKeyTemplates);
}

TEST(ReviewModeSwitch, ANumberOutsideTheModesIsRefused) {
    for (SInt16 bad : {0, 7, -1}) {
        // Force is on, so a refusal here comes from the number itself. The plan then keeps the
        // current mode, 1.
        const tModeSwitchPlan plan = planReviewModeSwitch(switching(1, bad, true));
        EXPECT_FALSE(plan.rebuild) << bad;
        EXPECT_EQ(plan.mode, 1) << bad;
    }
}

// The flags are filled by position in the table below, so a new one must go into the same place in
// each row.
struct tPlanCase {
    SInt16 mode;
    bool edit, addGraphic, chromaKeyButton, reset, packageButtons, school, addToQueue, twoUp, page, crop;
    tReviewTitle title;
};

TEST(ReviewModeSwitch, WhatEachModeShows) {
    const tPlanCase cases[] = {
        {1, false, false, false, false, true, true, true, false, false, true, tReviewTitle::unchanged},
        {2, false, false, false, false, false, true, true, true, false, false, tReviewTitle::plain},
        {3, false, false, false, true, false, false, false, false, true, false, tReviewTitle::plain},
        {4, true, true, false, false, true, true, true, false, false, true, tReviewTitle::unchanged},
        {5, true, true, true, false, true, true, false, false, true, false, tReviewTitle::withTemplateName},
        {6, true, true, true, false, true, true, false, false, true, false, tReviewTitle::withTemplateName},
    };
    for (const tPlanCase& c : cases) {
        // The starting mode has to differ from the requested one, because an unforced switch to
        // the same mode does not rebuild. Mode 1 is therefore entered from 4, and the others from
        // 1.
        const tModeSwitchPlan plan = planReviewModeSwitch(switching(c.mode == 1 ? 4 : 1, c.mode));
        SCOPED_TRACE(c.mode);
        EXPECT_TRUE(plan.rebuild);
        EXPECT_EQ(plan.mode, c.mode);
        EXPECT_EQ(plan.showEdit, c.edit);
        EXPECT_EQ(plan.showAddGraphic, c.addGraphic);
        EXPECT_EQ(plan.showChromaKeyTemplate, c.chromaKeyButton);
        EXPECT_EQ(plan.showResetPopup, c.reset);
        EXPECT_EQ(plan.showPackageButtons, c.packageButtons);
        EXPECT_EQ(plan.showSchoolWindow, c.school);
        EXPECT_EQ(plan.enableAddToQueue, c.addToQueue);
        EXPECT_EQ(plan.fillTwoUp, c.twoUp);
        EXPECT_EQ(plan.fillPage, c.page);
        EXPECT_EQ(plan.cropMarks, c.crop);
        EXPECT_EQ(plan.title, c.title);
        EXPECT_EQ(plan.openChromaKeyTemplates, c.mode == 6);
        EXPECT_TRUE(plan.closeChromaKeyWindow);
    }
}

TEST(ReviewModeSwitch, TheComparisonHidesTheFloatingWindowsOnlyOnANarrowDisplayWithTheStrip) {
    struct tCase {
        const char* name;
        bool strip, packageWindowFlag, wide;
        bool showFloats, packageButtons;
    };
    // The floating windows are hidden only when the strip is open, the display is narrow and the
    // package window flag is off. Each later row changes one of these and brings them back. The
    // package buttons follow the width alone here: only the wide row shows them.
    const tCase cases[] = {
        {"narrow, strip open", true, false, false, false, false},
        {"wide, strip open", true, false, true, true, true},
        {"narrow, no strip", false, false, false, true, false},
        {"narrow, package window flag", true, true, false, true, false},
    };
    for (const tCase& c : cases) {
        tModeSwitchState state = switching(1, 2);
        state.thumbnailStripOpen = c.strip;
        state.packageWindowFlag = c.packageWindowFlag;
        state.wideScreen = c.wide;
        const tModeSwitchPlan plan = planReviewModeSwitch(state);
        EXPECT_EQ(plan.showFloatWindows, c.showFloats) << c.name;
        EXPECT_EQ(plan.showPackageButtons, c.packageButtons) << c.name;
    }
    // Any other mode brings them back.
    tModeSwitchState back = switching(2, 1);
    back.thumbnailStripOpen = true;
    // An open strip hides the windows in mode 2 on a narrow display. Leaving that mode has to
    // restore them, or they would stay hidden.
    EXPECT_TRUE(planReviewModeSwitch(back).showFloatWindows);
}

TEST(ReviewModeSwitch, AddToQueueIsLeftAloneInThePackageMode) {
    tModeSwitchState state = switching(1, 4);
    state.packageMode = true;
    // actOnAddToQueue says whether to touch the button at all, while enableAddToQueue holds the
    // state to give it.
    EXPECT_FALSE(planReviewModeSwitch(state).actOnAddToQueue);
    EXPECT_TRUE(planReviewModeSwitch(switching(1, 4)).actOnAddToQueue);
}

} // namespace

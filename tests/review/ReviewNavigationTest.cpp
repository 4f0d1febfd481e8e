/*
 * Checks the arithmetic that picks which image to show, both when stepping and when the window
 * opens. Positions count from 1, and 0 stands for no image, so an empty list gives 0 for each step
 * tested.
 */
#include "review/ReviewNavigation.h"

#include <gtest/gtest.h>

namespace {

struct tStepCase {
    const char* name;
    long position;
    long count;
    tReviewStep step;
    long expected;
};

TEST(ReviewNavigation, StepsNeverPassEitherEnd) {
    // A position beyond the list is first brought back to the end: from 9 of 5, previous gives 5
    // and not 4 or 8.
    const tStepCase cases[] = {
        {"next in the middle", 2, 5, tReviewStep::next, 3},
        {"next at the last stays", 5, 5, tReviewStep::next, 5},
        {"previous in the middle", 3, 5, tReviewStep::previous, 2},
        {"previous at the first stays", 1, 5, tReviewStep::previous, 1},
        {"first", 4, 5, tReviewStep::first, 1},
        {"last", 2, 5, tReviewStep::last, 5},
        {"next with nothing shown is the first", 0, 5, tReviewStep::next, 1},
        {"previous with nothing shown is the first", 0, 5, tReviewStep::previous, 1},
        {"next past a shrunk list is its last", 9, 5, tReviewStep::next, 5},
        {"previous past a shrunk list is its last", 9, 5, tReviewStep::previous, 5},
        {"one image: next", 1, 1, tReviewStep::next, 1},
        {"one image: previous", 1, 1, tReviewStep::previous, 1},
        {"empty: next", 0, 0, tReviewStep::next, 0},
        {"empty: last", 0, 0, tReviewStep::last, 0},
        {"empty: first from a stale position", 3, 0, tReviewStep::first, 0},
    };
    for (const tStepCase& c : cases)
        EXPECT_EQ(stepReviewPosition(c.position, c.count, c.step), c.expected) << c.name;
}

TEST(ReviewNavigation, OpeningPosition) {
    EXPECT_EQ(openingReviewPosition(5, 1, false, false), 1);
    // The third argument selects the last image instead of the first.
    EXPECT_EQ(openingReviewPosition(5, 4, true, false), 5);
    EXPECT_EQ(openingReviewPosition(5, 3, false, false), 0); // the page is filled by hand
    EXPECT_EQ(openingReviewPosition(5, 1, false, true), 0);
    // An empty list gives 0 even when the last image is asked for.
    EXPECT_EQ(openingReviewPosition(0, 1, true, false), 0);
}

} // namespace

/*
 * Pins down the decisions behind a drop node's cursor, its clicks and keys, and whether the tool
 * window stays out of play. The rules are plain functions from a described situation to an answer,
 * so no page or window is built here. Each test walks a table of situations, and neighbouring rows
 * often differ in one or two fields to show which one decides.
 */
#include "droppage/DropNodeRules.h"

#include "platform/toolbox/FourCharCode.h"

#include <gtest/gtest.h>

namespace {

using namespace vorn;

constexpr OSType kSelect = fourCC("mous"), kMove = fourCC("move"), kShiftZoom = fourCC("zmsh"),
                 kZoom = fourCC("zoom"), kColour = fourCC("clad"), kKeying = fourCC("keyi");

// An unselected node gets the default cursor whatever keys are held. On a selected one Command
// outranks the tool, giving 513 with Option and 512 without. Option otherwise matters only to the
// zoom tool, where it picks 2001 over 2002.
TEST(DropNodeRules, CursorOfANode) {
    struct Case {
        bool selected, command, option;
        OSType tool;
        short cursor;
    };
    const Case cases[] = {
        {false, true, true, kZoom, kDropCursorDefault}, {true, true, true, kSelect, 513},
        {true, true, false, kZoom, 512},                 {true, false, false, kMove, 500},
        {true, false, true, kShiftZoom, 500},            {true, false, true, kZoom, 2001},
        {true, false, false, kZoom, 2002},               {true, false, false, kSelect, kDropCursorDefault},
        {true, false, false, kColour, kDropCursorDefault},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dropNodeCursor(c.selected, c.command, c.option, c.tool), c.cursor)
            << c.selected << c.command << c.option << " " << c.tool;
}

// The third and fifth rows differ only in the second field, which turns the answer from false to
// true. The fifth to seventh rows show that a 1 in the fourth field counts only together with a
// true in the fifth. Rows that leave out the last field take its default.
TEST(DropNodeRules, WhenTheToolWindowStaysOutOfPlay) {
    struct Case {
        tDropToolWindowSituation situation;
        bool out;
    };
    const Case cases[] = {
        {{5, false, false, 3, false}, true},
        {{6, true, false, 3, false}, true},
        {{0, true, false, 1, true}, false}, // mode 3 looks only at the shift-and-zoom window
        {{0, true, true, 3, false}, true},
        {{0, false, false, 1, true}, true},
        {{0, false, false, 2, true}, false},
        {{0, false, false, 1, false}, false},
        {{0, false, true, 2, false}, true},
        // An order cell's Adjust editor has tools of its own, whatever the review shows.
        {{0, false, false, 2, false, true}, true},
        {{3, true, false, 1, false, true}, true},
    };
    // The index, counted from 0, names the failing row.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(dropToolWindowOutOfPlay(cases[i].situation), cases[i].out) << i;
}

// Selection is settled first, then Shift, and both outrank the tool. Command drags the image only
// if there is one; otherwise the tool decides, so the move tool still drags the frame. A double
// click is taken before the zoom tool sees it, and Option turns zooming in to zooming out.
TEST(DropNodeRules, WhatAClickOnANodeDoes) {
    using A = eDropNodeClick;
    struct Case {
        tDropNodeClick click;
        A action;
    };
    // selected, shift, option, command, double click, has image, tool
    const Case cases[] = {
        {{false, false, false, false, false, true, kSelect}, A::kSelect},
        {{false, true, false, false, false, true, kSelect}, A::kSelect}, // Shift selects an unselected node
        {{true, true, false, false, false, true, kSelect}, A::kDeselect},
        {{true, true, false, false, false, true, kZoom}, A::kDeselect},
        {{true, false, false, false, false, true, kSelect}, A::kImageClick},
        {{true, false, false, false, true, true, kZoom}, A::kImageClick}, // a double click
        {{true, false, false, false, false, true, kZoom}, A::kZoomIn},
        {{true, false, true, false, false, true, kZoom}, A::kZoomOut},
        {{false, false, false, false, false, true, kZoom}, A::kSelect}, // first click only selects
        {{true, false, false, false, false, true, kMove}, A::kFrameDrag},
        {{true, false, false, false, false, false, kShiftZoom}, A::kFrameDrag},
        {{true, false, false, false, false, true, kColour}, A::kNothing},
        {{true, false, false, true, false, true, kSelect}, A::kDragImage},
        {{true, false, false, true, false, false, kMove}, A::kFrameDrag}, // nothing to drag
        {{false, false, false, true, false, true, kSelect}, A::kSelect},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(dropNodeClickAction(cases[i].click), cases[i].action) << i;
    // Here the tool alone decides the answer.
    EXPECT_FALSE(dropSelectionIsSingle(kColour));
    EXPECT_TRUE(dropSelectionIsSingle(kKeying));
}

// Codes 8 and 127 ask to empty the node only if it is selected, has an image and the keying tool
// is hidden. With Command, 8 needs no selection but still needs an image. When those conditions
// fail the answer is kNothing, whereas a key with no meaning here gives kPass. Code 3 works
// without selection or image, and '+' works on an empty node as long as it is selected.
TEST(DropNodeRules, WhatAKeyOnANodeDoes) {
    using K = eDropNodeKey;
    struct Case {
        tDropNodeKey key;
        K action;
    };
    // character, command, selected, has image, keying tool visible
    const Case cases[] = {
        {{3, false, false, false, false}, K::kZoomChromaKey},
        {{8, false, true, true, false}, K::kAskEmpty},
        {{127, false, true, true, false}, K::kAskEmpty}, // forward Delete
        {{27, false, true, true, false}, K::kPass},      // Escape
        {{8, false, false, true, false}, K::kNothing},   // not selected
        {{8, false, true, false, false}, K::kNothing},   // empty
        {{8, false, true, true, true}, K::kNothing},     // keying window shows
        {{8, true, false, true, false}, K::kTrash},
        {{8, true, false, false, false}, K::kNothing},
        {{28, false, true, true, false}, K::kShiftZoom},
        {{'+', false, true, false, false}, K::kShiftZoom},
        {{31, false, false, true, false}, K::kPass},
        {{'a', false, true, true, false}, K::kPass},
        {{'a', true, true, true, false}, K::kPass},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(dropNodeKeyAction(cases[i].key), cases[i].action) << i;
}

} // namespace

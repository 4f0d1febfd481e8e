/*
 * Records the shown cursor with its resource id, then passes it to the presenter if one is
 * installed. SetCursor and mySetCursor both end in show(), so the record and the display change
 * together. gCurrentCursor is a separate record that none of these functions touch.
 */
#include "platform/framework/Cursors.h"

#include "platform/resources/AppResources.h"

#include <algorithm>
#include <iterator>

namespace {

Cursor makeArrow() {
    Cursor arrow{
        {0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00, 0x7F80, 0x7C00, 0x6C00, 0x4600, 0x0600, 0x0300,
         0x0300, 0x0000},
        {0xC000, 0xE000, 0xF000, 0xF800, 0xFC00, 0xFE00, 0xFF00, 0xFF80, 0xFFC0, 0xFFE0, 0xFE00, 0xEF00, 0xCF00, 0x8780,
         0x0780, 0x0380},
        Point{1, 1},
    };
    return arrow;
}

const Cursor kArrow = makeArrow();
// Must stay below kArrow: objects in one file are initialised in the order they are defined, and
// this one copies the arrow.
Cursor gShownCursor = kArrow;
short gShownCursorID = 0;

// The state is stored first, so a presenter that asks for the shown cursor gets the new one. The
// arrow is recognised by its contents, so a copy of it counts too.
void show(const Cursor& cursor, short cursorID) {
    gShownCursor = cursor;
    gShownCursorID = cursorID;
    if (CursorPresenter presenter = gCursorPresenter.get())
        presenter(cursor, cursor == kArrow);
}

} // namespace

Cursor gCurrentCursor;

bool operator==(const Cursor& a, const Cursor& b) {
    return std::equal(std::begin(a.data), std::end(a.data), std::begin(b.data)) &&
           std::equal(std::begin(a.mask), std::end(a.mask), std::begin(b.mask)) && a.hotSpot == b.hotSpot;
}

const Cursor& standardArrowCursor() { return kArrow; }

Cursor* GetQDGlobalsArrow(Cursor* arrow) {
    if (arrow)
        *arrow = kArrow;
    return arrow;
}

vorn::Installed<CursorPresenter> gCursorPresenter;

void SetCursor(const Cursor* cursor) {
    if (cursor)
        show(*cursor, 0);
}

void mySetCursor(short cursorID) {
    const tCursorTemplate* resource = findCursorTemplate(cursorID);
    if (!resource)
        return;
    Cursor cursor;
    std::copy(std::begin(resource->data), std::end(resource->data), std::begin(cursor.data));
    std::copy(std::begin(resource->mask), std::end(resource->mask), std::begin(cursor.mask));
    cursor.hotSpot = Point{resource->hotSpotV, resource->hotSpotH};
    show(cursor, cursorID);
}

short shownCursorID() { return gShownCursorID; }

const Cursor& shownCursor() { return gShownCursor; }

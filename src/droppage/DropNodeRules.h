#pragma once
// What an image node of the drop page does with a click, a key and the cursor, decided apart
// from its window so that the rules are one table each: the view gathers the situation (the
// page's tool, the modifiers, the selection) and performs the answer.

#include "platform/toolbox/MacTypes.h"

namespace vorn {

// Cursors of a selected node.
inline constexpr short kDropCursorDefault = -1;
inline constexpr short kDropCursorHand = 500;
inline constexpr short kDropCursorDrag = 512;
inline constexpr short kDropCursorDragCopy = 513;
inline constexpr short kDropCursorZoomIn = 2002;
inline constexpr short kDropCursorZoomOut = 2001;
// Asked before a node is emptied by Delete; item 1 empties it.
inline constexpr short kEmptyNodeAlert = 1043;
// Ticks a Command click on a selected node waits before the node's image is dragged.
inline constexpr UInt32 kDropNodeDragPause = 15;

short dropNodeCursor(bool selected, bool command, bool option, OSType tool);

// Whether the drag-and-drop tool window stays out of play for the page's nodes.
struct tDropToolWindowSituation {
    short appMode = 0;               // the review mode (5 and 6 keep it out)
    bool reviewWindowMode3 = false;  // the page shows in the review window's mode 3
    bool shiftZoomVisible = false;   // the shift-and-zoom window shows
    short imageObjects = 0;          // image objects of the page
    bool oneImageWithoutTools = false; // the preview settings' switch for single-image pages
    bool adjustEditor = false;       // the page of an order cell's Adjust editor, with tools of its own
};
bool dropToolWindowOutOfPlay(const tDropToolWindowSituation& situation);

struct tDropNodeClick {
    bool selected = false;
    bool shift = false;
    bool option = false;
    bool command = false;
    bool doubleClick = false;
    bool hasImage = false;
    OSType tool = 0;
};
enum class eDropNodeClick {
    kDragImage,   // Command on a selected node with an image: its image is dragged after the pause
    kDeselect,    // Shift on a selected node
    kSelect,      // newly selected (the other nodes deselected unless the colour tool is current)
    kZoomIn,      // a selected node under the zoom tool
    kZoomOut,     // ... with Option
    kFrameDrag,   // a selected node under the move or shift-and-zoom tool
    kNothing,     // a selected node under another tool
    kImageClick,  // the image view's own click (a double click zooms)
};
eDropNodeClick dropNodeClickAction(const tDropNodeClick& click);
// A node newly selected deselects the page's other nodes, except under the colour tool.
bool dropSelectionIsSingle(OSType tool);

// Keys as the keyboard gives them: Backspace 8, forward Delete 127 (the Clear of old keyboards),
// Escape 27, Enter 3, arrows 28 to 31; Command is the Control key.
struct tDropNodeKey {
    unsigned char character = 0;
    bool command = false;
    bool selected = false;
    bool hasImage = false;
    bool keyingToolVisible = false;
};
enum class eDropNodeKey {
    kZoomChromaKey, // Enter
    kAskEmpty,      // Delete or forward Delete: alert 1043, item 1 empties the node
    kTrash,         // Command-Delete (Backspace): the image to the trash
    kShiftZoom,     // arrows, "+" and "-"
    kNothing,       // taken, nothing done
    kPass,          // the next handler's
};
eDropNodeKey dropNodeKeyAction(const tDropNodeKey& key);

} // namespace vorn

/*
 * Answers what a node does with the cursor, a click or a key from the values passed in alone; no
 * state is kept. The tests run in order of precedence and the first that fits decides, so moving
 * one changes the answer where several fit.
 */
#include "droppage/DropNodeRules.h"

#include "platform/toolbox/FourCharCode.h"

namespace vorn {

namespace {

constexpr OSType kSelectTool = fourCC("mous");
constexpr OSType kMoveTool = fourCC("move");
constexpr OSType kShiftZoomTool = fourCC("zmsh");
constexpr OSType kZoomTool = fourCC("zoom");
constexpr OSType kColourTool = fourCC("clad");
constexpr short kOneUpMode = 5;
constexpr short kChromaKeyTemplateMode = 6;
constexpr unsigned char kEnterKey = 3;
constexpr unsigned char kDeleteKey = 8;
constexpr unsigned char kForwardDeleteKey = 127;

} // namespace

short dropNodeCursor(bool selected, bool command, bool option, OSType tool) {
    if (!selected)
        return kDropCursorDefault;
    if (command)
        return option ? kDropCursorDragCopy : kDropCursorDrag;
    if (tool == kMoveTool || tool == kShiftZoomTool)
        return kDropCursorHand;
    if (tool == kZoomTool)
        return option ? kDropCursorZoomOut : kDropCursorZoomIn;
    return kDropCursorDefault;
}

bool dropToolWindowOutOfPlay(const tDropToolWindowSituation& s) {
    if (s.adjustEditor || s.appMode == kOneUpMode || s.appMode == kChromaKeyTemplateMode)
        return true;
    // In the review window's mode 3 the switch for single-image pages has no say.
    if (s.reviewWindowMode3)
        return s.shiftZoomVisible;
    return (s.imageObjects == 1 && s.oneImageWithoutTools) || s.shiftZoomVisible;
}

eDropNodeClick dropNodeClickAction(const tDropNodeClick& c) {
    if (c.selected && c.command && !c.doubleClick && c.hasImage)
        return eDropNodeClick::kDragImage;
    // A double click goes ahead of Shift, so the two together do not deselect. Command on an empty
    // selected node also gets this far and is then judged by the tool and the other modifiers.
    if (c.selected && ((c.tool == kSelectTool && !c.shift) || c.doubleClick))
        return eDropNodeClick::kImageClick;
    if (c.selected && c.shift)
        return eDropNodeClick::kDeselect;
    if (!c.selected)
        return eDropNodeClick::kSelect;
    // From here on the node is selected and Shift is up.
    if (c.tool == kZoomTool)
        return c.option ? eDropNodeClick::kZoomOut : eDropNodeClick::kZoomIn;
    if (c.tool == kMoveTool || c.tool == kShiftZoomTool)
        return eDropNodeClick::kFrameDrag;
    return eDropNodeClick::kNothing;
}

bool dropSelectionIsSingle(OSType tool) { return tool != kColourTool; }

eDropNodeKey dropNodeKeyAction(const tDropNodeKey& k) {
    if (k.command) {
        if (k.character == kDeleteKey)
            return k.hasImage ? eDropNodeKey::kTrash : eDropNodeKey::kNothing;
        return eDropNodeKey::kPass;
    }
    switch (k.character) {
    case kEnterKey:
        return eDropNodeKey::kZoomChromaKey;
    case kForwardDeleteKey:
    case kDeleteKey:
        // Without a selected node that has an image the key is still taken, so it does not go on
        // to the next handler as an arrow key does on an unselected node.
        return !k.keyingToolVisible && k.selected && k.hasImage ? eDropNodeKey::kAskEmpty : eDropNodeKey::kNothing;
    case 28:
    case 29:
    case 30:
    case 31:
    case '+':
    case '-':
        return k.selected ? eDropNodeKey::kShiftZoom : eDropNodeKey::kPass;
    default:
        return eDropNodeKey::kPass;
    }
}

} // namespace vorn

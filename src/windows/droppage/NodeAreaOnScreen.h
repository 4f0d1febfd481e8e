#pragma once
// Where a node of the drop page lies on the display, for the floating windows kept off it (the
// keying tools off the node they edit, the package buttons off the template's nodes).

#include <QRect>

class TDropPreviewImage;

// The node's frame in global coordinates; an empty rectangle when the node is on no shown page.
QRect nodeAreaOnScreen(TDropPreviewImage& node);

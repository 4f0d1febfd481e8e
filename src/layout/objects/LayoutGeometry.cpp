/*
 * Maps a rectangle by finding its new top left corner and, for quarter turns, swapping its width
 * and height.
 */
#include "layout/objects/LayoutGeometry.h"

Rect getNewRectInNodeWithRotation(Rect r, Point nodeSize, short rotationCode) {
    const int W = nodeSize.h;
    const int H = nodeSize.v;
    const int w = r.width();
    const int h = r.height();
    int top = r.top;
    int left = r.left;
    int width = w;
    int height = h;
    switch (rotationCode) {
    // In a node 100 wide and 200 high, top 10, left 20, bottom 40, right 80 becomes 20, 160, 80,
    // 190.
    case 2:
        top = r.left;
        left = H - r.bottom;
        width = h, height = w;
        break;
    case 1:
        top = W - r.right;
        left = r.top;
        width = h, height = w;
        break;
    case 4:
        top = H - r.top - h;
        left = W - r.left - w;
        break;
    default:
        return r;
    }
    return Rect{SInt16(top), SInt16(left), SInt16(top + height), SInt16(left + width)};
}

#pragma once
// A node's objects rendered as a layer of their own: colour with alpha, whatever lies under the
// node on the page, so that it can be turned, toned, cached and laid over any page.

#include "layout/objects/LayoutObject.h"
#include "platform/graphics/QuickDraw.h"

#include <functional>

class TNodeViewObject;

// How one object is drawn into the layer (its print or its preview drawing); false when it failed.
using tNodeObjectDrawer = std::function<bool(TLayoutObject& object, GWorldPtr target)>;

// Draws every object into a new layer of `size` (top left 0, 0). Each object is drawn over
// white and over black; where both agree the layer is opaque, where they differ by the full
// range it is clear, and between them the alpha and colour of the blend follow. Null when an
// offscreen cannot be made; `drawn` is false when an object failed.
GWorldPtr renderNodeLayer(const tLayoutObjectList& objects, const Rect& size, const tNodeObjectDrawer& draw,
                          bool& drawn);
// What one layer holds, drawn into the target; false when it failed.
using tLayerDrawer = std::function<bool(GWorldPtr target)>;
// The layer of what `draw` draws, made as renderNodeLayer makes it.
GWorldPtr renderLayer(const Rect& size, const tLayerDrawer& draw, bool& drawn);
// The least part of a layer that holds all that is drawn in it, as a layer of its own, and where
// its top left corner lies in the layer; null when nothing is drawn there or it cannot be made.
GWorldPtr cropLayer(GWorldPtr layer, Point& at);
// Lays the layer over the page with its top left corner at `at`, by its alpha; outside the
// page nothing is drawn. False when either cannot be reached.
bool compositeLayer(GWorldPtr layer, GWorldPtr page, Point at);
// Turns and tones the layer as the node asks: a quarter or half turn, mirror, grey, then the
// old-time tone or else sepia. False when a quarter turn could not be made (the layer unturned).
bool turnAndToneNodeLayer(const TNodeViewObject& node, GWorldPtr& layer);

#pragma once
// The one-entry cache of a rendered node: on canvases where every slot shows the same image,
// the nodes of a page render their node file once and take copies. The entry holds only the
// node's own layer (with alpha), never the page under it, and is found only by everything that
// makes the picture: the node file's full path and modification date, the image and the
// resolution.

#include "platform/graphics/QuickDraw.h"

#include <string>

struct tNodeCacheKey {
    std::string nodePath;
    UInt32 modificationDate = 0;
    std::string imageKey;
    short resolution = 0;
    friend bool operator==(const tNodeCacheKey&, const tNodeCacheKey&) = default;
};

// Takes the layer over for the key, releasing the one held before.
void setCurrentNodeGWorldPtr(GWorldPtr layer, const tNodeCacheKey& key);
// A copy of the layer held for exactly that key (the caller owns it); otherwise the entry is
// emptied and the answer is null.
GWorldPtr getCurrentNodeGWorldPtr(const tNodeCacheKey& key);
// Empties the entry; the print handlers call it before each canvas they render.
void releaseNodeCache();

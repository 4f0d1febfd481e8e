/*
 * Holds one layer with its key in a static made on first use. A hit hands out a duplicate, so a
 * caller can turn or tone its copy in place while the held layer stays as rendered.
 */
#include "layout/drawing/NodeCache.h"

#include "imaging/Masks.h"
#include "imaging/OwnedOffscreen.h"

namespace {

struct tNodeCacheEntry {
    vorn::tOwnedOffscreen layer;
    tNodeCacheKey key;
};

tNodeCacheEntry& entry() {
    static tNodeCacheEntry cache;
    return cache;
}

} // namespace

void setCurrentNodeGWorldPtr(GWorldPtr layer, const tNodeCacheKey& key) {
    entry().layer.reset(layer);
    entry().key = key;
}

GWorldPtr getCurrentNodeGWorldPtr(const tNodeCacheKey& key) {
    tNodeCacheEntry& cache = entry();
    if (cache.layer && cache.key == key)
        return myDuplicateGWorldWithMask(cache.layer.get());
    releaseNodeCache();
    return nullptr;
}

void releaseNodeCache() {
    entry().layer.reset();
    entry().key = {};
}

/*
 * Tests a reported change code against a fixed list and, on a match, drops the cached current
 * image, so the next slot has to read its picture afresh.
 */
#include "layout/drawing/ImageCacheWatch.h"

#include "imaging/ImageCache.h"
#include "sittings/ChangeCodes.h"

#include <algorithm>
#include <array>

bool changeEmptiesImageCache(long change) {
    static constexpr std::array kEmptying{
        long(cManyImagesChanged),       long(cImageRemoved),         long(cNewFileSaved),
        long(cCardUnmounted),           long(cAddingFilesStarted),   long(cRemovingPrintedEnds),
        long(cImageTakenOutWhileEmptying), long(cCameraDisconnected),
    };
    return std::find(kEmptying.begin(), kEmptying.end(), change) != kEmptying.end();
}

// The code alone decides; one outside the list leaves the cache as it is.
void TImageCacheWatch::DoUpdate(long change, MDependable_AC*, void*) {
    if (changeEmptiesImageCache(change))
        DisposeCurrentImageGWorldPtr();
}

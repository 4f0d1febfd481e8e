#pragma once
// Keeps the current-image cache honest while the sitting changes under it: a dependent of the
// sitting's image list that empties the cache whenever images leave the list, files are
// replaced or a new set of images comes in, so that no slot prints a picture of a file that is
// no longer the one it names.

#include "platform/framework/Dependencies.h"

class TImageCacheWatch : public MDependent_AC {
public:
    void DoUpdate(long change, MDependable_AC* changedObject, void* object) override;
};

// Whether a change code of the image list empties the cache.
bool changeEmptiesImageCache(long change);

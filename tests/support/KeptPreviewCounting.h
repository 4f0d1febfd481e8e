#pragma once
// A sitting's picture source that counts the slots drawn from the kept preview pictures, for the
// tests and the print preview benchmark.

#include "layout/drawing/SlotPictureSource.h"

class CKeptPreviewCountingSource : public TImageListPictureSource {
public:
    using TImageListPictureSource::TImageListPictureSource;
    GWorldPtr ReadKeptPreview(short sizeCode, float rotation, const tSlotPictureNeed& need, float& scaling,
                              Point& turnedNatural) override {
        GWorldPtr read = TImageListPictureSource::ReadKeptPreview(sizeCode, rotation, need, scaling, turnedNatural);
        fromKept += read ? 1 : 0;
        return read;
    }
    int fromKept = 0;
};

#pragma once
// For fuzz entries of the image readers: a row sink that reads every delivered byte, so that a
// sanitizer sees rows that were never written.

#include "platform/codecs/ImageCodecs.h"

class CTouchingRowSink final : public vorn::MImageRowSink {
public:
    bool beginImage(int width, int height) override {
        fWidth = width;
        return width > 0 && height > 0;
    }
    void putRow(int, const UInt8* argb) override {
        for (int i = 0; i < fWidth * 4; ++i)
            fSum += argb[i];
    }

private:
    int fWidth = 0;
    unsigned fSum = 0;
};

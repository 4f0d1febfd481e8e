#pragma once
// Makes one keying band fail in every run for the scope, cut into a fixed number of bands, so
// a test sees what the caller of a failed band reports.

#include "chromakey/KeyingBands.h"

namespace keying_test {

class tBandFault {
public:
    explicit tBandFault(long band, int bands = 3)
        : fOldBands(vorn::setKeyingBandCount(bands)), fOldFault(vorn::setKeyingBandFault(band)) {}
    ~tBandFault() {
        vorn::setKeyingBandFault(fOldFault);
        vorn::setKeyingBandCount(fOldBands);
    }
    tBandFault(const tBandFault&) = delete;
    tBandFault& operator=(const tBandFault&) = delete;

private:
    int fOldBands;
    long fOldFault;
};

} // namespace keying_test

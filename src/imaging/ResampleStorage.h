#pragma once
// What a scale record owns. The column plan is made once and only read afterwards, so the
// records of the bands of one run share it.

#include "imaging/ResampleKernels.h"
#include "imaging/ResampleScale.h"

#include <memory>
#include <vector>

namespace vorn {

struct tScaleStorage {
    std::shared_ptr<const tColumnPlan> columns;
    std::vector<UInt8> ring;
    std::vector<tScaleContrib> contrib;
    // A vertical filter's weights for one output row, one per ring row: as the kernel gives
    // them and normalised.
    std::vector<double> kernelWeights;
    std::vector<SInt32> weights;
};

// The plan of a record whose horizontal pass is being prepared (made on first use).
tColumnPlan& preparedColumnPlan(scale* record);
const tColumnPlan& columnPlan(const scale* record);

} // namespace vorn

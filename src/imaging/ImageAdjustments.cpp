/*
 * Holds the process-wide adjustment set and answers neutral values and ranges. Neutral values come
 * from a default-constructed set, so changing those defaults also changes the identity test.
 */
#include "imaging/ImageAdjustments.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

// Indexed by the enum's numeric value, so the rows must keep its order.
constexpr std::array<tAdjustmentRange, kAdjustmentCount> kRanges{{
    {0.0, 2.0},  // saturation
    {-1.0, 1.0}, // brightness
    {0.25, 4.0}, // contrast
    {0.0, 2.0},  // red
    {0.0, 2.0},  // green
    {0.0, 2.0},  // blue
    {0.0, 2.0},  // sharpness
    {0.25, 4.0}, // gamma
    {-2.0, 2.0}, // exposure in stops
    {-1.0, 1.0}, // hue in radians
}};

} // namespace

tImageAdjustments gImageAdjustments;

bool tImageAdjustments::isIdentity() const { return *this == tImageAdjustments{}; }

double neutralValue(tAdjustment which) { return tImageAdjustments{}[which]; }

tAdjustmentRange adjustmentRange(tAdjustment which) { return kRanges[std::size_t(which)]; }

double limitedValue(tAdjustment which, double value) {
    // A clamp would let NaN through, since its comparisons are all false.
    if (!std::isfinite(value))
        return neutralValue(which);
    const tAdjustmentRange range = adjustmentRange(which);
    return std::clamp(value, range.minimum, range.maximum);
}

} // namespace vorn

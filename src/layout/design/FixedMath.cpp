/*
 * Products and quotients are formed in 64 bits, rounded by one shared helper and then clamped, so
 * no intermediate step can wrap in 32 bits.
 */
#include "layout/design/FixedMath.h"

#include <cmath>

namespace {

// The floor is INT32_MIN + 1, so negating a saturated result cannot overflow.
Fixed saturated(SInt64 value) { return Fixed(std::clamp<SInt64>(value, INT32_MIN + 1, INT32_MAX)); }

// Division of 64-bit values rounded to the nearest, halves away from zero.
SInt64 roundedQuotient(SInt64 numerator, SInt64 denominator) {
    if (denominator < 0)
        numerator = -numerator, denominator = -denominator;
    const SInt64 half = denominator / 2;
    return numerator >= 0 ? (numerator + half) / denominator : -((-numerator + half) / denominator);
}

} // namespace

Fixed fixMul(Fixed a, Fixed b) { return saturated(roundedQuotient(SInt64(a) * b, kFixedOne)); }

Fixed fixDiv(Fixed a, Fixed b) {
    if (b == 0)
        return a < 0 ? INT32_MIN + 1 : INT32_MAX;
    return saturated(roundedQuotient(SInt64(a) * kFixedOne, b));
}

Fixed doubleToFixed(double value) {
    const double scaled = std::round(value * kFixedOne);
    // Written as a negated test so that NaN, which fails every comparison, also lands here and
    // gives 0 before the integer cast.
    if (!(scaled < double(INT32_MAX)))
        return std::isnan(scaled) ? 0 : INT32_MAX;
    return scaled > double(INT32_MIN + 1) ? Fixed(scaled) : INT32_MIN + 1;
}

SInt32 fixedToLong(Fixed value) { return SInt32(roundedQuotient(value, kFixedOne)); }

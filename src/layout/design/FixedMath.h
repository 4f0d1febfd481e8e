#pragma once
// 16.16 fixed-point arithmetic rounded to the nearest value, as the designer's coordinates have
// always been computed. A quotient or product beyond the 32-bit range saturates instead of
// wrapping, so a huge zoom or a zero scale gives a far point, never a point on the other side.

#include "layout/objects/LayoutGeometry.h"

#include <algorithm>
#include <cstdint>

Fixed fixMul(Fixed a, Fixed b);
// b of 0 gives the largest value of a's sign.
Fixed fixDiv(Fixed a, Fixed b);
Fixed doubleToFixed(double value);
// The nearest whole number.
SInt32 fixedToLong(Fixed value);
inline Fixed longToFixed(SInt32 value) {
    return Fixed(std::clamp<SInt64>(SInt64(value) * kFixedOne, INT32_MIN, INT32_MAX));
}

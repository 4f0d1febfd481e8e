#pragma once
// The luminance weights (0.3 red, 0.59 green, 0.11 blue) as single-precision products per
// channel value, so that grey and mask conversions cost three lookups a pixel. Each caller
// keeps its own order of summation: the results depend on it in the last bit.

#include "platform/toolbox/MacTypes.h"

#include <array>

namespace vorn {

struct tLuminanceTables {
    std::array<float, 256> red{}, green{}, blue{};
    tLuminanceTables() {
        for (int v = 0; v < 256; ++v) {
            red[v] = 0.3f * float(v);
            green[v] = 0.59f * float(v);
            blue[v] = 0.11f * float(v);
        }
    }
};

inline const tLuminanceTables& luminanceTables() {
    static const tLuminanceTables tables;
    return tables;
}

// A luminance sum as a byte: NaN and negatives give 0, values from 255 up give 255.
inline UInt8 clampToByte(float value) {
    if (!(value > 0.0f))
        return 0;
    if (value >= 255.0f)
        return 255;
    return UInt8(value);
}

} // namespace vorn

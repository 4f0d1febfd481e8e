#pragma once
// The ten values of the fine image adjustment (saturation, brightness, contrast, red, green and
// blue gains, sharpness, gamma, exposure and hue), their neutral values and the ranges the
// adjustment panel offers. One process-wide set is what the panel edits and what camera files
// read with colour correction are adjusted by.

#include <array>

namespace vorn {

// In the order the per-image record stores them.
enum class tAdjustment : int {
    saturation,
    brightness,
    contrast,
    red,
    green,
    blue,
    sharpness,
    gamma,
    exposure,
    hue, // radians
};
inline constexpr int kAdjustmentCount = 10;

struct tAdjustmentRange {
    double minimum;
    double maximum;
};

struct tImageAdjustments {
    std::array<double, kAdjustmentCount> values{1, 0, 1, 1, 1, 1, 0, 1, 0, 0};

    double operator[](tAdjustment which) const { return values[std::size_t(which)]; }
    double& operator[](tAdjustment which) { return values[std::size_t(which)]; }
    // Every value at its neutral value: the adjustment leaves every pixel as it is.
    bool isIdentity() const;
    friend bool operator==(const tImageAdjustments&, const tImageAdjustments&) = default;
};

double neutralValue(tAdjustment which);
tAdjustmentRange adjustmentRange(tAdjustment which);
// The value limited to its range; one that is not a finite number becomes the neutral value.
double limitedValue(tAdjustment which, double value);

// The process-wide values: edited by the adjustment panel, loaded from a camera file's record
// or the stored defaults. Event thread only.
extern tImageAdjustments gImageAdjustments;

} // namespace vorn

#pragma once
// The fine image adjustment done by libvips, one vips operation per step, on a packed RGB
// picture in memory: exposure, saturation around Rec. 709 luminance, brightness, contrast
// around mid-grey, the three gains, luminance sharpening against a 3 x 3 binomial blur, a clamp,
// gamma and the hue rotation around the grey axis. Answers what went wrong, empty when it worked.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace bench::peers {

// `values`: saturation, brightness, contrast, red, green, blue, sharpness, gamma, exposure, hue.
std::string vipsAdjust(const std::vector<std::uint8_t>& rgb, int width, int height,
                       const std::array<double, 10>& values, std::vector<std::uint8_t>& out);

} // namespace bench::peers

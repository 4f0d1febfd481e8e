/*
 * Builds a lazy libvips pipeline that adjusts a packed RGB picture and evaluates it in one write
 * to memory. The coefficients are worked out first, as plain numbers and small matrix images; a
 * chain of || then links each operation to the one before and stops at the first that fails.
 * CImages holds a reference to the images made, so they live through the write and are released on
 * return. Errors come back as text from the vips error buffer.
 */
#include "peers/VipsAdjustPeer.h"

#include <vips/vips.h>

#include <cmath>
#include <memory>

namespace bench::peers {

namespace {

// Each step's image is kept until the end: vips evaluates the whole chain at the write.
class CImages {
public:
    ~CImages() {
        for (VipsImage* image : fImages)
            g_object_unref(image);
    }
    VipsImage* keep(VipsImage* image) {
        // A null is passed through but not stored, so callers can test the result and the
        // destructor never unrefs a null.
        if (image)
            fImages.push_back(image);
        return image;
    }

private:
    std::vector<VipsImage*> fImages;
};

std::string failed(const char* what) {
    // The text is copied before the buffer is cleared; without the clear, the next failure would
    // repeat this one's message.
    std::string text = std::string(what) + ": " + vips_error_buffer();
    vips_error_clear();
    return text;
}

constexpr double kLuma[3] = {0.2126, 0.7152, 0.0722};

} // namespace

std::string vipsAdjust(const std::vector<std::uint8_t>& rgb, int width, int height, const std::array<double, 10>& v,
                       std::vector<std::uint8_t>& out) {
    if (VIPS_INIT("vorn_bench") != 0)
        return failed("vips did not start");
    // With no operation cache, a repeated call computes the picture again.
    vips_cache_set_max(0);
    const double saturation = v[0], brightness = v[1], contrast = v[2], sharpness = v[6], gamma = v[7], exposure = v[8],
                 hue = v[9];
    CImages images;
    VipsImage* in =
        images.keep(vips_image_new_from_memory(rgb.data(), rgb.size(), width, height, 3, VIPS_FORMAT_UCHAR));
    VipsImage *exposed, *saturated, *controlled, *gained, *luma, *blurred, *detail, *scaled, *sharpened, *rounded,
        *clamped, *unit, *powered, *levels, *turned, *outRounded, *result;
    double s[9], h[9];
    // Each row sums to 1, so greys stay grey. Saturation 1 gives the identity; saturation 0 makes
    // the three rows equal to kLuma, so red, green and blue all become the luminance.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            s[r * 3 + c] = (1 - saturation) * kLuma[c] + (r == c ? saturation : 0.0);
    // The hue is in radians. At 0 the cosine is 1 and the sine 0, and the matrix becomes the
    // identity: 0.213 + 0.787 = 1 in the first cell, 0.715 - 0.715 = 0 in the second.
    const double hc = std::cos(hue), hs = std::sin(hue);
    const double hueMatrix[9] = {
        0.213 + hc * 0.787 - hs * 0.213, 0.715 - hc * 0.715 - hs * 0.715, 0.072 - hc * 0.072 + hs * 0.928,
        0.213 - hc * 0.213 + hs * 0.143, 0.715 + hc * 0.285 + hs * 0.140, 0.072 - hc * 0.072 - hs * 0.283,
        0.213 - hc * 0.213 - hs * 0.787, 0.715 - hc * 0.715 + hs * 0.715, 0.072 + hc * 0.928 + hs * 0.072};
    std::copy(std::begin(hueMatrix), std::end(hueMatrix), h);
    VipsImage* saturationMatrix = images.keep(vips_image_new_matrix_from_array(3, 3, s, 9));
    VipsImage* hueRotation = images.keep(vips_image_new_matrix_from_array(3, 3, h, 9));
    // Three wide and one high, so recomb turns three bands into one.
    VipsImage* lumaRow = images.keep(vips_image_new_matrix_from_array(3, 1, kLuma, 3));
    const double binomial[9] = {1, 2, 1, 2, 4, 2, 1, 2, 1};
    VipsImage* blur = images.keep(vips_image_new_matrix_from_array(3, 3, binomial, 9));
    // The binomial weights sum to 16; dividing by that keeps flat areas at their level.
    vips_image_set_double(blur, "scale", 16);
    const double gains[3] = {v[3], v[4], v[5]}, none[3] = {0, 0, 0};
    // In levels of 0 ... 255: ((x + 255 b) - 127.5) c + 127.5.
    const double offset = (brightness * 255 - 127.5) * contrast + 127.5;
    // The missing inputs are tested before their first use. The one-band detail is added to all
    // three bands of the gained image. A cast to UCHAR clips to 0 ... 255 and drops the fraction,
    // hence the 0.5 before it: 127.6 becomes 128.1, then 128. The first cast also keeps negative
    // values out of the power.
    if (!in || !saturationMatrix || !hueRotation || !lumaRow || !blur ||
        vips_linear1(in, &exposed, std::exp2(exposure), 0, nullptr) || !images.keep(exposed) ||
        vips_recomb(exposed, &saturated, saturationMatrix, nullptr) || !images.keep(saturated) ||
        vips_linear1(saturated, &controlled, contrast, offset, nullptr) || !images.keep(controlled) ||
        vips_linear(controlled, &gained, gains, none, 3, nullptr) || !images.keep(gained) ||
        vips_recomb(gained, &luma, lumaRow, nullptr) || !images.keep(luma) ||
        vips_conv(luma, &blurred, blur, "precision", VIPS_PRECISION_FLOAT, nullptr) || !images.keep(blurred) ||
        vips_subtract(luma, blurred, &detail, nullptr) || !images.keep(detail) ||
        vips_linear1(detail, &scaled, sharpness, 0, nullptr) || !images.keep(scaled) ||
        vips_add(gained, scaled, &sharpened, nullptr) || !images.keep(sharpened) ||
        vips_linear1(sharpened, &rounded, 1, 0.5, nullptr) || !images.keep(rounded) ||
        vips_cast(rounded, &clamped, VIPS_FORMAT_UCHAR, nullptr) || !images.keep(clamped) ||
        vips_linear1(clamped, &unit, 1.0 / 255, 0, nullptr) || !images.keep(unit) ||
        vips_math2_const1(unit, &powered, VIPS_OPERATION_MATH2_POW, gamma, nullptr) || !images.keep(powered) ||
        vips_linear1(powered, &levels, 255, 0, nullptr) || !images.keep(levels) ||
        vips_recomb(levels, &turned, hueRotation, nullptr) || !images.keep(turned) ||
        vips_linear1(turned, &outRounded, 1, 0.5, nullptr) || !images.keep(outRounded) ||
        vips_cast(outRounded, &result, VIPS_FORMAT_UCHAR, nullptr) || !images.keep(result))
        return failed("the adjustment chain");
    std::size_t size = 0;
    void* bytes = vips_image_write_to_memory(result, &size);
    if (!bytes)
        return failed("vips_image_write_to_memory");
    out.assign(static_cast<std::uint8_t*>(bytes), static_cast<std::uint8_t*>(bytes) + size);
    g_free(bytes);
    return {};
}

} // namespace bench::peers

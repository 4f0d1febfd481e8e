/*
 * Supplies the resampler's parameterised tests with their inputs and test names, and engineResize
 * to produce the bytes to compare. The size list and the type list are combined into tCaseAndType
 * values, which caseAndTypeName turns into names such as 3x3_to_2x2_nearest. engineResize builds
 * its own source from the size alone, so a caller that needs the same pixels for the model makes
 * another TestPixels of that size.
 */
#pragma once
// The sizes and filter types the resampler tests run over, and a way to run the engine on a
// test buffer.

#include "imaging/ResampleBands.h"
#include "imaging/TestPixels.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

// name becomes part of a GoogleTest name, so it must be unique in the list and hold only letters,
// digits and underscores.
struct tResizeCase {
    const char* name;
    int srcWidth, srcHeight, dstWidth, dstHeight;
};

// One- and two-pixel sides, primes, equal sides, reductions, enlargements and mixes of both.
inline const std::vector<tResizeCase>& resizeCases() {
    static const std::vector<tResizeCase> cases = {
        {"one_pixel_to_5x3", 1, 1, 5, 3},   {"7x5_to_one_pixel", 7, 5, 1, 1},   {"2x2_to_one_pixel", 2, 2, 1, 1},
        {"one_pixel_to_2x2", 1, 1, 2, 2},   {"13x11_to_2x2", 13, 11, 2, 2},     {"2x2_to_13x11", 2, 2, 13, 11},
        {"2x1_to_1x2", 2, 1, 1, 2},         {"17x19_to_5x7", 17, 19, 5, 7},     {"5x7_to_17x19", 5, 7, 17, 19},
        {"3x3_to_2x2", 3, 3, 2, 2},         {"4x4_to_2x2", 4, 4, 2, 2},         {"31x29_to_31x13", 31, 29, 31, 13},
        {"31x29_to_11x29", 31, 29, 11, 29}, {"29x31_to_29x67", 29, 31, 29, 67}, {"23x3_to_7x17", 23, 3, 7, 17},
        {"3x23_to_17x7", 3, 23, 17, 7},     {"64x48_to_20x15", 64, 48, 20, 15}, {"20x15_to_64x48", 20, 15, 64, 48},
        {"9x1_to_4x1", 9, 1, 4, 1},         {"1x9_to_1x4", 1, 9, 1, 4},         {"101x3_to_1x67", 101, 3, 1, 67},
        {"40x40_to_1x40", 40, 40, 1, 40},   {"40x40_to_40x1", 40, 40, 40, 1},   {"97x89_to_3x2", 97, 89, 3, 2},
        {"37x41_to_36x42", 37, 41, 36, 42},
    };
    return cases;
}

inline const std::vector<scaleType>& resizeTypes() {
    static const std::vector<scaleType> types = {kScaleNearest, kScaleBoxLinear, kScaleLanczos2, kScaleLanczos3};
    return types;
}

// A type added to resizeTypes needs its own case here; the default would give it the name lanczos3
// and two tests the same name.
inline std::string typeName(scaleType type) {
    switch (type) {
    case kScaleNearest:
        return "nearest";
    case kScaleBoxLinear:
        return "box_linear";
    case kScaleLanczos2:
        return "lanczos2";
    default:
        return "lanczos3";
    }
}

using tCaseAndType = std::tuple<tResizeCase, scaleType>;

inline std::string caseAndTypeName(const testing::TestParamInfo<tCaseAndType>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + typeName(std::get<1>(info.param));
}

// The pixels' bytes, rows packed.
inline std::vector<UInt8> packedBytes(TestPixels& pixels) {
    std::vector<UInt8> bytes;
    const vorn::tPixelView view = pixels.view();
    for (int y = 0; y < view.height; ++y)
        bytes.insert(bytes.end(), view.row(y), view.row(y) + view.width * 4);
    return bytes;
}

// Runs the engine from a patterned source into a fresh destination of the case's size.
inline std::vector<UInt8> engineResize(const tResizeCase& c, scaleType type, int bands, bool* guardIntact = nullptr) {
    TestPixels source(c.srcWidth, c.srcHeight);
    TestPixels destination(c.dstWidth, c.dstHeight);
    const auto outcome = vorn::resizePixels(source.view(), destination.view(), type, bands, nullptr);
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value; after a
    // failure the bytes are still returned.
    EXPECT_EQ(outcome, vorn::EResizeOutcome::done);
    // Both buffers must be intact for true; a null pointer skips the check.
    if (guardIntact)
        *guardIntact = destination.guardIntact() && source.guardIntact();
    return packedBytes(destination);
}

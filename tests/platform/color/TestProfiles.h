#pragma once
// Small profiles made on the spot for the colour tests: RGB profiles with sRGB primaries and a
// chosen gamma, grey profiles, each with its own class and description.

#include "platform/toolbox/MacTypes.h"

#include <lcms2.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testprofiles {

inline std::vector<UInt8> profileBytes(cmsHPROFILE profile, const std::string& description, OSType profileClass) {
    cmsSetDeviceClass(profile, cmsProfileClassSignature(profileClass));
    cmsMLU* text = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(text, "en", "US", description.c_str());
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, text);
    cmsMLUfree(text);
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<UInt8> bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

inline constexpr cmsCIExyYTRIPLE kSRGBPrimaries{{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
// A printer-like gamut whose green is far less saturated than sRGB's.
inline constexpr cmsCIExyYTRIPLE kNarrowPrimaries{{0.55, 0.35, 1.0}, {0.33, 0.45, 1.0}, {0.20, 0.15, 1.0}};

// A pure gamma curve on each channel; sRGB's white and, unless given, its primaries.
inline std::vector<UInt8> rgbProfile(const std::string& description, OSType profileClass, double gamma,
                                     const cmsCIExyYTRIPLE& primaries = kSRGBPrimaries) {
    const cmsCIExyY white{0.3127, 0.3290, 1.0};
    cmsToneCurve* curve = cmsBuildGamma(nullptr, gamma);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(curve);
    return profileBytes(profile, description, profileClass);
}

inline std::vector<UInt8> grayProfile(const std::string& description, double gamma) {
    cmsToneCurve* curve = cmsBuildGamma(nullptr, gamma);
    cmsHPROFILE profile = cmsCreateGrayProfile(cmsD50_xyY(), curve);
    cmsFreeToneCurve(curve);
    return profileBytes(profile, description, cmsSigInputClass);
}

// A device link: never one end of a two-profile world.
inline std::vector<UInt8> linkProfile() {
    cmsHPROFILE profile = cmsCreateInkLimitingDeviceLink(cmsSigCmykData, 300);
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<UInt8> bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

inline void writeBytes(const std::filesystem::path& file, const std::vector<UInt8>& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

} // namespace testprofiles

#pragma once
// Private to the colour layer: what an open profile holds, over the colour engine. Only the
// layer's own sources include this header.

#include "platform/color/ColorTypes.h"

#include <lcms2.h>

#include <array>
#include <memory>
#include <mutex>
#include <vector>

namespace vorn::color {

using tProfileDigest = std::array<UInt64, 2>;

struct tProfileData {
    cmsHPROFILE handle = nullptr;
    std::vector<UInt8> bytes; // the profile as stored
    tProfileDigest digest{};  // of the bytes: the identity transforms are kept under
    OSType profileClass = 0;
    OSType dataSpace = 0;

    tProfileData() = default;
    tProfileData(const tProfileData&) = delete;
    tProfileData& operator=(const tProfileData&) = delete;
    ~tProfileData();
};

using tSharedProfile = std::shared_ptr<const tProfileData>;

// The engine reads a profile's tags when they are first asked for, so everything that reads a
// profile (descriptions, building transforms) holds this lock; running a built transform does not.
std::mutex& engineMutex();

// A profile from its stored bytes, checked: null and cmProfileError when it is not one.
tSharedProfile loadProfile(std::vector<UInt8> bytes, OSErr* error);
// The built-in sRGB profile, made once.
tSharedProfile builtInSRGBProfile();

} // namespace vorn::color

struct OpaqueCMProfileRef {
    vorn::color::tSharedProfile data;
};

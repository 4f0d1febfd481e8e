#pragma once
// The Canon camera's stored settings: the camera's own codes the control window set as defaults,
// put into every Canon camera when it connects. Kept as 280 big-endian bytes under the settings
// key "CanonCameraPrefs". A file type of 0 means nothing was stored: the camera is left alone.

#include <cstdint>
#include <optional>
#include <vector>

struct tCanonCameraSettings {
    std::int32_t fileType = 0; // image quality
    std::int32_t whiteBalance = 0;
    std::int32_t EVValue = 0;
    std::int32_t shutterSpeed = 0;
    std::int32_t aperture = 0;
    std::int32_t ISO = 0;
    // kCanonLegacyMark when stored from a body of the older line: its quality codes mean
    // something else to a newer body, which then does not take the stored quality.
    std::int16_t legacyMark = 0;
};

inline constexpr std::size_t kCanonSettingsBytes = 280;
inline constexpr const char* kCanonSettingsKey = "CanonCameraPrefs";
inline constexpr std::int16_t kCanonLegacyMark = 188;

std::vector<unsigned char> canonSettingsBytes(const tCanonCameraSettings& settings);
// Null for a record of another length.
std::optional<tCanonCameraSettings> canonSettingsFromBytes(const std::vector<unsigned char>& bytes);

// The stored record; all zero (nothing stored) when there is none or it cannot be read.
tCanonCameraSettings readCanonCameraSettings();
void writeCanonCameraSettings(const tCanonCameraSettings& settings);

// Whether a record stored from a body of the one line may set the quality of a body of the other.
inline bool canonQualityFits(const tCanonCameraSettings& stored, bool legacyCamera) {
    return (stored.legacyMark == kCanonLegacyMark) == legacyCamera;
}

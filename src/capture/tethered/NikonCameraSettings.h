#pragma once
// The Nikon camera's stored settings: the choices the control window set as defaults, put into
// every Nikon camera when it connects. Indices are 1-based positions in the camera's lists; the
// record is kept as 264 big-endian bytes under the settings key "Nikon Camera Prefs".
//
// Exposure compensation is also shown as a slider of 31 positions, -5 EV to +5 EV in thirds.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct tNikonCameraSettings {
    std::int16_t fileType = 2;
    std::int16_t whiteBalance = 5;
    float EVValue = 0;
    std::int16_t exposureMode = 1;
    std::array<std::int16_t, 6> fineTune{}; // sunlight, shade, cloudy, incandescent, fluorescent, flash
    std::int16_t imageSize = 2;
    std::int16_t shutterSpeed = 39;
    std::int16_t aperture = 9;
    std::int16_t ISO = 400;
};

inline constexpr std::size_t kNikonSettingsBytes = 264;
inline constexpr const char* kNikonSettingsKey = "Nikon Camera Prefs";
inline constexpr int kExposurePositions = 31;

std::vector<unsigned char> nikonSettingsBytes(const tNikonCameraSettings& settings);
// Null for a record of another length.
std::optional<tNikonCameraSettings> nikonSettingsFromBytes(const std::vector<unsigned char>& bytes);

// The stored record, factory values when there is none or it cannot be read.
tNikonCameraSettings readNikonCameraSettings();
void writeNikonCameraSettings(const tNikonCameraSettings& settings);

// The EV of a slider position; positions beyond the ends give the ends.
float exposureEV(int position);
// The slider position of an EV: the nearest (the thirds read as .33 and .66 find theirs), never
// past the ends. A value between positions is not taken for +5 EV.
int exposurePosition(float ev);

// The camera's listed compensation (texts such as "+0.33") nearest the EV, within a sixth of an
// EV; -1 when none lies that close.
int nearestCompensationChoice(const std::vector<std::string>& choices, float ev);

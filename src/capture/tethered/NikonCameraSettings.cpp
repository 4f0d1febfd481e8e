/*
 * Keeps the Nikon settings as a fixed-length record in the user defaults, and converts exposure
 * compensation between EV values, slider positions and the camera's own texts. Reading falls back
 * to the factory values, so callers get a complete set whether or not a record was stored.
 */
#include "capture/tethered/NikonCameraSettings.h"

#include "capture/tethered/CameraRecordStream.h"
#include "platform/defaults/UserDefaults.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The EV of each slider position, as the camera reads them back.
constexpr std::array<float, kExposurePositions> kPositionEV{
    -5.0f,  -4.66f, -4.33f, -4.0f,  -3.66f, -3.33f, -3.0f, -2.66f, -2.33f, -2.0f, -1.66f,
    -1.33f, -1.0f,  -0.66f, -0.33f, 0.0f,   0.34f,  0.67f, 1.0f,   1.34f,  1.67f, 2.0f,
    2.34f,  2.67f,  3.0f,   3.34f,  3.67f,  4.0f,   4.34f, 4.67f,  5.0f};

} // namespace

// The order of these calls is the record's layout; nikonSettingsFromBytes() reads in the same
// order, so a change here must be made there too or stored records come back scrambled.
std::vector<unsigned char> nikonSettingsBytes(const tNikonCameraSettings& settings) {
    vorn::tethered::CRecordWriter out;
    out.u16(settings.fileType);
    out.u16(settings.whiteBalance);
    out.f32(settings.EVValue);
    out.u16(settings.exposureMode);
    for (std::int16_t value : settings.fineTune)
        out.u16(value);
    out.u16(settings.imageSize);
    out.u16(settings.shutterSpeed);
    out.u16(settings.aperture);
    out.u16(settings.ISO);
    return out.done(kNikonSettingsBytes);
}

std::optional<tNikonCameraSettings> nikonSettingsFromBytes(const std::vector<unsigned char>& bytes) {
    if (bytes.size() != kNikonSettingsBytes)
        return std::nullopt;
    vorn::tethered::CRecordReader in(bytes);
    tNikonCameraSettings settings;
    settings.fileType = in.u16();
    settings.whiteBalance = in.u16();
    settings.EVValue = in.f32();
    settings.exposureMode = in.u16();
    for (std::int16_t& value : settings.fineTune)
        value = in.u16();
    settings.imageSize = in.u16();
    settings.shutterSpeed = in.u16();
    settings.aperture = in.u16();
    settings.ISO = in.u16();
    // Arbitrary bytes can form NaN or infinity; 0 EV takes their place so that later comparisons
    // work.
    if (!std::isfinite(settings.EVValue))
        settings.EVValue = 0;
    return settings;
}

tNikonCameraSettings readNikonCameraSettings() {
    if (const std::optional<tDefaultsData> bytes = defaultsData(ReadFromMyUserDefaults(kNikonSettingsKey)))
        if (const std::optional<tNikonCameraSettings> stored = nikonSettingsFromBytes(*bytes))
            return *stored;
    return {};
}

void writeNikonCameraSettings(const tNikonCameraSettings& settings) {
    WriteToMyUserDefaults(tDefaultsValue(nikonSettingsBytes(settings)), kNikonSettingsKey, true);
}

float exposureEV(int position) { return kPositionEV[std::size_t(std::clamp(position, 0, kExposurePositions - 1))]; }

// The middle position, 15, stands for 0 EV. Without this check NaN would fail every comparison
// below and land on position 0, which is -5 EV.
int exposurePosition(float ev) {
    if (!std::isfinite(ev))
        return kExposurePositions / 2;
    // Nearest, so the thirds written as .33 and .66 find their positions too.
    int nearest = 0;
    // For 0.33 the distance is 0.33 to position 15 (0.0) but 0.01 to position 16 (0.34), so 16
    // wins. On an exact tie the lower position stays.
    for (int position = 1; position < kExposurePositions; ++position)
        if (std::fabs(ev - kPositionEV[std::size_t(position)]) < std::fabs(ev - kPositionEV[std::size_t(nearest)]))
            nearest = position;
    return nearest;
}

int nearestCompensationChoice(const std::vector<std::string>& choices, float ev) {
    constexpr float kTolerance = 0.17f;
    int best = -1;
    // Starting at the tolerance makes one comparison do both jobs. For -0.66 a listed "-0.67" is
    // 0.01 away and is taken; for 3.0 a list ending at "+2" gives -1.
    float bestDistance = kTolerance;
    for (std::size_t n = 0; n < choices.size(); ++n) {
        char* end = nullptr;
        const float listed = std::strtof(choices[n].c_str(), &end);
        // strtof leaves `end` at the start when no number was read; without the skip such a text
        // would count as 0 EV.
        if (end == choices[n].c_str())
            continue;
        if (const float distance = std::fabs(listed - ev); distance <= bestDistance) {
            best = int(n);
            bestDistance = distance;
        }
    }
    return best;
}

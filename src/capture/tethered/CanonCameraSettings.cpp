/*
 * Turns the Canon settings record into a fixed-length block of bytes and back, and keeps that
 * block in the user defaults. Writer and reader go through the fields in the same order, and
 * nothing else ties a byte position to a field: a change to one list must be made in the other.
 */
#include "capture/tethered/CanonCameraSettings.h"

#include "capture/tethered/CameraRecordStream.h"
#include "platform/defaults/UserDefaults.h"

std::vector<unsigned char> canonSettingsBytes(const tCanonCameraSettings& settings) {
    vorn::tethered::CRecordWriter out;
    // Six codes of 4 bytes and the 2-byte mark fill the first 26 bytes of the 280-byte record.
    for (std::int32_t value : {settings.fileType, settings.whiteBalance, settings.EVValue, settings.shutterSpeed,
                               settings.aperture, settings.ISO})
        out.u32(value);
    out.u16(settings.legacyMark);
    return out.done(kCanonSettingsBytes);
}

std::optional<tCanonCameraSettings> canonSettingsFromBytes(const std::vector<unsigned char>& bytes) {
    if (bytes.size() != kCanonSettingsBytes)
        return std::nullopt;
    vorn::tethered::CRecordReader in(bytes);
    tCanonCameraSettings settings;
    for (std::int32_t* field : {&settings.fileType, &settings.whiteBalance, &settings.EVValue, &settings.shutterSpeed,
                                &settings.aperture, &settings.ISO})
        *field = in.u32();
    settings.legacyMark = in.u16();
    return settings;
}

tCanonCameraSettings readCanonCameraSettings() {
    // No stored data and data of the wrong length both fall through to the zero record below.
    if (const std::optional<tDefaultsData> bytes = defaultsData(ReadFromMyUserDefaults(kCanonSettingsKey)))
        if (const std::optional<tCanonCameraSettings> stored = canonSettingsFromBytes(*bytes))
            return *stored;
    return {};
}

void writeCanonCameraSettings(const tCanonCameraSettings& settings) {
    WriteToMyUserDefaults(tDefaultsValue(canonSettingsBytes(settings)), kCanonSettingsKey, true);
}

#pragma once
// The colour settings file of the drop page's colour panel (type 'kuvl', creator 'KUVz'): six
// 16-bit signed values, each little-endian, in the order red, green, blue, dark, light, gamma;
// exactly 12 bytes.
//
// Reading keeps what can be trusted: each complete value is limited to -32 ... 32 (what the
// sliders hold), and a short file gives only the values it holds, so the sliders past them stay
// as they are.

#include "platform/toolbox/MacTypes.h"
#include "settings/ColorAdjustRecords.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace vorn {

inline constexpr OSType kColorSettingsFileType = 0x6B75766C;    // 'kuvl'
inline constexpr OSType kColorSettingsFileCreator = 0x4B55567A; // 'KUVz'
inline constexpr std::size_t kColorSettingsFileSize = 12;

std::array<std::uint8_t, kColorSettingsFileSize> colorSettingsBytes(const myImageColorAdjustInfo& values);
// The values the bytes hold, in file order, each limited to the sliders' range; fewer than six
// for a short file.
std::vector<SInt16> colorSettingsValues(std::span<const std::uint8_t> bytes);
// `values` with the read values in place of the first ones.
myImageColorAdjustInfo withColorSettingsValues(myImageColorAdjustInfo values, const std::vector<SInt16>& read);

// Writes the file whole beside any file of that name and renames it over it, with its type and
// creator; noErr or the failure.
[[nodiscard]] OSErr writeColorSettingsFile(const std::filesystem::path& file, const myImageColorAdjustInfo& values);
// The values of the file; none when it cannot be read.
std::optional<std::vector<SInt16>> readColorSettingsFile(const std::filesystem::path& file);

} // namespace vorn

#pragma once
// libgphoto2 names a Canon body's setting values in words ("f/5.6", "1/125", "0.333", "Large Fine
// JPEG"); the controls and stored settings speak the body's codes. This reads a driver's word as
// the code of the Canon value tables where one means the same.

#include "capture/tethered/CameraBackend.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace vorn::tethered {

std::optional<std::int32_t> canonCodeOfChoice(tCameraSetting setting, std::string_view choice);

} // namespace vorn::tethered

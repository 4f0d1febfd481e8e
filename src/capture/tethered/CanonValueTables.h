#pragma once
// The Canon bodies' codes of a setting turned into menu texts, and back. A code a table does not
// list reads as the table's fallback text, so a new body's value still shows as something.

#include "capture/tethered/CameraBackend.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vorn::tethered {

struct tCanonValue {
    std::int32_t code;
    const char* text;
};

struct tCanonValueTable {
    std::span<const tCanonValue> values;
    const char* fallback;
};

// The table of a setting; none for the exposure mode and image size, which Canon bodies do not
// offer through these controls.
std::optional<tCanonValueTable> canonValueTable(tCameraSetting setting);

// The menu text of a code ("" for a setting without a table).
std::string canonValueText(tCameraSetting setting, std::int32_t code);
// The first code the table gives this text, when any.
std::optional<std::int32_t> canonValueCode(tCameraSetting setting, std::string_view text);

} // namespace vorn::tethered

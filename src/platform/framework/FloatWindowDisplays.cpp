/*
 * Keeps two extra records per floating window in the user defaults, and refits a place when its
 * display changes size. Both records use the stored form of a handler slot. Before writing, the
 * current record is read back and compared, so no copy is held in memory here. The readers reject
 * a record whose identifier differs from the one asked for.
 */
#include "platform/framework/FloatWindowDisplays.h"

#include "platform/defaults/UserDefaults.h"
#include "platform/framework/FloatWindows.h"

#include <cstdio>

std::string floatWindowDisplayKey(OSType identifier) {
    char key[40];
    std::snprintf(key, sizeof key, "floatWindowDisplay %08X", unsigned(identifier));
    return key;
}

void rememberFloatWindowDisplay(OSType identifier, const tGlobalRect& display) {
    // An absent or rejected record reads as nullopt, which differs from any rectangle, so the
    // first call writes.
    if (rememberedFloatWindowDisplay(identifier) != display)
        WriteToMyUserDefaults(encodeFloatWindow({identifier, display}), floatWindowDisplayKey(identifier), false);
}

std::optional<tGlobalRect> rememberedFloatWindowDisplay(OSType identifier) {
    const auto value = defaultsData(ReadFromMyUserDefaults(floatWindowDisplayKey(identifier)));
    const auto stored = value ? decodeFloatWindow(*value) : std::nullopt;
    if (!stored || stored->identifier != identifier || stored->frame.width() <= 0 || stored->frame.height() <= 0)
        return std::nullopt;
    return stored->frame;
}

std::string floatWindowOperatorsPlaceKey(OSType identifier) {
    char key[48];
    std::snprintf(key, sizeof key, "floatWindowOperatorsPlace %08X", unsigned(identifier));
    return key;
}

namespace {

std::optional<tGlobalRect> rememberedOperatorsPlace(OSType identifier) {
    const auto value = defaultsData(ReadFromMyUserDefaults(floatWindowOperatorsPlaceKey(identifier)));
    const auto stored = value ? decodeFloatWindow(*value) : std::nullopt;
    if (!stored || stored->identifier != identifier || stored->frame.isZero())
        return std::nullopt;
    return stored->frame;
}

} // namespace

void rememberWhetherTheOperatorsPlace(OSType identifier, const tGlobalRect& place, bool operators) {
    const tGlobalRect stored = operators ? place : tGlobalRect{};
    // No record counts as all zero, so a program-chosen place is written only to replace an
    // earlier operator's place.
    if (rememberedOperatorsPlace(identifier).value_or(tGlobalRect{}) != stored)
        WriteToMyUserDefaults(encodeFloatWindow({identifier, stored}), floatWindowOperatorsPlaceKey(identifier), false);
}

bool isTheOperatorsPlace(OSType identifier, const tGlobalRect& place) {
    return !place.isZero() && rememberedOperatorsPlace(identifier) == place;
}

tGlobalRect keepNearerEdges(const tGlobalRect& place, const tGlobalRect& was, const tGlobalRect& now) {
    // Example: with `was` 0..1000, `now` 0..1500 and a place at 900..980, the distances are 900
    // and 20, so the new low is 1500 - 20 - 80 = 1400. A tie keeps the low edge.
    const auto along = [](SInt32 low, SInt32 high, SInt32 wasLow, SInt32 wasHigh, SInt32 nowLow, SInt32 nowHigh) {
        const SInt32 fromLow = low - wasLow, fromHigh = wasHigh - high;
        return fromHigh < fromLow ? nowHigh - fromHigh - (high - low) : nowLow + fromLow;
    };
    const SInt32 left = along(place.left, place.right, was.left, was.right, now.left, now.right);
    const SInt32 top = along(place.top, place.bottom, was.top, was.bottom, now.top, now.bottom);
    return {top, left, top + place.height(), left + place.width()};
}

/*
 * Builds one ID in fText from key-down events. KeyDown and KeyUp both refresh fLastKey, which
 * decides whether the next key continues that text or starts afresh.
 */
#include "school/BarcodeKeys.h"

namespace {

constexpr unsigned char kReturn = 13;
constexpr unsigned char kDelete = 127;

bool isCollected(unsigned char c, bool controlOrOption) { return !controlOrOption && c >= 32 && c != kDelete; }

} // namespace

TBarcodeKeyCollector::tKeyResult TBarcodeKeyCollector::KeyDown(unsigned char c, bool controlOrOption, UInt32 ticks) {
    const bool ending = c == kReturn && !controlOrOption;
    if (!ending && !isCollected(c, controlOrOption))
        return {};
    // Unsigned subtraction keeps the gap right when the tick count wraps. A gap of exactly 120
    // still continues the ID.
    if (!fText.empty() && ticks - fLastKey > kTimeoutTicks)
        fText.clear();
    fLastKey = ticks;
    // A return with nothing collected is kept as the ID's first character.
    if (!ending || fText.empty()) {
        fText.push_back(char(c));
        return {Outcome::collecting, {}};
    }
    std::string id;
    // The swap leaves fText empty for the next scan, even when this ID is refused.
    id.swap(fText);
    if (id.size() > kLongestID)
        return {Outcome::tooLong, id + char(kReturn)};
    return {Outcome::complete, id};
}

void TBarcodeKeyCollector::KeyUp(unsigned char c, bool controlOrOption, UInt32 ticks) {
    if (isCollected(c, controlOrOption))
        fLastKey = ticks;
}

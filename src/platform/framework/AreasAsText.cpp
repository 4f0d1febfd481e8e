/*
 * Writes rectangles as decimal text and reads them back strictly: one malformed area rejects the
 * whole text. An empty text gives an empty list, which is distinct from nullopt.
 */
#include "platform/framework/AreasAsText.h"

#include <array>
#include <charconv>

std::string areasAsText(const std::vector<tGlobalRect>& areas) {
    std::string text;
    for (const tGlobalRect& area : areas) {
        if (!text.empty())
            text += ';';
        text += std::to_string(area.left) + ',' + std::to_string(area.top) + ',' + std::to_string(area.width()) + ',' +
                std::to_string(area.height());
    }
    return text;
}

std::optional<std::vector<tGlobalRect>> areasFromText(std::string_view text) {
    std::vector<tGlobalRect> areas;
    while (!text.empty()) {
        const std::size_t end = text.find(';');
        std::string_view one = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // A trailing ';' is refused here; otherwise "1,2,3,4;" would end the loop as if well
        // formed.
        if (end != std::string_view::npos && text.empty())
            return std::nullopt;
        std::array<SInt32, 4> numbers{};
        for (std::size_t n = 0; n < numbers.size(); ++n) {
            const auto [rest, error] = std::from_chars(one.data(), one.data() + one.size(), numbers[n]);
            // The first three numbers must be followed by ',' and the fourth must end the area.
            // The end is tested before *rest is read.
            if (error != std::errc() || (n + 1 < numbers.size() ? rest == one.data() + one.size() || *rest != ','
                                                                 : rest != one.data() + one.size()))
                return std::nullopt;
            one.remove_prefix(std::size_t(rest - one.data()) + (n + 1 < numbers.size() ? 1 : 0));
        }
        if (numbers[2] <= 0 || numbers[3] <= 0)
            return std::nullopt;
        // The order is top, left, bottom, right: "10,20,300,200" becomes {20, 10, 220, 310}.
        areas.push_back({numbers[1], numbers[0], numbers[1] + numbers[3], numbers[0] + numbers[2]});
    }
    return areas;
}

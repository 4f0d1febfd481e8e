#pragma once
// A display list of the test's choosing, in place of the screens Qt reports: set `list` (or give
// it at construction) and install the source for the windows' placement to read.

#include "platform/framework/Displays.h"

#include <utility>
#include <vector>

class CFakeDisplays final : public MDisplaySource {
public:
    CFakeDisplays() = default;
    explicit CFakeDisplays(std::vector<tDisplayDevice> displays) : list(std::move(displays)) {}
    std::vector<tDisplayDevice> displays() const override { return list; }

    std::vector<tDisplayDevice> list;
};

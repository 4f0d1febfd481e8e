/*
 * Supplies TSwitchPanel with the table that ties two switches to their words in the print count
 * record.
 */
#include "windows/preferences/printers/PrintCountPanel.h"

#include "platform/toolbox/FourCharCode.h"

#include <array>

namespace {
using R = tPrintCountPrefs;
constexpr std::array<tSwitchWord<R>, 2> kSwitches{{
    {fourCC("strt"), &R::showAtStart},
    {fourCC("quit"), &R::showAtQuit},
}};
} // namespace

std::span<const tSwitchWord<R>> TPrintCountPrefs::Switches() const { return kSwitches; }

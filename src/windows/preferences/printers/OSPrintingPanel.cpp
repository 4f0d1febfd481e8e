/*
 * Ties the panel's control codes to words of the chooser record, in one table for switches and one
 * for numbers, which Switches and Numbers hand to TSwitchPanel.
 */
#include "windows/preferences/printers/OSPrintingPanel.h"

#include "platform/toolbox/FourCharCode.h"

#include <array>

namespace {
using R = tChooserPreferences;
constexpr std::array<tSwitchWord<R>, 6> kSwitches{{
    {fourCC("mirr"), &R::mirror},
    {fourCC("matc"), &R::turnToPage},
    {fourCC("pone"), &R::printDialogOnce},
    {fourCC("shpr"), &R::packagePrintsCommand},
    {fourCC("togg"), &R::runPrinterScript},
    {fourCC("proc"), &R::alwaysPrintThroughProcessor},
}};
constexpr std::array<tNumberWord<R>, 1> kNumbers{{{fourCC("fdpi"), &R::resolution}}};
} // namespace

// The span refers to a constant at namespace scope, so it stays valid after the call.
std::span<const tSwitchWord<R>> TChooserPreferences::Switches() const { return kSwitches; }
std::span<const tNumberWord<R>> TChooserPreferences::Numbers() const { return kNumbers; }

/*
 * Supplies the tables that link the controls of two preference panels to members of their records;
 * the panel classes only hand these tables out, and the work is left to their base class.
 */
#include "windows/preferences/output/ResizePanels.h"

#include "platform/toolbox/FourCharCode.h"

#include <array>

namespace {

constexpr std::array<tPopupWord<tResizePrefStruct>, 2> kResizePopups{{
    {fourCC("out1"), &tResizePrefStruct::reduceResampling},
    {fourCC("out2"), &tResizePrefStruct::enlargeResampling},
}};

using S = tSelectImagePrefStruct;
constexpr std::array<tSwitchWord<S>, 3> kSelectSwitches{{
    {fourCC("allf"), &S::searchAllFolders},
    {fourCC("auto"), &S::showAfterSelecting},
    {fourCC("auzo"), &S::auzoOption},
}};
// The one cluster names five buttons; the sixth place is filled with 0.
constexpr std::array<tChoiceWord<S>, 1> kSelectChoices{{
    {fourCC("prim"),
     &S::imagesPerViewItem,
     {fourCC("up_1"), fourCC("up_3"), fourCC("up_5"), fourCC("up_7"), fourCC("up_9"), 0},
     1},
}};

} // namespace

std::span<const tPopupWord<tResizePrefStruct>> TResizePreferences::Popups() const { return kResizePopups; }

std::span<const tSwitchWord<S>> TSelectImagePrefs::Switches() const { return kSelectSwitches; }
std::span<const tChoiceWord<S>> TSelectImagePrefs::Choices() const { return kSelectChoices; }

#include "app/TaskWindows.h"

#include "platform/framework/Alerts.h"
#include "platform/toolbox/PascalString.h"

namespace {

THeadlessTaskWindows gHeadless;

} // namespace

constinit vorn::Installed<MTaskWindows*> gTaskWindows{&gHeadless};

void sayNotAvailable(const std::string& what) {
    // The headless run installs no windows; on a display only a window whose resource or class is
    // missing fails to be made.
    const bool headless = dynamic_cast<const THeadlessTaskWindows*>(gTaskWindows.get()) != nullptr;
    const char* why = headless ? "Vorn-X runs without windows (headless), so it has no window to show it in."
                               : "its window could not be built from the program's resources. The installation of "
                                 "Vorn-X may be damaged.";
    const Str255 none;
    ParamText(Str255::fromUtf8(what), Str255::fromUtf8(why), none, none);
    Alert(1059);
}

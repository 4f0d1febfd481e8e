#include "app/TaskWindows.h"

#include "platform/framework/Alerts.h"
#include "platform/toolbox/PascalString.h"

namespace {

THeadlessTaskWindows gHeadless;

} // namespace

constinit vorn::Installed<MTaskWindows*> gTaskWindows{&gHeadless};

void sayNotAvailable(const std::string& what) {
    const Str255 text = Str255::fromUtf8(what);
    const Str255 none;
    ParamText(text, none, none, none);
    Alert(1059);
}

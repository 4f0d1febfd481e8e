#pragma once
// The windows on the extra displays as the station switches them: the program's wiring installs
// the display server; headless, and until one is installed, there are no windows to switch.

#include "platform/toolbox/Installed.h"

struct tExternalVideoPrefStruct;

class MExternalDisplays {
public:
    virtual ~MExternalDisplays() = default;
    // Takes the settings' use flag: on, the windows open on the extra displays when none are
    // open; off, no new image reaches them (the windows keep their last images).
    virtual void FollowSettings(const tExternalVideoPrefStruct& settings) = 0;
};

// The installed server, or the stand-in that has no windows.
extern vorn::Installed<MExternalDisplays*> gExternalDisplays;

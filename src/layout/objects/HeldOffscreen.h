#pragma once
// An offscreen that a layout object keeps for itself (a rendered text, a loaded graphic). Each
// object disposes of its own, so a copy of the object starts without one and renders or loads
// its own when it first needs it.

#include "imaging/OwnedOffscreen.h"

class CHeldOffscreen {
public:
    CHeldOffscreen() = default;
    CHeldOffscreen(const CHeldOffscreen&) {}
    CHeldOffscreen& operator=(const CHeldOffscreen&) = delete;

    GWorldPtr get() const { return fWorld.get(); }
    explicit operator bool() const { return bool(fWorld); }
    // Takes the offscreen over, disposing of the one held before.
    void reset(GWorldPtr world = nullptr) { fWorld.reset(world); }
    // Hands the offscreen to the caller; nothing is held after.
    GWorldPtr release() { return fWorld.release(); }

private:
    vorn::tOwnedOffscreen fWorld;
};

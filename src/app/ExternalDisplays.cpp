/*
 * Supplies a display server that does nothing as the first installed value, so callers find an
 * object there.
 */
#include "app/ExternalDisplays.h"

namespace {

class TNoExternalDisplays : public MExternalDisplays {
public:
    void FollowSettings(const tExternalVideoPrefStruct&) override {}
};

TNoExternalDisplays gNoExternalDisplays;

} // namespace

constinit vorn::Installed<MExternalDisplays*> gExternalDisplays{&gNoExternalDisplays};

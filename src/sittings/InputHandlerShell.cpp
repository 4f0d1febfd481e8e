#include "sittings/InputHandlerShell.h"

namespace {

class TQuietShell : public MInputHandlerShell {
public:
    void SetInputPolling(bool) override {}
    void SetIdleFrequency(long) override {}
    short GetAppMode() override { return 0; }
    bool ReviewWindowExists() override { return false; }
    bool ReviewWindowIsActive() override { return false; }
    void PostReviewCommand(long, long) override {}
    void UpdateActiveWindow() override {}
};

TQuietShell gQuietShell;

} // namespace

constinit vorn::Installed<MInputHandlerShell*> gInputHandlerShell{&gQuietShell};

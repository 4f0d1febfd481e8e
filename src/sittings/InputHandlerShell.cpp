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
MInputHandlerShell* gShell = nullptr;

} // namespace

MInputHandlerShell& inputHandlerShell() { return gShell ? *gShell : gQuietShell; }

MInputHandlerShell* setInputHandlerShell(MInputHandlerShell* shell) {
    MInputHandlerShell* before = gShell;
    gShell = shell;
    return before;
}

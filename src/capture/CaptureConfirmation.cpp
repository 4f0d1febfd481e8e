#include "capture/CaptureConfirmation.h"

namespace {

class TKeepEveryCapture : public MCaptureConfirmation {
public:
    OSType ConfirmSave(const tCaptureConfirmRequest&) override { return kConfirmSave; }
    void ShowOnExternalDisplays(const Str255&, GWorldPtr) override {}
};

TKeepEveryCapture gStandIn;
MCaptureConfirmation* gInstalled = nullptr;

} // namespace

MCaptureConfirmation& captureConfirmation() { return gInstalled ? *gInstalled : gStandIn; }

MCaptureConfirmation* setCaptureConfirmation(MCaptureConfirmation* confirmation) {
    MCaptureConfirmation* before = gInstalled;
    gInstalled = confirmation;
    return before;
}

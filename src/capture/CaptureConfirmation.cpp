/*
 * Supplies the default confirmation object, which answers kConfirmSave without looking at the
 * request, so captureConfirmation() has something to dereference before any window is installed.
 */
#include "capture/CaptureConfirmation.h"

namespace {

class TKeepEveryCapture : public MCaptureConfirmation {
public:
    OSType ConfirmSave(const tCaptureConfirmRequest&) override { return kConfirmSave; }
    void ShowOnExternalDisplays(const Str255&, GWorldPtr) override {}
};

TKeepEveryCapture gStandIn;

} // namespace

constinit vorn::Installed<MCaptureConfirmation*> gCaptureConfirmation{&gStandIn};

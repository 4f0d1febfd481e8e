#include "capture/BarcodeApplication.h"

#include "platform/toolbox/ResultCodes.h"

bool gBarcodeAppDone = false;
bool gAbortOperation = false;

namespace {

// Without the application nothing can be sorted: the start is declined.
class TNoBarcodeApplication : public MBarcodeApplication {
public:
    bool IsRunning() override { return false; }
    OSErr OpenFolder(const FSSpec&) override { return fnfErr; }
    bool ConfirmStart() override { return false; }
    void WaitUntilDone() override { gAbortOperation = true; }
};

TNoBarcodeApplication gStandIn;

} // namespace

MBarcodeApplication& barcodeApplication() { return gStandIn; }

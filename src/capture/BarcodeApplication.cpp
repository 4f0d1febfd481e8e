#include "capture/BarcodeApplication.h"

#include "platform/files/FileSpecs.h"
#include "platform/toolbox/ResultCodes.h"
#include "sittings/CompanionPrograms.h"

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

OSErr startBarcodeProgramWith(const std::filesystem::path& folder) {
    return startCompanionProgram(kBarcodeProgramName, {folder.string()});
}

} // namespace

// Not a question: the stand-in starts the barcode program itself, in every program; tests install their own.
constinit vorn::Installed<BarcodeFolderLauncher> gBarcodeFolderLauncher{&startBarcodeProgramWith};
constinit vorn::Installed<MBarcodeApplication*> gBarcodeApplication{&gStandIn};

bool TBarcodeCompanion::IsRunning() { return isCompanionRunning(kBarcodeProgramName); }

OSErr TBarcodeCompanion::OpenFolder(const FSSpec& folder) {
    // The folder form names the folder by its own id: its path is the folder's, not a child's.
    std::filesystem::path path;
    if (const OSErr found = pathForFolder(folder.vRefNum, folder.parID, &path); found != noErr)
        return found;
    return gBarcodeFolderLauncher.get()(path);
}

MBarcodeApplication& barcodeApplication() { return *gBarcodeApplication.get(); }

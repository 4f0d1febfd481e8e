#pragma once
// The companion barcode application "Vorn-Barcode" as the barcode mode of the hot-folder and
// card handler reaches it: whether it runs, handing it the temporary folder, and the two
// windows around it (8001 before the card is read, 8002 while the application sorts the images,
// during which its script commands set gBarcodeAppDone or gAbortOperation). Headless nobody could
// answer the windows: the stand-in answers that no barcode application is there.

#include "platform/files/FileTypes.h"
#include "platform/toolbox/Installed.h"
#include "platform/toolbox/MacTypes.h"

#include <filesystem>
#include <functional>

inline constexpr const char* kBarcodeAppProcessName = "Vorn-Barcode";

// Set by the barcode application's script commands: it finished, or it asked to stop.
extern bool gBarcodeAppDone;
extern bool gAbortOperation;

class MBarcodeApplication {
public:
    virtual ~MBarcodeApplication() = default;

    virtual bool IsRunning() = 0;
    // Opens the folder (folder form) with the barcode application; noErr when it was launched.
    virtual OSErr OpenFolder(const FSSpec& folder) = 0;
    // Window 8001, posed modally: true when it was dismissed with 'ok  '.
    virtual bool ConfirmStart() = 0;
    // Window 8002, posed modally while the application's script commands are handled; returns
    // once gBarcodeAppDone or gAbortOperation is set (or the operator closed the window).
    virtual void WaitUntilDone() = 0;
};

// The installed companion program (whether it runs, the folder handed to it); the windows are
// those of the class that derives from it.
class TBarcodeCompanion : public MBarcodeApplication {
public:
    bool IsRunning() override;
    OSErr OpenFolder(const FSSpec& folder) override;
};

// How the folder reaches the barcode program: started with the folder's path as its argument
// (tests record the start).
using BarcodeFolderLauncher = std::function<OSErr(const std::filesystem::path&)>;
extern vorn::Installed<BarcodeFolderLauncher> gBarcodeFolderLauncher;

// The installed barcode application (borrowed), else the stand-in without one.
extern vorn::Installed<MBarcodeApplication*> gBarcodeApplication;
MBarcodeApplication& barcodeApplication();

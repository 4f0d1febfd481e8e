#pragma once
// The photo station's side of a sitting (MSittingStation): what the sitting start and the
// sitting folders ask of the application's windows, companion programs and input handler. The
// review window's own steps go through the station's windows, which carry them out once that
// window exists.

#include "sittings/SittingHooks.h"

class TStationSittingSide final : public MSittingStation {
public:
    void OpenReviewWindow(long imageCount) override;
    void OpenDeleteSittingFolderWindow() override;
    void RecreateInputHandler() override;
    void StartCameraCompanionApp() override;
    void SendBarcodeAppEvent(OSType code) override;
};

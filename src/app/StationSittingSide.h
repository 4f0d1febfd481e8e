#pragma once
// The photo station's side of a sitting (MSittingStation): what the sitting start and the
// sitting folders ask of the application's windows, companion programs and input handler. The
// review window's own steps go through the station's windows, which carry them out once that
// window exists.

#include "sittings/SittingHooks.h"

class TStationSittingSide final : public MSittingStation {
public:
    // Not a question: a sitting opens one review window, and opening it again keeps the one there.
    void HideReviewWindow() override {}
    void OpenReviewWindow(long imageCount) override;
    // Not a question: the review window follows the sitting's list through its change messages.
    void RefreshReviewWindow() override {}
    // Not a question: the windows repaint what changed themselves.
    void UpdateActiveWindow() override {}
    void OpenDeleteSittingFolderWindow() override;
    void RecreateInputHandler() override;
    void StartCameraCompanionApp() override;
    void SendBarcodeAppEvent(OSType code) override;
};

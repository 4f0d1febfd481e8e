#pragma once
// The server of the extra displays: one window per extra display (at most four after the main
// one), each showing its own copy of an image. A new image either moves along the row (newest
// on the first or on the last display, the others shifted by one, the oldest gone) or goes to
// the display the operator picks. The settings (ExternalDisplaySettings.h) are read again
// before every image, so a change applies to the next one. The windows themselves are the
// screen's part (MExternalDisplayScreen); headless there are none.

#include "platform/framework/Displays.h"
#include "review/DisplayCaptions.h"
#include "review/ExternalDisplayPane.h"

#include <array>
#include <optional>
#include <span>

inline constexpr short kMaxExternalDisplays = 4;

// Results of the server's operations.
enum : short {
    kNoCaptionBlock = -1,
    kNoDisplayWindow = -2,
    kBadMonitorNumber = -3,
};

class MExternalDisplayScreen {
public:
    virtual ~MExternalDisplayScreen() = default;
    // Opens the window of extra display `number` (1 ... 4) over the display; answers its pane,
    // which the window keeps until CloseDisplayWindows, or null when none could be made.
    virtual TExternalDisplayPane* OpenDisplayWindow(short number, const tDisplayDevice& display) = 0;
    virtual void CloseDisplayWindows() = 0;
    // Asks which display takes the image: 1 ... panes.size(), none when the operator chose none.
    virtual std::optional<short> AskForDisplay(const TExternalWindowInfo& image,
                                               std::span<TExternalDisplayPane* const> panes) = 0;
};

class TExternalVideoWindowServer {
public:
    // Registers itself as the program's server (getTExternalVideoWindowServer) until it goes.
    explicit TExternalVideoWindowServer(MExternalDisplayScreen& screen);
    ~TExternalVideoWindowServer();
    TExternalVideoWindowServer(const TExternalVideoWindowServer&) = delete;
    TExternalVideoWindowServer& operator=(const TExternalVideoWindowServer&) = delete;

    void ReadPreferences();
    // Opens the windows of the extra displays, once, while the use flag is on.
    void DoInit();
    void CloseWindows();

    // Shows the image as the settings say and frees the block: 0, the prompt's result, or
    // kNoCaptionBlock. The image the block points to stays the caller's.
    short DisplayImage(tOwnedWindowInfo info);
    // Shows the image on display `monitor` (above the count: the last); kBadMonitorNumber, told
    // to the operator, for a number below 1.
    short SetImageToMonitor(const TExternalWindowInfo& info, short monitor);

    bool GetDoUseExternalWindows() const { return fDoUseExternalWindows; }
    void SetDoUseExternalWindows(bool use) { fDoUseExternalWindows = use; }
    SInt16 GetShiftImagesDirection() const { return fShiftImagesDirection; }
    short GetNumberOfExternalDevices() const { return fNumberOfExternalDevices; }
    // The pane of display 1 ... count; null where no window was made.
    TExternalDisplayPane* Pane(short number) const;

private:
    void ShiftImagesRight(const TExternalWindowInfo& info);
    void ShiftImagesLeft(const TExternalWindowInfo& info);
    short PromptAndDisplayImage(const TExternalWindowInfo& info);
    void SetImage(TExternalDisplayPane& pane, const TExternalWindowInfo& info);
    // Every window shows what the server gives it from now on.
    void ShowImages();

    MExternalDisplayScreen& fScreen;
    std::array<TExternalDisplayPane*, kMaxExternalDisplays + 1> fWindows{}; // 1 ... 4
    short fNumberOfExternalDevices = 0;
    SInt16 fShiftImagesDirection = 1;
    bool fDoUseExternalWindows = false;
    bool fDoMatchOrientation = true;
    SInt16 fOrientationRotation = 2;
};

TExternalVideoWindowServer* getTExternalVideoWindowServer();
void setTExternalVideoWindowServer(TExternalVideoWindowServer* server);

// A server exists, its settings use the displays and at least one extra display is in use.
bool useExternalVideoMonitors();

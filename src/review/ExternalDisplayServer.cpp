/*
 * Keeps the row of display panes and decides which one takes a new image. DisplayImage reads the
 * settings, then either asks the operator or shifts the row; the new image reaches its pane
 * through SetImage, the others take a neighbour's scaled copy. The panes belong to the screen's
 * windows and are held here as plain pointers from DoInit to CloseWindows, so the screen must
 * outlive the server. While the device count is 0, Pane finds nothing and images are accepted
 * without being shown.
 */
#include "review/ExternalDisplayServer.h"

#include "preferences/general/ExternalDisplaySettings.h"
#include "utilities/operator/UserMessages.h"

#include <algorithm>
#include <vector>

namespace {

TExternalVideoWindowServer* gServer = nullptr;

} // namespace

TExternalVideoWindowServer* getTExternalVideoWindowServer() { return gServer; }
void setTExternalVideoWindowServer(TExternalVideoWindowServer* server) { gServer = server; }

bool useExternalVideoMonitors() {
    const TExternalVideoWindowServer* server = getTExternalVideoWindowServer();
    return server && getMyExternalVideoPref()->use != 0 && server->GetNumberOfExternalDevices() > 0;
}

TExternalVideoWindowServer::TExternalVideoWindowServer(MExternalDisplayScreen& screen) : fScreen(screen) {
    ReadPreferences();
    setTExternalVideoWindowServer(this);
}

TExternalVideoWindowServer::~TExternalVideoWindowServer() {
    CloseWindows();
    // A server made later may have registered itself since; its registration must stay.
    if (getTExternalVideoWindowServer() == this)
        setTExternalVideoWindowServer(nullptr);
}

void TExternalVideoWindowServer::ReadPreferences() {
    const tExternalVideoPrefStruct& settings = *getMyExternalVideoPref();
    fShiftImagesDirection = settings.shiftDirection;
    fDoUseExternalWindows = settings.use != 0;
    fDoMatchOrientation = settings.matchOrientation != 0;
    fOrientationRotation = settings.orientationRotation;
}

void TExternalVideoWindowServer::DoInit() {
    if (!fDoUseExternalWindows || fNumberOfExternalDevices > 0)
        return;
    const TQDDevice devices;
    // The main display is left out: one device gives 0, three give 2, seven give 4.
    const short extra = short(std::clamp<int>(devices.GGetTotalDeviceCount() - 1, 0, kMaxExternalDisplays));
    for (short number = 1; number <= extra; ++number)
        if (const std::optional<tDisplayDevice> display = devices.GGetPreviewDevice(number))
            fWindows[std::size_t(number)] = fScreen.OpenDisplayWindow(number, *display);
    // Pane answers null above this count, so it is set before the loop that uses Pane. A display
    // whose window could not be made still counts and leaves a null entry, so a pane must be
    // tested before use.
    fNumberOfExternalDevices = extra;
    for (short number = 1; number <= extra; ++number)
        if (TExternalDisplayPane* pane = Pane(number))
            pane->SetOrientation(fDoMatchOrientation, fOrientationRotation);
}

void TExternalVideoWindowServer::CloseWindows() {
    if (fNumberOfExternalDevices == 0)
        return;
    // The pointers go before the windows do, so Pane cannot hand out a pane that is being closed.
    fWindows.fill(nullptr);
    fNumberOfExternalDevices = 0;
    fScreen.CloseDisplayWindows();
}

TExternalDisplayPane* TExternalVideoWindowServer::Pane(short number) const {
    return number >= 1 && number <= fNumberOfExternalDevices ? fWindows[std::size_t(number)] : nullptr;
}

short TExternalVideoWindowServer::DisplayImage(tOwnedWindowInfo info) {
    if (!info)
        return kNoCaptionBlock;
    ReadPreferences();
    if (fNumberOfExternalDevices == 0 || !fDoUseExternalWindows)
        return noErr;
    if (fShiftImagesDirection == kAskForDisplay)
        return PromptAndDisplayImage(*info);
    // A shift hands on captions and copies but not the show flag, so the flag is set on the whole
    // row here.
    ShowImages();
    if (fShiftImagesDirection == kNewestOnLastDisplay)
        ShiftImagesLeft(*info);
    else
        ShiftImagesRight(*info);
    return noErr;
}

void TExternalVideoWindowServer::ShowImages() {
    for (short number = 1; number <= fNumberOfExternalDevices; ++number)
        if (TExternalDisplayPane* pane = Pane(number))
            pane->SetShowImage(true);
}

void TExternalVideoWindowServer::SetImage(TExternalDisplayPane& pane, const TExternalWindowInfo& info) {
    // The orientation decides whether SetDrawOffscreen turns its copy, and that call also asks for
    // the redraw, so orientation, flag and captions must be in place before it.
    pane.SetOrientation(fDoMatchOrientation, fOrientationRotation);
    pane.SetShowImage(true);
    pane.SetDrawInfo(info);
    pane.SetDrawOffscreen(info.fOffscreen);
}

// With C, B, A on displays 1 to 3, a new D gives D, C, B. Going up from 1 instead would spread D
// along the whole row.
void TExternalVideoWindowServer::ShiftImagesRight(const TExternalWindowInfo& info) {
    // From the far end back, each window copies its neighbour's scaled image before the
    // neighbour takes the next one.
    for (short number = fNumberOfExternalDevices; number >= 1; --number) {
        TExternalDisplayPane* pane = Pane(number);
        if (!pane)
            continue;
        if (number == 1) {
            SetImage(*pane, info);
        } else if (const TExternalDisplayPane* before = Pane(short(number - 1))) {
            pane->SetDrawInfo(before->GetDrawInfo());
            pane->SetDrawOffscreen(before->GetDrawOffscreen());
        }
    }
}

// The mirror of ShiftImagesRight: A, B, C becomes B, C, D. The loop goes up, so a pane's image is
// copied by its neighbour before it is replaced.
void TExternalVideoWindowServer::ShiftImagesLeft(const TExternalWindowInfo& info) {
    for (short number = 1; number <= fNumberOfExternalDevices; ++number) {
        TExternalDisplayPane* pane = Pane(number);
        if (!pane)
            continue;
        if (number == fNumberOfExternalDevices) {
            SetImage(*pane, info);
        } else if (const TExternalDisplayPane* after = Pane(short(number + 1))) {
            pane->SetDrawInfo(after->GetDrawInfo());
            pane->SetDrawOffscreen(after->GetDrawOffscreen());
        }
    }
}

short TExternalVideoWindowServer::PromptAndDisplayImage(const TExternalWindowInfo& info) {
    std::optional<short> target;
    if (fNumberOfExternalDevices == 1) {
        target = 1;
    } else {
        std::vector<TExternalDisplayPane*> panes;
        for (short number = 1; number <= fNumberOfExternalDevices; ++number)
            panes.push_back(Pane(number));
        target = fScreen.AskForDisplay(info, panes);
        // An answer outside the row counts as no choice; the panes and their flags then stay
        // untouched.
        if (target && (*target < 1 || *target > fNumberOfExternalDevices))
            target.reset();
    }
    if (!target)
        return noErr;
    ShowImages();
    return SetImageToMonitor(info, *target);
}

short TExternalVideoWindowServer::SetImageToMonitor(const TExternalWindowInfo& info, short monitor) {
    if (fNumberOfExternalDevices == 0)
        return noErr;
    if (monitor <= 0) {
        DisplayNormalMessage("TExternalVideoWindowServer::SetImageToMonitor: bad monitor number");
        return kBadMonitorNumber;
    }
    // With two displays, 4 means display 2. The count was tested above, so the result is at least
    // 1.
    monitor = std::min(monitor, fNumberOfExternalDevices);
    ReadPreferences();
    if (TExternalDisplayPane* pane = Pane(monitor); pane && fDoUseExternalWindows)
        SetImage(*pane, info);
    return noErr;
}

/*
 * Ties the capture machine to the application, its settings and the I/O board.
 * startCaptureStationIfWanted makes an idler over the shared board, and the application's idle
 * passes then drive it. Each step first sees to the board's connection and then steps the machine,
 * which calls back through CCaptureBoard and CCaptureStationSide. The idler keeps a reference to
 * the shared board, so it must be gone before releaseCaptureBoard is called.
 */
#include "review/CaptureStationDriver.h"

#include "capture/CameraHandler.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/devices/SimulatedIOBoard.h"
#include "platform/framework/Application.h"
#include "platform/framework/KeyEvents.h"
#include "preferences/general/BarcodeAppSettings.h"
#include "sittings/ImageFileList.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/operator/UserMessages.h"

#include <optional>
#include <utility>

namespace {

// A missing setting and an empty one both give no value, so a caller may read the first character
// of a result without checking.
std::optional<std::string> settingText(const char* key) {
    const std::optional<tDefaultsData> data = defaultsData(ReadFromMyUserDefaults(key));
    if (!data || data->empty())
        return std::nullopt;
    return std::string(data->begin(), data->end());
}

std::unique_ptr<MUsbBus> busFromSettings() {
    if (const std::optional<std::string> inputs = settingText(kSimulatedIOBoardKey)) {
        auto simulated = std::make_unique<CSimulatedIOBoards>();
        simulated->SetInputFile(*inputs);
        return simulated;
    }
    return std::make_unique<CLibUsbBus>(kAccessIOVendor);
}

bool anySittingStarts(const std::string&) { return true; }

std::unique_ptr<AccessIOHandler>& boardHolder() {
    static std::unique_ptr<AccessIOHandler> board;
    return board;
}

tCaptureDelays delaysFromSettings() {
    const tBarcodeAppPrefs* prefs = getMyBarcodeAppPrefs();
    return {prefs->firstCaptureDelay, prefs->secondCaptureDelay};
}

} // namespace

vorn::Installed<tCaptureBusMaker> gCaptureBusMaker(busFromSettings);
vorn::Installed<tCaptureSittingStart> gCaptureSittingStart(anySittingStarts);

bool captureStationWanted() {
    const std::optional<std::string> on = settingText(kCaptureStationKey);
    // Just the first byte counts: "1" and "no" both turn the station on, while "0" and "01" leave
    // it off.
    return on && (*on)[0] != 0 && (*on)[0] != '0';
}

AccessIOHandler& captureBoard() {
    std::unique_ptr<AccessIOHandler>& board = boardHolder();
    if (!board) {
        const tCaptureBusMaker maker = gCaptureBusMaker.get();
        std::unique_ptr<MUsbBus> bus = maker ? maker() : nullptr;
        // An empty maker, or one that returns null, still gives a handler: it then runs over a
        // simulated bus, so the reference returned is always valid.
        board = std::make_unique<AccessIOHandler>(bus ? std::move(bus) : std::make_unique<CSimulatedIOBoards>(false));
    }
    return *board;
}

// References from captureBoard() dangle after this; the next call to captureBoard() makes a new
// board.
void releaseCaptureBoard() { boardHolder().reset(); }

SInt16 CCaptureBoard::ReadInput(UInt8& byte) {
    SInt16 result = fHandler.ReadInputPort(byte);
    if (result == kAccessIOSuccess)
        return result;
    // The handler reported the failure; the board may have been plugged in again meanwhile.
    if (!fHandler.FindDevice())
        return kBoardNotFound;
    // The second read's result goes back as it is, so a board that is found but fails again gives
    // the handler's own code and not kBoardNotFound.
    return fHandler.ReadInputPort(byte);
}

// Without an input handler or an image list the code is dropped, and the machine carries on.
void CCaptureStationSide::PostChange(long code) {
    if (TVORNFileHandler* handler = getCurrentInputHandler())
        if (TImageFileList* list = handler->GetFileList())
            list->Changed(code, nullptr);
}

bool CCaptureStationSide::StartSchoolSitting(const std::string& barcode) {
    const tCaptureSittingStart start = gCaptureSittingStart.get();
    // With no start function installed the sitting counts as not started, which stops the station.
    return start && start(barcode);
}

bool CCaptureStationSide::HasCamera() { return getCurrentCameraHandler() != nullptr; }

SInt16 CCaptureStationSide::GrabImage() {
    TCameraHandler* camera = getCurrentCameraHandler();
    // The machine takes any nonzero result as a failed grab, so a camera that is gone leads to a
    // retry after the second grab.
    return camera ? camera->GrabImage() : SInt16(-1);
}

void CCaptureStationSide::Beep() { SysBeep(1); }

void CCaptureStationSide::Message(const std::string& text) { DisplayNormalMessage(text.c_str()); }

// fStation keeps references to fBoard and fSide, so both must stay declared before it in the
// class.
TCaptureStationIdler::TCaptureStationIdler(AccessIOHandler& handler, TickSource ticks)
    : fHandler(handler), fBoard(handler), fStation(fBoard, fSide, delaysFromSettings(), std::move(ticks)) {
    SetIdleFreq(kStepTicks);
    // Without an application nothing idles this object, and its owner has to call Step() itself.
    if (gApplication)
        gApplication->InstallCohandler(this, true);
}

// The application was given a bare pointer to this object, so it must be taken out before the
// object goes.
TCaptureStationIdler::~TCaptureStationIdler() {
    if (gApplication)
        gApplication->InstallCohandler(this, false);
}

bool TCaptureStationIdler::DoIdle(IdlePhase phase) {
    if (phase == idleContinue && fRunning)
        Step();
    return false;
}

bool TCaptureStationIdler::Step() {
    if (!fRunning)
        return false;
    // Without a board the station waits; it is looked for again once one may have come.
    if (!fHandler.IsConnected() && !(fHandler.Bus().MayHaveNewDevices() && fHandler.FindDevice())) {
        if (!std::exchange(fToldNoBoard, true))
            fSide.Message(kCaptureBoardMissingText);
        return true;
    }
    if (!fStation.Step()) {
        fRunning = false;
        // A stopped station needs no quick idle calls; Restart() brings the short interval back.
        SetIdleFreq(kMaxIdleTime);
    }
    return fRunning;
}

// The machine itself is not touched: the step that stopped it already left it in init.
void TCaptureStationIdler::Restart() {
    fRunning = true;
    SetIdleFreq(kStepTicks);
}

std::unique_ptr<TCaptureStationIdler> startCaptureStationIfWanted() {
    if (!captureStationWanted())
        return nullptr;
    return std::make_unique<TCaptureStationIdler>(captureBoard());
}

#pragma once
// The capture station served from idle time: the I/O board behind `MCaptureBoard`, the station
// (the sitting's image list, the school sitting, the current camera) behind `MCaptureStation`,
// and an idler that steps the machine every 15 ticks while it runs. The review window starts
// one when the settings ask for the station (`startCaptureStationIfWanted`).
//
// Settings keys (user defaults, read when the review window opens):
// - "CaptureStation": a first byte other than 0 or '0' runs the station in the review window.
// - "SimulatedIOBoard": the path of a file holding the input byte as a number; the station then
//   uses a simulated board reading its inputs from that file, else the USB board through libusb.

#include "platform/devices/AccessIOHandler.h"
#include "platform/framework/EventHandler.h"
#include "platform/toolbox/Installed.h"
#include "review/CaptureStation.h"

#include <functional>
#include <memory>
#include <string>

inline constexpr const char* kCaptureStationKey = "CaptureStation";
inline constexpr const char* kSimulatedIOBoardKey = "SimulatedIOBoard";

// The bus the board is looked for on; the stand-in reads the settings key above.
using tCaptureBusMaker = std::function<std::unique_ptr<MUsbBus>()>;
extern vorn::Installed<tCaptureBusMaker> gCaptureBusMaker;

// The school sitting for a barcode (empty: asked for); false when none started. vorn-x installs
// the review window's student start; without it (headless) the stand-in answers true and the
// pictures go into the sitting that is open.
using tCaptureSittingStart = std::function<bool(const std::string& barcode)>;
extern vorn::Installed<tCaptureSittingStart> gCaptureSittingStart;

bool captureStationWanted();

// The program's board, made at first use over the bus maker's bus and kept for the run, so its
// hot-plug registration is made once; `releaseCaptureBoard` ends it (tests, the program's end).
AccessIOHandler& captureBoard();
void releaseCaptureBoard();

// The board as the machine sees it. A failed read is reported, the board looked for again and,
// when found, read once more; -99 when it is not found.
class CCaptureBoard : public MCaptureBoard {
public:
    static constexpr SInt16 kBoardNotFound = -99;

    explicit CCaptureBoard(AccessIOHandler& handler) : fHandler(handler) {}
    SInt16 ReadInput(UInt8& byte) override;
    void WriteOutput(UInt8 byte) override { fHandler.WriteOutputPort(byte); }
    void SwitchOutput(UInt8 bit, bool on) override { fHandler.WriteOutputPort(bit, on); }

private:
    AccessIOHandler& fHandler;
};

// The station's side: the current input handler's image list and camera.
class CCaptureStationSide : public MCaptureStation {
public:
    void PostChange(long code) override;
    bool StartSchoolSitting(const std::string& barcode) override;
    bool HasCamera() override;
    SInt16 GrabImage() override;
    void Beep() override;
    void Message(const std::string& text) override;
};

// Steps the machine once per idle pass, every 15 ticks, while it runs; installed as a cohandler
// of the application for its life.
class TCaptureStationIdler : public TEventHandler {
public:
    static constexpr UInt32 kStepTicks = 15;

    explicit TCaptureStationIdler(AccessIOHandler& handler, TickSource ticks = systemTickSource());
    ~TCaptureStationIdler() override;

    bool DoIdle(IdlePhase phase) override;
    // One step as the idle pass takes it: the board looked for when not connected (the first
    // time it is not found the operator is told, once for the idler's life: once per review
    // window opening); false once the station stopped (the barcode entry cancelled).
    bool Step();
    bool IsRunning() const { return fRunning; }
    // Runs the station again from its start (after a cancelled barcode entry).
    void Restart();
    const TCaptureStation& Station() const { return fStation; }

private:
    AccessIOHandler& fHandler;
    CCaptureBoard fBoard;
    CCaptureStationSide fSide;
    TCaptureStation fStation;
    bool fRunning = true;
    bool fToldNoBoard = false;
};

inline constexpr const char* kCaptureBoardMissingText =
    "The capture station's I/O board is not connected. The station waits for it and starts once it is plugged in.";

// An idler running the station when the settings ask for it; null otherwise.
std::unique_ptr<TCaptureStationIdler> startCaptureStationIfWanted();

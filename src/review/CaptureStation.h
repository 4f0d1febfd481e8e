#pragma once
// The capture station: a booth where the subject starts a sitting with a switch, has a barcode
// read and is photographed twice, guided by two lamps on a USB digital I/O board. The review
// window advances the machine one step per idle call (`Step()`) while its
// `fCaptureStationRunning` is set; the board and the station are reached through the two
// interfaces below, so the machine runs headless.

#include "platform/framework/TickSource.h"
#include "platform/toolbox/MacTypes.h"
#include "sittings/ChangeCodes.h"

#include <string>

enum class tCaptureState : SInt16 {
    init = 0,             // initialises the outputs
    start = 1,            // waits for input bit 0 (the station is started)
    getBarCode = 2,       // asks for the subject's barcode
    wait1stGrab = 3,      // waits for input bit 1 (first grab)
    wait2ndGrab = 4,      // waits for input bit 1 (second grab)
    waitDone = 5,         // waits for input bit 0 to be released
    wait2ndGrabRetry = 6, // repeats a failed second grab
    hasError = -26624,    // 0x9800; left only by a new machine
};

// The change codes it posts on the current sitting's image list (1600 to 1607) are the list's
// own (sittings/ChangeCodes.h); the capture status window shows them.

// The I/O board. Input bit 0 is the start switch, bit 1 the grab trigger (set means on).
// Output bit 0 is the ready lamp, bit 1 the grab lamp; outputs are active-low.
class MCaptureBoard {
public:
    virtual ~MCaptureBoard() = default;
    // 0 on success, else the board's error (already reported, the board looked for again).
    virtual SInt16 ReadInput(UInt8& byte) = 0;
    virtual void WriteOutput(UInt8 byte) = 0;
    // Switching on clears the bit.
    virtual void SwitchOutput(UInt8 bit, bool on) = 0;
};

class MCaptureStation {
public:
    virtual ~MCaptureStation() = default;
    // On the current input handler's image list, when it has one.
    virtual void PostChange(long code) = 0;
    // An empty barcode asks the operator for it; false when the sitting did not start.
    virtual bool StartSchoolSitting(const std::string& barcode) = 0;
    virtual bool HasCamera() = 0;
    // 0 on success.
    virtual SInt16 GrabImage() = 0;
    virtual void Beep() = 0;
    virtual void Message(const std::string& text) = 0;
};

struct tCaptureDelays {
    float firstGrab = 0; // seconds; 0 or less grabs at once
    float secondGrab = 0;
};

class TCaptureStation {
public:
    static constexpr UInt8 kStartSwitch = 0x01, kGrabTrigger = 0x02;
    static constexpr UInt8 kReadyLamp = 0, kGrabLamp = 1;
    static constexpr int kSecondGrabRetries = 3;

    TCaptureStation(MCaptureBoard& board, MCaptureStation& station, tCaptureDelays delays,
                    TickSource ticks = systemTickSource());

    // One step of the machine. False when the window should stop idling the station (the
    // barcode entry was cancelled); the station then rests in `init` until started again.
    bool Step();

    tCaptureState State() const { return fState; }
    bool GrabPending() const { return fGrabPending; }

private:
    void Go(tCaptureState state, long code);
    // Waits for the trigger (posting `waitingCode` meanwhile), then grabs as GrabAfter does.
    bool GrabOnTrigger(float delaySeconds, long waitingCode, const char* which, SInt16& result);
    // Grabs now, or at the first step after the delay ends; true once grabbed.
    bool GrabAfter(float delaySeconds, const char* which, SInt16& result);
    void SecondGrabDone(SInt16 result);

    MCaptureBoard& fBoard;
    MCaptureStation& fStation;
    tCaptureDelays fDelays;
    TickSource fTicks;
    tCaptureState fState = tCaptureState::init;
    bool fGrabPending = false;
    UInt32 fGrabFrom = 0, fGrabDelayTicks = 0;
    int fRetries = 0;
};

/*
 * Runs a sitting as a state machine that handles one state per Step() and never blocks. Both grabs
 * go through GrabAfter, which keeps a running delay in fGrabPending, fGrabFrom and fGrabDelayTicks
 * from one step to the next. The second grab's result goes to SecondGrabDone, which finishes the
 * sitting, retries or stops with an error.
 */
#include "review/CaptureStation.h"

#include <utility>

TCaptureStation::TCaptureStation(MCaptureBoard& board, MCaptureStation& station, tCaptureDelays delays,
                                 TickSource ticks)
    : fBoard(board), fStation(station), fDelays(delays), fTicks(std::move(ticks)) {}

// The state changes before the code is posted, so whoever reads State() in response sees the new
// one.
void TCaptureStation::Go(tCaptureState state, long code) {
    fState = state;
    fStation.PostChange(code);
}

bool TCaptureStation::GrabOnTrigger(float delaySeconds, long waitingCode, const char* which, SInt16& result) {
    // Once a delay is running the trigger is not read again, so letting go of it early does not
    // cancel the grab. A failed read counts as not pressed.
    if (!fGrabPending) {
        UInt8 input = 0;
        if (fBoard.ReadInput(input) != 0 || (input & kGrabTrigger) == 0) {
            fStation.PostChange(waitingCode);
            return false;
        }
    }
    return GrabAfter(delaySeconds, which, result);
}

bool TCaptureStation::GrabAfter(float delaySeconds, const char* which, SInt16& result) {
    // The camera may go while the delay runs, so it is looked for on every step.
    if (!fStation.HasCamera()) {
        fGrabPending = false;
        fStation.Message(std::string("Unable to take the ") + which + " picture: no camera.");
        Go(tCaptureState::hasError, cCaptureStationNoCamera);
        return false;
    }
    if (!fGrabPending) {
        fGrabPending = true;
        fGrabFrom = fTicks();
        // 60 ticks make a second, so 1.5 seconds become 90 ticks. A delay of 0 ticks passes the
        // test below in this same step and grabs at once.
        fGrabDelayTicks = delaySeconds > 0 ? static_cast<UInt32>(delaySeconds * 60) : 0;
    }
    // The delay is remembered rather than waited, so the window stays responsive.
    if (ticksSince(fGrabFrom, fTicks()) < fGrabDelayTicks)
        return false;
    fGrabPending = false;
    result = fStation.GrabImage();
    return true;
}

// The failure that leads into the retry state sets the count to 0 and is not counted itself.
// Retries that fail then count 1, 2 and 3, and the third one stops the station, after four failed
// grabs in all.
void TCaptureStation::SecondGrabDone(SInt16 result) {
    if (result == 0) {
        Go(tCaptureState::waitDone, cCaptureStationWaitingForRelease);
        return;
    }
    // A camera that keeps failing would otherwise beep on every idle call for ever.
    if (fState == tCaptureState::wait2ndGrabRetry && ++fRetries >= kSecondGrabRetries) {
        fStation.Message("The second picture could not be taken; the capture station stopped.");
        Go(tCaptureState::hasError, cCaptureStationNoCamera);
        return;
    }
    if (fState != tCaptureState::wait2ndGrabRetry)
        fRetries = 0;
    fState = tCaptureState::wait2ndGrabRetry;
}

bool TCaptureStation::Step() {
    UInt8 input = 0;
    SInt16 grabbed = 0;
    switch (fState) {
    case tCaptureState::init:
        fStation.PostChange(cCaptureStationReset);
        // The outputs are active-low, so all bits set means all lamps off.
        fBoard.WriteOutput(0xFF);
        fState = tCaptureState::start;
        break;
    case tCaptureState::start:
        if (fBoard.ReadInput(input) != 0)
            break;
        if (input & kStartSwitch) {
            fBoard.SwitchOutput(kReadyLamp, true);
            Go(tCaptureState::getBarCode, cCaptureStationWaitingForBarcode);
        } else {
            fStation.PostChange(cCaptureStationWaitingForStart);
        }
        break;
    case tCaptureState::getBarCode:
        // The empty barcode has the operator asked for it. On a refusal the machine goes back to
        // init, so the next start resets the outputs.
        if (!fStation.StartSchoolSitting({})) {
            fState = tCaptureState::init;
            return false;
        }
        fBoard.SwitchOutput(kGrabLamp, true);
        Go(tCaptureState::wait1stGrab, cCaptureStationWaitingForFirstTrigger);
        break;
    case tCaptureState::wait1stGrab:
        // The first grab's result is not looked at: the second one decides the sitting.
        if (GrabOnTrigger(fDelays.firstGrab, cCaptureStationWaitingForFirstTrigger, "first", grabbed))
            Go(tCaptureState::wait2ndGrab, cCaptureStationWaitingForSecondTrigger);
        break;
    case tCaptureState::wait2ndGrab:
        if (GrabOnTrigger(fDelays.secondGrab, cCaptureStationWaitingForSecondTrigger, "second", grabbed))
            SecondGrabDone(grabbed);
        break;
    case tCaptureState::waitDone:
        // A failed read leaves the outputs as they are.
        if (fBoard.ReadInput(input) != 0)
            break;
        fBoard.SwitchOutput(kReadyLamp, false);
        fBoard.SwitchOutput(kGrabLamp, false);
        // A new sitting needs the switch to be released first; going straight to start with it
        // still on would begin another one at once.
        if (input & kStartSwitch)
            fStation.PostChange(cCaptureStationWaitingForRelease);
        else
            Go(tCaptureState::start, cCaptureStationWaitingForStart);
        break;
    case tCaptureState::wait2ndGrabRetry:
        fStation.Beep();
        // A retry needs neither the trigger nor a delay, so each step in this state makes one
        // attempt.
        if (GrabAfter(0, "second", grabbed))
            SecondGrabDone(grabbed);
        break;
    // Nothing happens here any more, yet Step() still answers true; false is kept for a sitting
    // that did not start.
    case tCaptureState::hasError:
        break;
    }
    return true;
}

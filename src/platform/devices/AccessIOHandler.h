#pragma once
// The capture station's board: the first USB digital I/O board, its port byte 0 the outputs
// (active low: a set bit switches the output off) and port byte 2 the inputs. Errors are
// reported as diagnostics of the devices and handed back; the caller decides what the operator
// sees.

#include "platform/devices/AccessIO.h"
#include "platform/devices/UsbBus.h"

#include <memory>

class AccessIOHandler {
public:
    static constexpr UInt8 kOutputPort = 0, kInputPort = 2;

    // The handler keeps its bus: the machine's (CLibUsbBus) or a simulated board.
    explicit AccessIOHandler(std::unique_ptr<MUsbBus> bus);

    // Looks for the boards again; connected when board 0 has digital ports.
    bool FindDevice();
    bool IsConnected() const { return fConnected; }
    UInt8 NumberOfPorts() const { return fNumberOfPorts; }
    UInt8 NumberOfCounters() const { return fNumberOfCounters; }

    // The whole output byte.
    SInt8 WriteOutputPort(UInt8 data);
    // One output switched on (its bit cleared) or off; nothing is written when it already is,
    // nor when the outputs cannot be read: a guess would switch the other outputs.
    SInt8 WriteOutputPort(UInt8 bit, bool on);
    // data = 0 unless the read succeeds.
    SInt8 ReadInputPort(UInt8& data);
    // Reports a code other than success: `what` failed (the start of a sentence), then why.
    void ShowAccessIOError(SInt8 code, const char* what) const;

    MUsbBus& Bus() { return *fBus; }

private:
    std::unique_ptr<MUsbBus> fBus;
    CAccessIOBoards fBoards;
    bool fConnected = false;
    UInt8 fNumberOfPorts = 0;
    UInt8 fNumberOfCounters = 0;
};

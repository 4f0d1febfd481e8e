/*
 * Drives board 0 of the table as a set of switched outputs and a byte of inputs. FindDevice builds
 * the table and has to come before the port calls, which otherwise answer kAccessIOInvalidDevice.
 * Failed port calls are reported through ShowAccessIOError and also returned.
 */
#include "platform/devices/AccessIOHandler.h"

#include "platform/toolbox/Diagnostics.h"

#include <utility>

namespace {
constexpr int kBoard = 0;
constexpr const char* kOutputsNotWritten = "I/O board: the outputs could not be switched";
constexpr const char* kOutputsNotRead = "I/O board: the outputs could not be read";
} // namespace

// The boards hold a reference to the bus, so fBus has to stay declared before fBoards: members are
// built in that order and destroyed in reverse.
AccessIOHandler::AccessIOHandler(std::unique_ptr<MUsbBus> bus) : fBus(std::move(bus)), fBoards(*fBus) {}

bool AccessIOHandler::FindDevice() {
    fConnected = false;
    fNumberOfPorts = 0;
    fNumberOfCounters = 0;
    if (fBoards.QueryDevices() > 0) {
        tAccessIOInfo info;
        if (fBoards.QueryDeviceInfo(kBoard, info) == kAccessIOSuccess) {
            fNumberOfPorts = info.dioBytes;
            fNumberOfCounters = info.counters;
        }
    }
    // A board with counters but no digital ports leaves this false, though its counter number is
    // kept. Later transfer failures do not change the flag; only another search does.
    fConnected = fNumberOfPorts != 0;
    return fConnected;
}

SInt8 AccessIOHandler::WriteOutputPort(UInt8 data) {
    const SInt8 result = fBoards.Write8(kBoard, kOutputPort, data);
    ShowAccessIOError(result, kOutputsNotWritten);
    return result;
}

// Changes one bit and keeps the other seven as read. With outputs 0xFF, switching bit 3 on uses
// mask 0x08 and writes 0xF7; switching it off again writes 0xFF.
SInt8 AccessIOHandler::WriteOutputPort(UInt8 bit, bool on) {
    if (bit > 7) {
        ShowAccessIOError(kAccessIOInvalidBit, kOutputsNotWritten);
        return kAccessIOInvalidBit;
    }
    UInt8 outputs = 0;
    if (const SInt8 read = fBoards.Read8(kBoard, kOutputPort, outputs); read != kAccessIOSuccess) {
        // Taking the outputs for 0 would switch every other output on (they are active low).
        ShowAccessIOError(read, kOutputsNotRead);
        return read;
    }
    const UInt8 mask = UInt8(1u << bit);
    const bool isOn = (outputs & mask) == 0;
    if (isOn == on)
        return kAccessIOSuccess;
    const UInt8 wanted = on ? UInt8(outputs & ~mask) : UInt8(outputs | mask);
    SInt8 result = fBoards.Write8(kBoard, kOutputPort, wanted);
    ShowAccessIOError(result, kOutputsNotWritten);
    if (result != kAccessIOSuccess)
        return result;
    // The outputs are read again to confirm the switch. A differing byte is reported, while the
    // returned code still speaks only of the transfers.
    UInt8 readBack = 0;
    result = fBoards.Read8(kBoard, kOutputPort, readBack);
    ShowAccessIOError(result, kOutputsNotRead);
    if (result == kAccessIOSuccess && readBack != wanted)
        reportDiagnosticf(eDiagnosticCategory::devices,
                          "I/O board: output %u was switched %s but the outputs read back 0x%02x, not 0x%02x", bit,
                          on ? "on" : "off", readBack, wanted);
    return result;
}

SInt8 AccessIOHandler::ReadInputPort(UInt8& data) {
    data = 0;
    UInt8 read = 0;
    const SInt8 result = fBoards.Read8(kBoard, kInputPort, read);
    if (result == kAccessIOSuccess)
        data = read;
    ShowAccessIOError(result, "I/O board: the inputs could not be read");
    return result;
}

// Success is silent, so callers pass on any result without testing it first.
void AccessIOHandler::ShowAccessIOError(SInt8 code, const char* what) const {
    if (code != kAccessIOSuccess)
        reportDiagnosticf(eDiagnosticCategory::devices, "%s: %s", what, accessIOErrorInWords(code).c_str());
}

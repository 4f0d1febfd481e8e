#pragma once
// What the I/O board layer asks of the USB bus: the devices of one vendor attached now, whether
// one is still attached, and a control request on a device's default pipe. `CLibUsbBus` drives
// the machine's bus; the simulated board (SimulatedIOBoard.h) answers in its place for tests,
// the demo and stations without a board.

#include "platform/toolbox/MacTypes.h"

#include <memory>
#include <vector>

struct tUsbDevice {
    UInt16 vendor = 0;
    UInt16 product = 0;
    UInt16 address = 0; // the bus number in the high byte, the device address in the low one
};

class MUsbBus {
public:
    virtual ~MUsbBus() = default;
    // False when the bus cannot be reached at all (no USB support in this system).
    virtual bool Available() = 0;
    virtual std::vector<tUsbDevice> Devices(UInt16 vendor) = 0;
    // Whether a scan could find a device the last one did not: always, unless hot-plug news
    // says nothing arrived since.
    virtual bool MayHaveNewDevices() = 0;
    // False once the device was pulled out; it keeps its address until a new scan.
    virtual bool IsAttached(UInt16 address) = 0;
    // A control request with its setup packet; the bytes moved, or a negative value when the
    // request failed or timed out. Never blocks for longer than the bus's timeout.
    virtual int ControlRequest(UInt16 address, UInt8 requestType, UInt8 request, UInt16 value, UInt16 index,
                               UInt8* data, UInt16 length) = 0;
};

// The machine's bus through libusb. Hot-plug news, where the platform gives them, is registered
// once per bus object and released with it; elsewhere a device's presence is a re-scan.
class CLibUsbBus : public MUsbBus {
public:
    // Each control request waits this long at most.
    static constexpr unsigned kRequestTimeoutMs = 250;

    explicit CLibUsbBus(UInt16 watchedVendor);
    ~CLibUsbBus() override;
    CLibUsbBus(const CLibUsbBus&) = delete;
    CLibUsbBus& operator=(const CLibUsbBus&) = delete;

    bool Available() override;
    std::vector<tUsbDevice> Devices(UInt16 vendor) override;
    bool MayHaveNewDevices() override;
    bool IsAttached(UInt16 address) override;
    int ControlRequest(UInt16 address, UInt8 requestType, UInt8 request, UInt16 value, UInt16 index, UInt8* data,
                       UInt16 length) override;

    // How many hot-plug registrations the bus holds now (0 or 1).
    int HotplugRegistrations() const;

private:
    struct CState;
    std::unique_ptr<CState> fState;
};

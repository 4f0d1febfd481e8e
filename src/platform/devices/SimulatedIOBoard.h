#pragma once
// Simulated I/O boards on a bus of their own, for tests, the demo and stations without a board:
// each answers the boards' control requests over its own port bytes. The inputs (port byte 2)
// are set from outside, by `SetInput` or, for a demo, from a file holding the input byte as a
// number ("1", "0x03"), read again at every read of the ports. Tests pull a board's cable and
// make requests fail.

#include "platform/devices/UsbBus.h"

#include <filesystem>
#include <vector>

class CSimulatedIOBoards : public MUsbBus {
public:
    static constexpr UInt8 kInputPort = 2;

    // With `withBoard`, one USB-DIO-32, every output off.
    explicit CSimulatedIOBoards(bool withBoard = true);

    // A board of the given product id attached at the next address; answers its address.
    UInt16 AddBoard(UInt16 productId);
    void SetAttached(UInt16 address, bool attached);
    // The first board's inputs and outputs.
    void SetInput(UInt8 byte);
    void SetInputFile(std::filesystem::path file) { fInputFile = std::move(file); }
    UInt8 Outputs() const;
    // The next `count` reads (or writes) of the ports fail as a broken transfer would.
    void FailReads(int count) { fFailReads = count; }
    void FailWrites(int count) { fFailWrites = count; }
    int Writes() const { return fWrites; }
    // Every byte written to the first board's outputs, in order.
    const std::vector<UInt8>& OutputsWritten() const { return fOutputsWritten; }
    bool Unplugged() const { return fBoards.empty() || !fBoards.front().attached; }

    bool Available() override { return true; }
    std::vector<tUsbDevice> Devices(UInt16 vendor) override;
    bool MayHaveNewDevices() override { return true; }
    bool IsAttached(UInt16 address) override;
    int ControlRequest(UInt16 address, UInt8 requestType, UInt8 request, UInt16 value, UInt16 index, UInt8* data,
                       UInt16 length) override;

private:
    struct tBoard {
        UInt16 product = 0;
        UInt16 address = 0;
        UInt8 dioBytes = 0;
        std::vector<UInt8> ports;
        bool attached = true;
    };

    tBoard* Find(UInt16 address);
    void ReadInputFile();

    std::vector<tBoard> fBoards;
    std::filesystem::path fInputFile;
    int fFailReads = 0, fFailWrites = 0, fWrites = 0;
    std::vector<UInt8> fOutputsWritten;
};

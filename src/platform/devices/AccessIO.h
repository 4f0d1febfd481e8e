#pragma once
// The USB digital I/O boards (vendor 0x1605) of a capture station: a table of the boards found,
// and their digital ports read and written with vendor control requests on the default pipe.
// Every call answers one of the result codes below. The boards are reached through a USB bus
// (UsbBus.h): the machine's, or the simulated board's.

#include "platform/devices/UsbBus.h"
#include "platform/toolbox/MacTypes.h"

#include <array>
#include <string>

inline constexpr UInt16 kAccessIOVendor = 0x1605;

enum : SInt8 {
    kAccessIOSuccess = 0,
    kAccessIONoBus = -1,            // "COULD_NOT_CREATE_MASTER_PORT"
    kAccessIONoDictionary = -2,     // "COULD_NOT_CREATE_DICTIONARY", kept for its name
    kAccessIOInvalidDevice = -3,    // "INVALID_DEVICE_INDEX"
    kAccessIONotConnected = -4,     // "DEVICE_NOT_CONNECTED"
    kAccessIONotSupported = -5,     // "OPERATION_NOT_SUPPORTED": the board has no digital ports
    kAccessIOInvalidByte = -6,      // "INVALID_BYTE_INDEX"
    kAccessIOInvalidBlock = -7,     // "INVALID_BLOCK_INDEX"
    kAccessIOInvalidCounter = -8,   // "INVALID_COUNTER_INDEX"
    kAccessIOInvalidBit = -9,       // "INVALID_BIT_INDEX"
    kAccessIOTransferFailed = -128, // the USB request failed or timed out (no name)
};

// A code in words with the code after them: "the board is not connected (-4)".
std::string accessIOErrorInWords(SInt8 code);

struct tAccessIOModel {
    UInt16 productId;
    const char* name;
    UInt8 dioBytes;
    UInt8 counters;
};

// The models known, in the order the boards are looked for; null for an unknown product id.
const std::array<tAccessIOModel, 10>& accessIOModels();
const tAccessIOModel* accessIOModelOf(UInt16 productId);

struct tAccessIOInfo {
    UInt16 productId = 0;
    std::string name;
    UInt8 dioBytes = 0;
    UInt8 counters = 0;
};

class CAccessIOBoards {
public:
    static constexpr int kMaxBoards = 31;
    // The control requests: all ports written (host to device) and read (device to host).
    static constexpr UInt8 kWriteRequestType = 0x40, kWriteAllRequest = 0x10;
    static constexpr UInt8 kReadRequestType = 0xC0, kReadAllRequest = 0x11;

    explicit CAccessIOBoards(MUsbBus& bus) : fBus(bus) {}

    // Builds the table again from the boards attached now; the number found, or kAccessIONoBus.
    int QueryDevices();
    int Count() const { return fCount; }
    SInt8 QueryDeviceInfo(int index, tAccessIOInfo& info) const;

    // All ports at once, `data` holding the board's DIO byte count.
    SInt8 WriteAll(int index, const UInt8* data);
    SInt8 ReadAll(int index, UInt8* data);
    // One port byte; the write reads all ports first and writes nothing when that read fails.
    SInt8 Write8(int index, UInt8 byteIndex, UInt8 value);
    SInt8 Read8(int index, UInt8 byteIndex, UInt8& value);

private:
    struct tRecord {
        UInt16 productId = 0; // 0 once the board was pulled out
        UInt8 dioBytes = 0;
        UInt8 counters = 0;
        bool present = false;
        UInt16 address = 0;
    };

    // The checks before a transfer; a board pulled out since the last call is marked absent.
    SInt8 Usable(int index);
    SInt8 CheckByte(int index, UInt8 byteIndex);

    MUsbBus& fBus;
    std::array<tRecord, kMaxBoards> fRecords{};
    int fCount = 0;
};

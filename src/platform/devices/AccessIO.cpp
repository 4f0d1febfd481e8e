/*
 * Builds a numbered table of the known boards attached to a USB bus, then moves their digital
 * ports with vendor control requests. QueryDevices fills the table and has to run first, since the
 * other calls address a board by its index there. Transfers pass through Usable, which asks the
 * bus whether the board is still attached and marks its record absent if not. A board's ports
 * travel together in one request, so the single-byte calls are built on ReadAll and WriteAll.
 */
#include "platform/devices/AccessIO.h"

#include <algorithm>

namespace {

// The order boards are looked for, which fixes their index in the table.
constexpr std::array<tAccessIOModel, 10> kModels{{
    {0x8001, "USB-DIO-32", 4, 3},
    {0xC001, "USB-DA12-8A", 0, 0},
    {0x8010, "USB-IIRO-16", 4, 0},
    {0x8020, "USB-CTR-15", 0, 5},
    {0x8030, "USB-IIRO4-2SM", 2, 0},
    {0x8011, "USB-II-16", 4, 0},
    {0x8012, "USB-RO-16", 4, 0},
    {0x8014, "USB-IIRO-8", 4, 0},
    {0x8015, "USB-II-8", 4, 0},
    {0x8016, "USB-RO-8", 4, 0},
}};

// Size of the transfer buffers, equal to the largest port count in kModels. A model with more
// ports needs this raised too, because a request moves the record's full byte count through such a
// buffer.
constexpr int kMostDioBytes = 4;

} // namespace

std::string accessIOErrorInWords(SInt8 code) {
    const char* words = "an unexpected failure of the board";
    switch (code) {
    case kAccessIONoBus:
        words = "the computer's USB system could not be reached";
        break;
    case kAccessIONoDictionary:
        words = "the search for USB boards could not be made";
        break;
    case kAccessIOInvalidDevice:
        words = "there is no board of that number";
        break;
    case kAccessIONotConnected:
        words = "the board is not connected";
        break;
    case kAccessIONotSupported:
        words = "the board has no digital ports";
        break;
    case kAccessIOInvalidByte:
        words = "the board has no port of that number";
        break;
    case kAccessIOInvalidBlock:
        words = "the board has no block of that number";
        break;
    case kAccessIOInvalidCounter:
        words = "the board has no counter of that number";
        break;
    case kAccessIOInvalidBit:
        words = "a port has no output of that number";
        break;
    case kAccessIOTransferFailed:
        words = "the board did not answer over USB";
        break;
    default:
        break;
    }
    // The code is promoted to int, so it prints as a number and not as a character. Codes without
    // words of their own keep the general ones, and the number still tells them apart.
    return std::string(words) + " (" + std::to_string(code) + ")";
}

const std::array<tAccessIOModel, 10>& accessIOModels() { return kModels; }

// The pointer leads into the constant table, so it stays valid for the whole run and is not the
// caller's to free.
const tAccessIOModel* accessIOModelOf(UInt16 productId) {
    const auto found = std::find_if(kModels.begin(), kModels.end(),
                                    [productId](const tAccessIOModel& model) { return model.productId == productId; });
    return found == kModels.end() ? nullptr : &*found;
}

// The table is emptied before the bus is asked, so a bus that cannot be reached leaves no boards
// behind. Indexes handed out earlier may mean other boards afterwards.
int CAccessIOBoards::QueryDevices() {
    fCount = 0;
    fRecords = {};
    if (!fBus.Available())
        return kAccessIONoBus;
    const std::vector<tUsbDevice> attached = fBus.Devices(kAccessIOVendor);
    // Models form the outer loop, so table order decides the index before bus order does. With a
    // 0x8010 board listed first on the bus and a 0x8001 board second, the 0x8001 board still gets
    // index 0.
    for (const tAccessIOModel& model : kModels) {
        for (const tUsbDevice& device : attached) {
            if (device.product != model.productId)
                continue;
            // The same board is never entered twice.
            const auto end = fRecords.begin() + fCount;
            if (std::any_of(fRecords.begin(), end, [&](const tRecord& r) { return r.address == device.address; }))
                continue;
            fRecords[fCount++] = {model.productId, model.dioBytes, model.counters, true, device.address};
            // Stops at a full table, as another entry would be written past the end of fRecords.
            if (fCount == kMaxBoards)
                return fCount;
        }
    }
    return fCount;
}

// Answers from the table without asking the bus, so a board pulled out shows as absent only after
// Usable has noticed it. On failure `info` is left as it was.
SInt8 CAccessIOBoards::QueryDeviceInfo(int index, tAccessIOInfo& info) const {
    if (index < 0 || index >= fCount)
        return kAccessIOInvalidDevice;
    const tRecord& record = fRecords[index];
    if (!record.present)
        return kAccessIONotConnected;
    const tAccessIOModel* model = accessIOModelOf(record.productId);
    info = {record.productId, model ? model->name : "", record.dioBytes, record.counters};
    return kAccessIOSuccess;
}

// The record of a departed board keeps its slot, so the indexes of the other boards do not shift.
// It stays absent until QueryDevices builds the table again.
SInt8 CAccessIOBoards::Usable(int index) {
    if (index < 0 || index >= fCount)
        return kAccessIOInvalidDevice;
    tRecord& record = fRecords[index];
    if (record.present && !fBus.IsAttached(record.address)) {
        record.productId = 0;
        record.present = false;
    }
    if (!record.present)
        return kAccessIONotConnected;
    if (record.dioBytes == 0)
        return kAccessIONotSupported;
    return kAccessIOSuccess;
}

SInt8 CAccessIOBoards::WriteAll(int index, const UInt8* data) {
    if (const SInt8 usable = Usable(index); usable != kAccessIOSuccess)
        return usable;
    const tRecord& record = fRecords[index];
    // The request takes a pointer to writable bytes, so the caller's constant data goes through a
    // copy.
    std::array<UInt8, kMostDioBytes> bytes{};
    std::copy_n(data, std::min<int>(record.dioBytes, kMostDioBytes), bytes.begin());
    const int moved =
        fBus.ControlRequest(record.address, kWriteRequestType, kWriteAllRequest, 0, 0, bytes.data(), record.dioBytes);
    // A negative bus error and a short count both differ from the byte count, so one comparison
    // catches them.
    return moved == record.dioBytes ? kAccessIOSuccess : kAccessIOTransferFailed;
}

SInt8 CAccessIOBoards::ReadAll(int index, UInt8* data) {
    if (const SInt8 usable = Usable(index); usable != kAccessIOSuccess)
        return usable;
    const tRecord& record = fRecords[index];
    std::array<UInt8, kMostDioBytes> bytes{};
    const int moved =
        fBus.ControlRequest(record.address, kReadRequestType, kReadAllRequest, 0, 0, bytes.data(), record.dioBytes);
    // A short answer would leave ports unread: it counts as a failure, and nothing is handed on.
    if (moved != record.dioBytes)
        return kAccessIOTransferFailed;
    std::copy_n(bytes.begin(), record.dioBytes, data);
    return kAccessIOSuccess;
}

// Port bytes count from 0: a board with 4 accepts 0 to 3 and answers kAccessIOInvalidByte for 4.
SInt8 CAccessIOBoards::CheckByte(int index, UInt8 byteIndex) {
    if (const SInt8 usable = Usable(index); usable != kAccessIOSuccess)
        return usable;
    return byteIndex < fRecords[index].dioBytes ? kAccessIOSuccess : kAccessIOInvalidByte;
}

// Replaces one byte among those just read and writes them all back. Ports FF FF 12 34 with byte 0
// set to FE go out as FE FF 12 34.
SInt8 CAccessIOBoards::Write8(int index, UInt8 byteIndex, UInt8 value) {
    if (const SInt8 checked = CheckByte(index, byteIndex); checked != kAccessIOSuccess)
        return checked;
    std::array<UInt8, kMostDioBytes> ports{};
    if (const SInt8 read = ReadAll(index, ports.data()); read != kAccessIOSuccess)
        return read;
    ports[byteIndex] = value;
    return WriteAll(index, ports.data());
}

// Reads every port and picks one; `value` changes only on success.
SInt8 CAccessIOBoards::Read8(int index, UInt8 byteIndex, UInt8& value) {
    if (const SInt8 checked = CheckByte(index, byteIndex); checked != kAccessIOSuccess)
        return checked;
    std::array<UInt8, kMostDioBytes> ports{};
    if (const SInt8 read = ReadAll(index, ports.data()); read != kAccessIOSuccess)
        return read;
    value = ports[byteIndex];
    return kAccessIOSuccess;
}

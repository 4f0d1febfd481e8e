/*
 * Keeps a list of boards, each a row of port bytes, and answers control requests by copying bytes
 * out of that row or into it. A request first passes the address, attachment and length checks,
 * then the counters for forced failures, and only then touches the ports. The failure counters and
 * the write count are shared by all boards, while the input byte, the input file and the log of
 * written outputs concern the first board alone.
 */
#include "platform/devices/SimulatedIOBoard.h"

#include "platform/devices/AccessIO.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {
constexpr int kFailedTransfer = -1;
}

CSimulatedIOBoards::CSimulatedIOBoards(bool withBoard) {
    if (withBoard)
        AddBoard(0x8001);
}

UInt16 CSimulatedIOBoards::AddBoard(UInt16 productId) {
    const tAccessIOModel* model = accessIOModelOf(productId);
    tBoard board;
    board.product = productId;
    // The list only grows, so its size gives unique addresses: 0x0101 for the first board, 0x0102
    // for the second.
    board.address = UInt16(0x0100 + fBoards.size() + 1);
    // A product without a model gets no port bytes; a request of non-zero length to it then fails
    // the length check.
    board.dioBytes = model ? model->dioBytes : 0;
    // Outputs are active low: all set is all off.
    board.ports.assign(board.dioBytes, 0xFF);
    if (board.dioBytes > kInputPort)
        board.ports[kInputPort] = 0;
    fBoards.push_back(board);
    return board.address;
}

// The pointer leads into the vector, so it must not be kept across `AddBoard`, whose push may move
// the boards.
CSimulatedIOBoards::tBoard* CSimulatedIOBoards::Find(UInt16 address) {
    for (tBoard& board : fBoards)
        if (board.address == address)
            return &board;
    return nullptr;
}

void CSimulatedIOBoards::SetAttached(UInt16 address, bool attached) {
    if (tBoard* board = Find(address))
        board->attached = attached;
}

void CSimulatedIOBoards::SetInput(UInt8 byte) {
    if (!fBoards.empty() && fBoards.front().dioBytes > kInputPort)
        fBoards.front().ports[kInputPort] = byte;
}

UInt8 CSimulatedIOBoards::Outputs() const {
    return fBoards.empty() || fBoards.front().ports.empty() ? 0 : fBoards.front().ports[0];
}

void CSimulatedIOBoards::ReadInputFile() {
    if (fInputFile.empty())
        return;
    std::ifstream in(fInputFile);
    std::string word;
    // Base 0 accepts decimal, 0x and leading-zero octal, so "010" sets 8; the cast keeps the low
    // eight bits. A missing or empty file leaves the inputs as they were.
    if (in >> word)
        SetInput(UInt8(std::strtoul(word.c_str(), nullptr, 0)));
}

std::vector<tUsbDevice> CSimulatedIOBoards::Devices(UInt16 vendor) {
    std::vector<tUsbDevice> found;
    if (vendor == kAccessIOVendor)
        for (const tBoard& board : fBoards)
            if (board.attached)
                found.push_back({kAccessIOVendor, board.product, board.address});
    return found;
}

bool CSimulatedIOBoards::IsAttached(UInt16 address) {
    const tBoard* board = Find(address);
    return board && board->attached;
}

int CSimulatedIOBoards::ControlRequest(UInt16 address, UInt8 requestType, UInt8 request, UInt16, UInt16, UInt8* data,
                                       UInt16 length) {
    tBoard* board = Find(address);
    // Refusing a length beyond the port bytes here keeps both copies below inside the vector.
    if (!board || !board->attached || length > board->ports.size())
        return kFailedTransfer;
    const bool first = board == &fBoards.front();
    if (requestType == CAccessIOBoards::kReadRequestType && request == CAccessIOBoards::kReadAllRequest) {
        // Each forced failure uses up one count, whichever board is asked, and leaves the ports
        // and the input file untouched.
        if (fFailReads > 0) {
            --fFailReads;
            return kFailedTransfer;
        }
        if (first)
            ReadInputFile();
        std::copy_n(board->ports.begin(), length, data);
        return length;
    }
    if (requestType == CAccessIOBoards::kWriteRequestType && request == CAccessIOBoards::kWriteAllRequest) {
        if (fFailWrites > 0) {
            --fFailWrites;
            return kFailedTransfer;
        }
        ++fWrites;
        // The inputs follow the outside world, not what is written to them.
        for (UInt16 i = 0; i < length; ++i)
            if (i != kInputPort)
                board->ports[i] = data[i];
        // Port byte 0 is logged at every successful write, even when its value did not change.
        if (first && length > 0)
            fOutputsWritten.push_back(data[0]);
        return length;
    }
    return kFailedTransfer;
}

/*
 * Runs the I/O board code against simulated boards on a simulated bus, on two levels: the calls
 * that address a board by number, and the handler above them, which finds a board and works its
 * input and output ports. A search must come first, since it decides which boards the numbers
 * stand for, and a board that was pulled needs a new search. The tests take boards away, make
 * reads fail and count writes, to show that a failure changes no output. The last test uses the
 * machine's own USB bus where there is one.
 */
#include "platform/devices/AccessIO.h"
#include "platform/devices/AccessIOHandler.h"
#include "platform/devices/SimulatedIOBoard.h"

#include "support/CapturedDiagnostics.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

constexpr UInt16 kDio32 = 0x8001, kCounterBoard = 0x8020, kAnalogBoard = 0xC001, kTwoPortBoard = 0x8030,
                 kRelayBoard = 0x8010;

// A counter board alone gives no connection although its counters are still reported, so the two
// are listed apart.
struct tBoardCase {
    const char* name;
    std::vector<UInt16> boards; // attached, in this order
    bool connected;
    UInt8 ports;
    UInt8 counters;
};

class FoundBoards : public testing::TestWithParam<tBoardCase> {};

TEST_P(FoundBoards, BoardZeroDecidesTheConnection) {
    // With false the bus starts empty; made without an argument, as in later tests, it already has
    // a board.
    auto bus = std::make_unique<CSimulatedIOBoards>(false);
    for (UInt16 product : GetParam().boards)
        bus->AddBoard(product);
    // The handler takes over the bus, so no separate clean-up is needed.
    AccessIOHandler handler(std::move(bus));
    EXPECT_EQ(handler.FindDevice(), GetParam().connected);
    EXPECT_EQ(handler.IsConnected(), GetParam().connected);
    EXPECT_EQ(handler.NumberOfPorts(), GetParam().ports);
    EXPECT_EQ(handler.NumberOfCounters(), GetParam().counters);
}

INSTANTIATE_TEST_SUITE_P(
    AccessIO, FoundBoards,
    testing::Values(tBoardCase{"NoBoard", {}, false, 0, 0}, tBoardCase{"Dio32", {kDio32}, true, 4, 3},
                    tBoardCase{"CounterBoardHasNoDigitalPorts", {kCounterBoard}, false, 0, 5},
                    tBoardCase{"AnalogBoardHasNoDigitalPorts", {kAnalogBoard}, false, 0, 0},
                    // Boards are looked for by model, the DIO-32 first, whatever the bus lists first.
                    tBoardCase{"ModelOrderNotBusOrder", {kRelayBoard, kDio32}, true, 4, 3},
                    tBoardCase{"UnknownProductIgnored", {0x1234}, false, 0, 0}),
    [](const testing::TestParamInfo<tBoardCase>& info) { return std::string(info.param.name); });

TEST(AccessIOBoards, DigitalCallsRefuseWhatTheBoardCannotDo) {
    CSimulatedIOBoards bus(false);
    bus.AddBoard(kCounterBoard);
    bus.AddBoard(kTwoPortBoard);
    CAccessIOBoards boards(bus);
    ASSERT_EQ(boards.QueryDevices(), 2);
    UInt8 value = 0;
    // The counter board comes after the two-port board in the order of models.
    tAccessIOInfo info;
    ASSERT_EQ(boards.QueryDeviceInfo(0, info), kAccessIOSuccess);
    EXPECT_EQ(info.name, "USB-CTR-15");
    // A board without digital ports answers that the call is not supported, not that the byte is
    // wrong.
    EXPECT_EQ(boards.Read8(0, 0, value), kAccessIONotSupported);
    EXPECT_EQ(boards.Write8(0, 0, 0xFF), kAccessIONotSupported);
    // The second board has two ports, so byte 2 is the first one past the end and byte 1 the last
    // that works.
    EXPECT_EQ(boards.Read8(1, 2, value), kAccessIOInvalidByte);
    EXPECT_EQ(boards.Read8(1, 1, value), kAccessIOSuccess);
    // Two boards were found, so the numbers 0 and 1 are valid; 2 and -1 lie just outside.
    EXPECT_EQ(boards.Read8(2, 0, value), kAccessIOInvalidDevice);
    EXPECT_EQ(boards.Read8(-1, 0, value), kAccessIOInvalidDevice);
    EXPECT_EQ(boards.QueryDeviceInfo(2, info), kAccessIOInvalidDevice);
}

TEST(AccessIOBoards, APulledBoardAnswersNotConnectedUntilFoundAgain) {
    CSimulatedIOBoards bus;
    CAccessIOBoards boards(bus);
    ASSERT_EQ(boards.QueryDevices(), 1);
    // Asked for while the board is attached, since the address is needed to pull it and to put it
    // back.
    const UInt16 address = bus.Devices(kAccessIOVendor).front().address;
    bus.SetAttached(address, false);
    UInt8 value = 0;
    EXPECT_EQ(boards.Read8(0, 2, value), kAccessIONotConnected);
    // Plugging the board in again is not enough: the calls go on refusing until the next search.
    bus.SetAttached(address, true);
    EXPECT_EQ(boards.Write8(0, 0, 0x00), kAccessIONotConnected);
    // The refused write must not have reached the board.
    EXPECT_EQ(bus.Writes(), 0);
    tAccessIOInfo info;
    EXPECT_EQ(boards.QueryDeviceInfo(0, info), kAccessIONotConnected);
    ASSERT_EQ(boards.QueryDevices(), 1);
    EXPECT_EQ(boards.Read8(0, 2, value), kAccessIOSuccess);
}

TEST(AccessIOBoards, AWriteOfOneByteKeepsTheOtherPorts) {
    CSimulatedIOBoards bus;
    CAccessIOBoards boards(bus);
    ASSERT_EQ(boards.QueryDevices(), 1);
    // Gives a port next to the first a value of its own, which the write to port 0 has to carry
    // along unchanged.
    ASSERT_EQ(boards.Write8(0, 1, 0x5A), kAccessIOSuccess);
    ASSERT_EQ(boards.Write8(0, 0, 0xFE), kAccessIOSuccess);
    UInt8 ports[4] = {};
    ASSERT_EQ(boards.ReadAll(0, ports), kAccessIOSuccess);
    EXPECT_EQ(ports[0], 0xFE);
    EXPECT_EQ(ports[1], 0x5A);
    // Nothing was written to this port, so it must still read as all ones.
    EXPECT_EQ(ports[3], 0xFF);
    // A failed read of the ports writes nothing at all.
    bus.FailReads(1);
    EXPECT_EQ(boards.Write8(0, 0, 0x00), kAccessIOTransferFailed);
    // Still the value from before: without knowing the other ports, the write is given up.
    EXPECT_EQ(bus.Outputs(), 0xFE);
}

// Outputs are active low, so switching on clears a bit and switching off sets it. The count of
// writes tells a skipped write from one that wrote the same value.
struct tSwitchCase {
    const char* name;
    UInt8 outputsBefore;
    UInt8 bit;
    bool on;
    int failReads;
    SInt8 result;
    UInt8 outputsAfter;
    int writes;
};

class SwitchedOutputs : public testing::TestWithParam<tSwitchCase> {};

TEST_P(SwitchedOutputs, OnlyTheBitAskedForChanges) {
    const tSwitchCase& c = GetParam();
    auto owned = std::make_unique<CSimulatedIOBoards>();
    // The reference is taken before the handler takes over the bus, and it holds as long as the
    // handler lives.
    CSimulatedIOBoards& bus = *owned;
    AccessIOHandler handler(std::move(owned));
    ASSERT_TRUE(handler.FindDevice());
    ASSERT_EQ(handler.WriteOutputPort(c.outputsBefore), kAccessIOSuccess);
    // Setting the starting value may itself have written to the board, so the later count is taken
    // from here.
    const int writesBefore = bus.Writes();
    CCapturedDiagnostics diagnostics;
    // Set after the search and the first write, so that the failure hits the switching itself.
    bus.FailReads(c.failReads);
    EXPECT_EQ(handler.WriteOutputPort(c.bit, c.on), c.result);
    EXPECT_EQ(bus.Outputs(), c.outputsAfter);
    EXPECT_EQ(bus.Writes() - writesBefore, c.writes);
    // Something is reported exactly when the result is not a success, refused bits included.
    EXPECT_EQ(diagnostics.of(eDiagnosticCategory::devices).empty(), c.result == kAccessIOSuccess);
}

// Switching bit 1 on clears 0x02 in 0xFF and gives 0xFD; switching bit 0 off sets 0x01 in 0xFC and
// also gives 0xFD. A byte has bits 0 to 7, so bit 8 is refused.
INSTANTIATE_TEST_SUITE_P(
    AccessIO, SwitchedOutputs,
    testing::Values(tSwitchCase{"OnClearsItsBit", 0xFF, 1, true, 0, kAccessIOSuccess, 0xFD, 1},
                    tSwitchCase{"OffSetsItsBit", 0xFC, 0, false, 0, kAccessIOSuccess, 0xFD, 1},
                    tSwitchCase{"AlreadyOnWritesNothing", 0xFE, 0, true, 0, kAccessIOSuccess, 0xFE, 0},
                    tSwitchCase{"AlreadyOffWritesNothing", 0xFF, 0, false, 0, kAccessIOSuccess, 0xFF, 0},
                    // Outputs are active low: writing after a failed read would switch the others on.
                    tSwitchCase{"FailedReadWritesNothing", 0xFF, 1, true, 1, kAccessIOTransferFailed, 0xFF, 0},
                    tSwitchCase{"BitPastTheByteRefused", 0xFF, 8, true, 0, kAccessIOInvalidBit, 0xFF, 0}),
    [](const testing::TestParamInfo<tSwitchCase>& info) { return std::string(info.param.name); });

TEST(AccessIOHandler, AFailedReadAnswersZeroAndIsReportedInWords) {
    auto owned = std::make_unique<CSimulatedIOBoards>();
    CSimulatedIOBoards& bus = *owned;
    AccessIOHandler handler(std::move(owned));
    ASSERT_TRUE(handler.FindDevice());
    bus.SetInput(0x03);
    // A value the test does not expect later, so that the check shows the call really filled it
    // in.
    UInt8 input = 0xAA;
    ASSERT_EQ(handler.ReadInputPort(input), kAccessIOSuccess);
    EXPECT_EQ(input, 0x03);

    CCapturedDiagnostics diagnostics;
    bus.FailReads(1);
    EXPECT_EQ(handler.ReadInputPort(input), kAccessIOTransferFailed);
    // The 0x03 of the read before must not be left standing, or it would pass for a fresh reading.
    EXPECT_EQ(input, 0);
    // The board is now gone and not just silent, which has its own code and its own words in the
    // second line.
    bus.SetAttached(bus.Devices(kAccessIOVendor).front().address, false);
    EXPECT_EQ(handler.ReadInputPort(input), kAccessIONotConnected);
    EXPECT_EQ(diagnostics.lines(), "I/O board: the inputs could not be read: the board did not answer over USB (-128)\n"
                                   "I/O board: the inputs could not be read: the board is not connected (-4)\n");
}

TEST(SimulatedIOBoard, TakesItsInputsFromTheFileAtEachRead) {
    TempDir folder;
    const std::filesystem::path file = folder / "inputs";
    auto owned = std::make_unique<CSimulatedIOBoards>();
    // Has to come before the handler takes over the pointer, which is empty after that.
    owned->SetInputFile(file);
    AccessIOHandler handler(std::move(owned));
    ASSERT_TRUE(handler.FindDevice());
    UInt8 input = 0xAA;
    EXPECT_EQ(handler.ReadInputPort(input), kAccessIOSuccess);
    EXPECT_EQ(input, 0); // no file yet
    // The stream closes at the end of the line, so the next read finds the whole text. This one is
    // hexadecimal with a line break, the later one plain decimal without, and both are understood.
    std::ofstream(file) << "0x03\n";
    EXPECT_EQ(handler.ReadInputPort(input), kAccessIOSuccess);
    EXPECT_EQ(input, 0x03);
    std::ofstream(file) << "1";
    EXPECT_EQ(handler.ReadInputPort(input), kAccessIOSuccess);
    EXPECT_EQ(input, 0x01);
}

// The machine's bus: finding the board again and again holds one hot-plug registration at most
// (one was once made per search and never released).
TEST(LibUsbBus, FindingAgainKeepsOneHotplugRegistration) {
    auto owned = std::make_unique<CLibUsbBus>(kAccessIOVendor);
    CLibUsbBus& bus = *owned;
    if (!bus.Available())
        GTEST_SKIP() << "this system has no USB support libusb can open";
    AccessIOHandler handler(std::move(owned));
    for (int i = 0; i < 5; ++i)
        handler.FindDevice();
    // None at all is also right, since libusb does not offer hot-plug notice on every system.
    EXPECT_LE(bus.HotplugRegistrations(), 1);
    // A real board may be plugged into the machine, so the answers for a missing one are checked
    // only when none was found.
    if (!handler.IsConnected()) {
        UInt8 input = 0xAA;
        CCapturedDiagnostics diagnostics;
        EXPECT_EQ(handler.ReadInputPort(input), kAccessIOInvalidDevice);
        EXPECT_EQ(input, 0);
    }
}

} // namespace

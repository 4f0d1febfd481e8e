/*
 * Checks relocatable blocks reached through a handle, a pointer to the block's own pointer,
 * together with plain pointer blocks. Most tests make a block, change its size or state flags and
 * then read the outcome from MemError, which holds the result of the latest call on the same
 * thread. Since a later call overwrites that result, it has to be read directly after the call it
 * is meant for. Blocks are filled with a known pattern first, so that a resize which loses bytes
 * is noticed.
 */
#include "platform/toolbox/Memory.h"

#include "platform/toolbox/ResultCodes.h"

#include "platform/toolbox/TableRows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

namespace {

using table_rows::PrintTo;

// Disposes the handle when the test ends, whatever it asserted.
class OwnedHandle {
public:
    // Takes over the handle. A null one is accepted, so a failed allocation can be wrapped first
    // and tested afterwards.
    explicit OwnedHandle(Handle h) : fHandle(h) {}
    ~OwnedHandle() {
        // Disposing a null handle would set nilHandleErr, so an empty owner makes no call.
        if (fHandle)
            DisposeHandle(fHandle);
    }
    // A copy would dispose the same handle a second time.
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;

    Handle get() const { return fHandle; }
    operator Handle() const { return fHandle; }

private:
    Handle fHandle;
};

// Byte i holds i * 7 + 1, cut to a char: 1, 8, 15 and so on. Neighbours differ and the first byte
// is not zero, so shifted or cleared memory does not pass for the pattern. The handle is
// dereferenced anew for each byte, as the block's address may change when it is resized.
void fill(Handle h, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        (*h)[i] = char(i * 7 + 1);
}

void expectFilled(Handle h, std::size_t count) {
    // ASSERT_EQ leaves only this helper at the first wrong byte; the calling test goes on.
    for (std::size_t i = 0; i < count; ++i)
        ASSERT_EQ((*h)[i], char(i * 7 + 1)) << "byte " << i;
}

TEST(Memory, NewHandleHasTheAskedSize) {
    OwnedHandle h(NewHandle(100));
    ASSERT_NE(h.get(), nullptr);
    EXPECT_EQ(MemError(), noErr);
    EXPECT_NE(*h.get(), nullptr);
    EXPECT_EQ(GetHandleSize(h), 100u);
    EXPECT_EQ(MemError(), noErr);
}

TEST(Memory, EmptyHandleIsStillAHandle) {
    OwnedHandle h(NewHandle(0));
    ASSERT_NE(h.get(), nullptr);
    // An empty block still has an address, so a null master pointer is not the sign of size zero.
    EXPECT_NE(*h.get(), nullptr);
    EXPECT_EQ(GetHandleSize(h), 0u);
}

TEST(Memory, NewHandleClearIsZeroed) {
    OwnedHandle h(NewHandleClear(64));
    ASSERT_NE(h.get(), nullptr);
    EXPECT_EQ(GetHandleSize(h), 64u);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ((*h.get())[i], 0) << "byte " << i;
}

TEST(Memory, NewHandleStartsUnlockedAndNotPurgeable) {
    OwnedHandle h(NewHandle(8));
    EXPECT_EQ(HGetState(h), 0);
}

TEST(Memory, GrowingKeepsTheBytes) {
    OwnedHandle h(NewHandle(16));
    fill(h, 16);
    SetHandleSize(h, 100000);
    EXPECT_EQ(MemError(), noErr);
    EXPECT_EQ(GetHandleSize(h), 100000u);
    expectFilled(h, 16);
}

TEST(Memory, ShrinkingKeepsTheLeadingBytes) {
    OwnedHandle h(NewHandle(64));
    fill(h, 64);
    SetHandleSize(h, 10);
    EXPECT_EQ(MemError(), noErr);
    EXPECT_EQ(GetHandleSize(h), 10u);
    expectFilled(h, 10);
    SetHandleSize(h, 0);
    EXPECT_EQ(MemError(), noErr);
    EXPECT_EQ(GetHandleSize(h), 0u);
}

TEST(Memory, LockedBlockRefusesToMove) {
    OwnedHandle h(NewHandle(16));
    fill(h, 16);
    HLock(h);
    // The address is taken after locking and compared after the refused growth. Together with the
    // size and the pattern it shows that a failed call changes nothing about the block.
    const void* before = *h.get();
    SetHandleSize(h, 1 << 20);
    EXPECT_EQ(MemError(), memLockedErr);
    EXPECT_EQ(GetHandleSize(h), 16u);
    EXPECT_EQ(static_cast<const void*>(*h.get()), before);
    expectFilled(h, 16);
}

// Shrinking never needs to move the block, so a locked one shrinks in place.
TEST(Memory, LockedBlockShrinksInPlace) {
    OwnedHandle h(NewHandle(64));
    fill(h, 64);
    HLock(h);
    const void* before = *h.get();
    SetHandleSize(h, 8);
    EXPECT_EQ(MemError(), noErr);
    EXPECT_EQ(GetHandleSize(h), 8u);
    EXPECT_EQ(static_cast<const void*>(*h.get()), before);
    expectFilled(h, 8);
}

TEST(Memory, UnlockedBlockGrowsAgain) {
    OwnedHandle h(NewHandle(16));
    fill(h, 16);
    HLock(h);
    SetHandleSize(h, 4096);
    ASSERT_EQ(MemError(), memLockedErr);
    HUnlock(h);
    // The same request that was refused two steps earlier now succeeds, so the lock was the only
    // reason for the refusal.
    SetHandleSize(h, 4096);
    EXPECT_EQ(MemError(), noErr);
    EXPECT_EQ(GetHandleSize(h), 4096u);
    expectFilled(h, 16);
}

TEST(Memory, StateFlagsAreSetAndClearedOneByOne) {
    OwnedHandle h(NewHandle(8));
    HLock(h);
    EXPECT_EQ(HGetState(h), kHandleLockedMask);
    HPurge(h);
    // Combining the masks with | gives an int, so the result is cast back to the signed byte type
    // of the state. If the top bit is set, the uncast value would be positive where the state is
    // negative, and the two would not match.
    EXPECT_EQ(HGetState(h), SInt8(kHandleLockedMask | kHandlePurgeableMask));
    HSetResourceFlag(h, true);
    EXPECT_EQ(HGetState(h), SInt8(kHandleLockedMask | kHandlePurgeableMask | kHandleIsResourceMask));
    HUnlock(h);
    EXPECT_EQ(HGetState(h), SInt8(kHandlePurgeableMask | kHandleIsResourceMask));
    HNoPurge(h);
    EXPECT_EQ(HGetState(h), kHandleIsResourceMask);
    HSetResourceFlag(h, false);
    EXPECT_EQ(HGetState(h), 0);
    EXPECT_EQ(MemError(), noErr);
}

TEST(Memory, SavedStateComesBack) {
    OwnedHandle h(NewHandle(8));
    HLock(h);
    HSetResourceFlag(h, true);
    const SInt8 saved = HGetState(h);
    HUnlock(h);
    HPurge(h);
    // HSetState replaces the state as a whole: the lock comes back, and the purgeable flag set
    // after saving disappears.
    HSetState(h, saved);
    EXPECT_EQ(HGetState(h), saved);
    SetHandleSize(h, 1 << 20);
    EXPECT_EQ(MemError(), memLockedErr) << "the restored state locks the block again";
}

struct NilCall {
    const char* name;
    std::function<void()> call;
};

class MemoryNilHandle : public testing::TestWithParam<NilCall> {};

TEST_P(MemoryNilHandle, SetsNilHandleErr) {
    // Making a valid handle first brings MemError to noErr, so the nilHandleErr below can only
    // come from the call under test and not from an earlier one.
    OwnedHandle good(NewHandle(1));
    ASSERT_EQ(MemError(), noErr);
    GetParam().call();
    EXPECT_EQ(MemError(), nilHandleErr);
}

INSTANTIATE_TEST_SUITE_P(Calls, MemoryNilHandle,
                         testing::Values(NilCall{"DisposeHandle", [] { DisposeHandle(nullptr); }},
                                         NilCall{"GetHandleSize", [] { EXPECT_EQ(GetHandleSize(nullptr), 0u); }},
                                         NilCall{"SetHandleSize", [] { SetHandleSize(nullptr, 10); }},
                                         NilCall{"HLock", [] { HLock(nullptr); }},
                                         NilCall{"HUnlock", [] { HUnlock(nullptr); }},
                                         NilCall{"HPurge", [] { HPurge(nullptr); }},
                                         NilCall{"HNoPurge", [] { HNoPurge(nullptr); }},
                                         NilCall{"HGetState", [] { EXPECT_EQ(HGetState(nullptr), 0); }},
                                         NilCall{"HSetState", [] { HSetState(nullptr, kHandleLockedMask); }},
                                         NilCall{"HSetResourceFlag", [] { HSetResourceFlag(nullptr, true); }}),
                         table_rows::rowName);

TEST(Memory, AGoodCallClearsTheLastError) {
    GetHandleSize(nullptr);
    ASSERT_EQ(MemError(), nilHandleErr);
    OwnedHandle h(NewHandle(4));
    EXPECT_EQ(MemError(), noErr);
}

TEST(Memory, ErrorsBelongToTheirThread) {
    GetHandleSize(nullptr);
    // Starts at a value other than noErr, so the check fails if the thread never stores its
    // answer. The join also has to come before the read, as it makes the write visible here.
    OSErr seenByOtherThread = 1;
    std::thread([&] { seenByOtherThread = MemError(); }).join();
    EXPECT_EQ(seenByOtherThread, noErr);
    EXPECT_EQ(MemError(), nilHandleErr);
}

// The address sanitizer stops the program on an impossible allocation instead of failing it.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAllocationFailureIsFatal = true;
#else
constexpr bool kAllocationFailureIsFatal = false;
#endif

TEST(Memory, ImpossibleSizesSetMemFullErr) {
    if (kAllocationFailureIsFatal)
        GTEST_SKIP() << "allocation failure aborts under the address sanitizer";
    // Half of the address range is beyond what can be allocated, yet leaves room for a few added
    // bytes of bookkeeping without wrapping round to a small size.
    const std::size_t impossible = SIZE_MAX / 2;
    EXPECT_EQ(NewHandle(impossible), nullptr);
    EXPECT_EQ(MemError(), memFullErr);
    EXPECT_EQ(NewHandleClear(impossible), nullptr);
    EXPECT_EQ(MemError(), memFullErr);
    EXPECT_EQ(NewPtr(impossible), nullptr);
    EXPECT_EQ(MemError(), memFullErr);

    OwnedHandle h(NewHandle(16));
    fill(h, 16);
    // A growth that fails for lack of memory must leave the old block usable at its old size, just
    // as a refused growth of a locked block does.
    SetHandleSize(h, impossible);
    EXPECT_EQ(MemError(), memFullErr);
    EXPECT_EQ(GetHandleSize(h), 16u);
    expectFilled(h, 16);
}

TEST(Memory, PointersAreAllocatedAndFreed) {
    Ptr p = NewPtr(32);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(MemError(), noErr);
    std::memset(p, 'x', 32);
    DisposePtr(p);
    EXPECT_EQ(MemError(), noErr);

    Ptr z = NewPtrClear(32);
    ASSERT_NE(z, nullptr);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(z[i], 0) << "byte " << i;
    DisposePtr(z);

    Ptr empty = NewPtr(0);
    // A block of zero bytes is not null, so callers can take null as failure whatever size they
    // asked for. It still has to be disposed.
    EXPECT_NE(empty, nullptr);
    DisposePtr(empty);
}

} // namespace

/*
 * Tests the checked wrappers round the handle, pointer and resource calls, and the messages they
 * show when a call fails. The first half looks at results and handle states: which list entry an
 * error code maps to, and what createHandle keeps, replaces or frees. The second half runs calls
 * while a ShownMessages object records the alerts, then compares the recorded texts with entries
 * looked up in the same string list.
 */
#include "utilities/operator/MemoryChecks.h"

#include "platform/resources/ResourceManager.h"
#include "platform/toolbox/Memory.h"
#include "platform/toolbox/ResultCodes.h"
#include "utilities/operator/ShownMessages.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <vector>

namespace {

// Entry 0 means that the code gives no message. The two checks agree on a code except for
// nilHandleErr (0 against 8) and for codes without an entry of their own (15 against 16).
struct EntryCase {
    const char* name;
    OSErr code;
    short memoryEntry;
    short resourceEntry;
};

void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

class MessageEntries : public testing::TestWithParam<EntryCase> {};

TEST_P(MessageEntries, OfBothChecks) {
    const EntryCase& c = GetParam();
    EXPECT_EQ(memErrorMessageEntry(c.code), c.memoryEntry);
    EXPECT_EQ(resErrorMessageEntry(c.code), c.resourceEntry);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MessageEntries,
    testing::Values(EntryCase{"noError", noErr, 0, 0}, EntryCase{"memFull", memFullErr, 7, 7},
                    EntryCase{"nilHandleOnlyForResources", nilHandleErr, 0, 8}, EntryCase{"freeBlock", memWZErr, 9, 9},
                    EntryCase{"purgeLocked", memPurErr, 10, 10}, EntryCase{"locked", memLockedErr, 11, 11},
                    EntryCase{"addResFailed", addResFailed, 12, 12}, EntryCase{"resNotFound", resNotFound, 13, 13},
                    EntryCase{"resFileNotFound", resFNotFound, 14, 14}, EntryCase{"otherCode", fnfErr, 15, 16},
                    EntryCase{"positiveCode", 1, 15, 16}),
    [](const auto& info) { return info.param.name; });

bool isLockedAndNonPurgeable(Handle h) {
    const SInt8 state = HGetState(h);
    return (state & kHandleLockedMask) && !(state & kHandlePurgeableMask);
}

TEST(CreateHandle, NewBlockIsLockedNonPurgeableOfTheSize) {
    Handle h = createHandle(nullptr, 24);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GetHandleSize(h), 24u);
    EXPECT_TRUE(isLockedAndNonPurgeable(h));
    myDisposeHandle(h);
}

// Getting the same handle back with its first byte intact shows that nothing was allocated or
// cleared.
TEST(CreateHandle, BlockOfTheSameSizeIsKept) {
    Handle h = createHandle(nullptr, 16);
    (*h)[0] = 'k';
    EXPECT_EQ(createHandle(h, 16), h);
    EXPECT_EQ((*h)[0], 'k');
    myDisposeHandle(h);
}

TEST(CreateHandle, BlockOfAnotherSizeIsReplaced) {
    Handle h = createHandle(nullptr, 16);
    // From here h belongs to createHandle, which gives another block in its place, so the test
    // disposes of the new one alone.
    Handle other = createHandle(h, 32);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(GetHandleSize(other), 32u);
    EXPECT_TRUE(isLockedAndNonPurgeable(other));
    myDisposeHandle(other);
}

TEST(CreateHandle, SizeBelowOneFreesAndGivesNull) {
    Handle h = createHandle(nullptr, 8);
    // A size of 0 uses up the handle passed in, so no disposal follows.
    EXPECT_EQ(createHandle(h, 0), nullptr);
    EXPECT_EQ(createHandle(nullptr, -5), nullptr);
}

TEST(MemoryWrappers, NullArgumentsAreQuiet) {
    EXPECT_EQ(myDisposeHandle(nullptr), nullptr);
    EXPECT_EQ(myDisposePtr(nullptr), nullptr);
    EXPECT_EQ(myHLock(nullptr), noErr);
    EXPECT_EQ(myHUnlock(nullptr), noErr);
    EXPECT_EQ(myHNoPurge(nullptr), noErr);
    // Starts at 77 so that the 0 below proves the failing call still writes its output.
    SInt8 state = 77;
    EXPECT_FALSE(myGetHandleState(nullptr, state));
    EXPECT_EQ(state, 0);
    EXPECT_FALSE(myRestoreHandleState(nullptr, 0));
    EXPECT_EQ(myReleaseResource(nullptr), nullptr);
}

TEST(MemoryWrappers, LockUnlockAndStateRoundTrip) {
    Handle h = NewHandle(4);
    // Made purgeable first, so that myHNoPurge has a bit to clear.
    HPurge(h);
    EXPECT_EQ(myHLock(h), noErr);
    EXPECT_EQ(myHNoPurge(h), noErr);
    SInt8 saved = 0;
    ASSERT_TRUE(myGetHandleState(h, saved));
    EXPECT_TRUE(saved & kHandleLockedMask);
    EXPECT_FALSE(saved & kHandlePurgeableMask);
    EXPECT_EQ(myHUnlock(h), noErr);
    EXPECT_FALSE(HGetState(h) & kHandleLockedMask);
    // The saved state was taken while the block was locked, so restoring it after the unlock must
    // bring the lock back.
    EXPECT_TRUE(myRestoreHandleState(h, saved));
    EXPECT_EQ(HGetState(h), saved);
    EXPECT_EQ(myDisposeHandle(h), nullptr);
}

TEST(MemoryWrappers, PointerIsFreed) {
    Ptr p = NewPtr(10);
    EXPECT_EQ(myDisposePtr(p), nullptr);
    EXPECT_EQ(MemError(), noErr);
}

TEST(ReleaseResource, FreesOnlyResourceHandles) {
    Handle resource = NewHandle(8);
    // The flag marks an ordinary block as a resource, which lets the release succeed without a
    // resource file.
    HSetResourceFlag(resource, true);
    EXPECT_EQ(myReleaseResource(resource), nullptr);
    EXPECT_EQ(ResError(), noErr);

    Handle plain = NewHandle(8);
    // Calls the plain ReleaseResource and not the wrapper, so the error code is read directly. The
    // refused block stays valid, hence the size check and the disposal after it.
    ReleaseResource(plain);
    EXPECT_EQ(ResError(), resNotFound) << "a plain block is not the resource layer's to free";
    EXPECT_EQ(GetHandleSize(plain), 8u);
    DisposeHandle(plain);
}

} // namespace

namespace {

struct ReportCase {
    const char* name;
    // A plain function pointer is enough, because the lambdas in the table capture nothing.
    void (*action)();
    std::vector<short> entries;
};

void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

class MemoryReports : public testing::TestWithParam<ReportCase> {
protected:
    // Built with the fixture and so before the action runs. Its constructor installs the alert
    // record and turns messages on; without it there would be nothing to compare.
    ShownMessages fMessages;
};

TEST_P(MemoryReports, ShowTheirListEntries) {
    GetParam().action();
    EXPECT_EQ(fMessages.texts(), ShownMessages::entries(kMemoryMessagesList, GetParam().entries));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MemoryReports,
    testing::Values(ReportCase{"memFull", [] { checkMyMemError(memFullErr); }, {7}},
                    ReportCase{"noError", [] { checkMyMemError(noErr); }, {}},
                    ReportCase{"nilHandleQuietInMemoryCheck", [] { checkMyMemError(nilHandleErr); }, {}},
                    ReportCase{"nilHandleInResourceCheck", [] { myCheckResError(nilHandleErr); }, {8}},
                    ReportCase{"otherResourceCode", [] { myCheckResError(ioErr); }, {16}},
                    ReportCase{"otherMemoryCode", [] { checkMyMemError(ioErr); }, {15}},
                    ReportCase{"releasingAPlainBlock",
                               [] {
                                   Handle plain = NewHandle(4);
                                   // The block has no resource flag, so the release fails with
                                   // resNotFound, whose entry is 13. The handle is left alone and
                                   // must be disposed of here.
                                   myReleaseResource(plain);
                                   DisposeHandle(plain);
                               },
                               {13}},
                    ReportCase{"successfulCallsAreQuiet",
                               [] {
                                   Handle h = createHandle(nullptr, 8);
                                   myHUnlock(h);
                                   myHLock(h);
                                   myDisposeHandle(h);
                               },
                               {}}),
    [](const auto& info) { return info.param.name; });

TEST(MemoryReportsOfCreateHandle, FailedAllocationShowsTheCodeThenEntry5) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer stops an impossible allocation instead of failing it";
#else
    ShownMessages messages;
    // No heap can supply the largest long, so the allocation fails: first the code's own message
    // (memFullErr, entry 7), then entry 5 from createHandle.
    EXPECT_EQ(createHandle(nullptr, std::numeric_limits<long>::max()), nullptr);
    EXPECT_EQ(messages.texts(), ShownMessages::entries(kMemoryMessagesList, {7, 5}));
#endif
}

} // namespace

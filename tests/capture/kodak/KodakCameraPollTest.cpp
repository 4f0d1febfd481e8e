// The Kodak input polled with no camera attached, as a station with Kodak chosen and nothing
// plugged in does for as long as it runs: each poll finds no camera and leaves nothing behind.

#include "KodakLibraryFixture.h"

#include "support/LiveAllocations.h"

namespace {

class KodakCameraPoll : public KodakLibraryFixture {
protected:
    void SetUp() override {
        KodakLibraryFixture::SetUp();
        ASSERT_EQ(KPDCLoader_Load(kKodakPro4SLRLibrary, &fProcs), kKPDCNoErr);
        ASSERT_EQ(fProcs.KPDCInitialize(1, &fLibrary), kKPDCNoErr);
    }
    void TearDown() override {
        EXPECT_EQ(fProcs.KPDCTerminate(fLibrary), kKPDCNoErr);
        EXPECT_EQ(KPDCLoader_Unload(&fProcs), kKPDCNoErr);
        KodakLibraryFixture::TearDown();
    }

    // One look for cameras, as the handler's poll makes it; true when one was found.
    bool poll() {
        KPDCRef iterator = nullptr, camera = nullptr;
        EXPECT_EQ(fProcs.KPDCAllocCameraIterator(fLibrary, &iterator), kKPDCNoErr);
        const bool found = fProcs.KPDCIteratorNext(iterator, &camera) == kKPDCNoErr;
        if (found)
            EXPECT_EQ(fProcs.KPDCFreeRef(camera), kKPDCNoErr);
        EXPECT_EQ(fProcs.KPDCFreeRef(iterator), kKPDCNoErr);
        return found;
    }

    KPDCProcs_struct fProcs{};
    KPDCRef fLibrary = nullptr;
};

TEST_F(KodakCameraPoll, PollsWithNoCameraLeaveNothingBehind) {
    for (int n = 0; n < 5; ++n)
        if (poll())
            GTEST_SKIP() << "a camera is attached to this machine";
    const std::size_t before = LiveAllocatedBytes();
    for (int n = 0; n < 50; ++n)
        poll();
    const std::size_t after = LiveAllocatedBytes();
    EXPECT_LE(after, before + 4096) << "live bytes grew over 50 polls from " << before << " to " << after;
}

} // namespace

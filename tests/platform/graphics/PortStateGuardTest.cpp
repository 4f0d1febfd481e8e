/*
 * Tests the scope object that selects a drawing port and puts the earlier one back at the end,
 * optionally restoring or presetting the port's colours. The fixture makes a caller port and a
 * target port with different colours; each test opens a scope, changes something, and checks both
 * port and colours afterwards.
 */
#include "GraphicsTestSupport.h"

namespace {

CGrafPtr currentPort() {
    CGrafPtr port = nullptr;
    GetGWorld(&port, nullptr);
    return port;
}

// Colours can only be read from the current port, so a guard selects the wanted one for the read
// and then returns to the caller's. The plain form is used because it leaves colours alone.
RGBColor foreOf(CGrafPtr port) {
    CPortStateGuard scope(port);
    RGBColor c;
    GetForeColor(&c);
    return c;
}

RGBColor backOf(CGrafPtr port) {
    CPortStateGuard scope(port);
    RGBColor c;
    GetBackColor(&c);
    return c;
}

const RGBColor kRed{0xFFFF, 0, 0}, kBlue{0, 0, 0xFFFF};
const RGBColor kBlack{0, 0, 0}, kWhite{0xFFFF, 0xFFFF, 0xFFFF};

class PortStateGuardTest : public testing::Test {
protected:
    // Declared first, so it is destroyed last, after both worlds have been disposed.
    CPortStateGuard fOuter;
    WorldOwner fCaller = makeWorld(2, 2), fTarget = makeWorld(2, 2);

    // Ends with the caller current and the target red on blue, colours the tests can tell from the
    // black on white a scope may set.
    void SetUp() override {
        SetGWorld(fTarget.get(), nullptr);
        RGBForeColor(&kRed);
        RGBBackColor(&kBlue);
        SetGWorld(fCaller.get(), nullptr);
    }
};

TEST_F(PortStateGuardTest, PortOnlyLeavesTheColoursToTheScope) {
    {
        CPortStateGuard scope(fTarget.get());
        EXPECT_EQ(currentPort(), fTarget.get());
        RGBForeColor(&kBlack);
    }
    EXPECT_EQ(currentPort(), fCaller.get());
    EXPECT_EQ(foreOf(fTarget.get()), kBlack);
}

TEST_F(PortStateGuardTest, KeptColoursGoBackToTheirPortWhicheverPortTheScopeLeftCurrent) {
    {
        CPortStateGuard scope(fTarget.get(), CPortStateGuard::tColors::kKept);
        EXPECT_EQ(foreOf(fTarget.get()), kRed) << "kept colours are left as they were for the scope";
        RGBForeColor(&kWhite);
        RGBBackColor(&kBlack);
        // Leaves another port current, so the scope's end has to restore the colours on the target
        // and not on whichever port it finds.
        SetGWorld(fCaller.get(), nullptr);
    }
    EXPECT_EQ(currentPort(), fCaller.get());
    EXPECT_EQ(foreOf(fTarget.get()), kRed);
    EXPECT_EQ(backOf(fTarget.get()), kBlue);
    EXPECT_EQ(foreOf(fCaller.get()), kBlack) << "the caller's port keeps its own colours";
}

TEST_F(PortStateGuardTest, BlackOnWhiteForTheScopeOnly) {
    SetGWorld(fTarget.get(), nullptr);
    {
        CPortStateGuard scope(CPortStateGuard::tColors::kBlackOnWhite);
        EXPECT_EQ(currentPort(), fTarget.get());
        EXPECT_EQ(foreOf(fTarget.get()), kBlack);
        EXPECT_EQ(backOf(fTarget.get()), kWhite);
    }
    EXPECT_EQ(currentPort(), fTarget.get());
    EXPECT_EQ(foreOf(fTarget.get()), kRed);
    EXPECT_EQ(backOf(fTarget.get()), kBlue);
}

TEST_F(PortStateGuardTest, NoPortBeforeMeansNoPortAfter) {
    // Having no current port is a state to restore like any other; the colours must still go back
    // to the target.
    SetGWorld(nullptr, nullptr);
    {
        CPortStateGuard scope(fTarget.get(), CPortStateGuard::tColors::kBlackOnWhite);
        EXPECT_EQ(currentPort(), fTarget.get());
    }
    EXPECT_EQ(currentPort(), nullptr);
    EXPECT_EQ(foreOf(fTarget.get()), kRed);
}

} // namespace

/*
 * Checks that an alert is presented with no graphics world current and that the caller's world is
 * current again afterwards. The test makes an offscreen world current, raises alert 1000 through a
 * presenter that records what it sees, and compares the worlds.
 */
#include "utilities/operator/MainScreenAlert.h"

#include "platform/framework/Alerts.h"
#include "platform/graphics/QuickDraw.h"
#include "platform/toolbox/Installed.h"
#include "platform/toolbox/ResultCodes.h"

#include <gtest/gtest.h>

namespace {

// Answers item 2 and notes which world was current while the alert showed.
class CPortWitness : public MAlertPresenter {
public:
    short PresentAlert(const tAlertRequest& request) override {
        fAlertID = request.alertID;
        void* device = nullptr;
        GetGWorld(&fPortDuringAlert, &device);
        return 2;
    }
    short fAlertID = 0;
    // Starts as a non-null value, so the null the test expects can only come from PresentAlert
    // having run.
    CGrafPtr fPortDuringAlert = reinterpret_cast<CGrafPtr>(1);
};

TEST(MainScreenAlert, ShowsWithNoOffscreenCurrentAndGivesTheWorldBack) {
    CPortWitness witness;
    vorn::CInstallations installations;
    installations.Install(gAlertPresenter, static_cast<MAlertPresenter*>(&witness));
    const Rect bounds{0, 0, 8, 8};
    GWorldPtr world = nullptr;
    ASSERT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
    CGrafPtr before = nullptr;
    void* device = nullptr;
    GetGWorld(&before, &device);
    SetGWorld(world, nullptr);

    EXPECT_EQ(myMacAppAlert(1000), 2);
    EXPECT_EQ(witness.fAlertID, 1000);
    EXPECT_EQ(witness.fPortDuringAlert, nullptr);
    CGrafPtr after = nullptr;
    GetGWorld(&after, &device);
    EXPECT_EQ(after, world);

    // The earlier world goes back first, so that the world being disposed of is no longer current.
    SetGWorld(before, nullptr);
    DisposeGWorld(world);
}

} // namespace

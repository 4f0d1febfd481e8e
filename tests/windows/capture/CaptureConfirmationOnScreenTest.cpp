// A kept capture on the extra displays: the station's confirmation hands the picture to the
// displays' server with the file's name as its caption; without a server nothing is shown.

#include "windows/capture/CaptureConfirmationOnScreen.h"

#include "imaging/Offscreen.h"
#include "imaging/OwnedOffscreen.h"
#include "platform/toolbox/Installed.h"
#include "preferences/general/ExternalDisplaySettings.h"
#include "review/ExternalDisplayServer.h"
#include "support/FakeDisplays.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

// Named: the tests of this folder are compiled several files to a unit.
namespace capture_confirmation {

class CPanesScreen final : public MExternalDisplayScreen {
public:
    TExternalDisplayPane* OpenDisplayWindow(short number, const tDisplayDevice& display) override {
        auto& pane = panes[number] = std::make_unique<TExternalDisplayPane>(display.globalRect);
        return pane.get();
    }
    void CloseDisplayWindows() override { panes.clear(); }
    std::optional<short> AskForDisplay(const TExternalWindowInfo&, std::span<TExternalDisplayPane* const>) override {
        return std::nullopt;
    }
    std::map<short, std::unique_ptr<TExternalDisplayPane>> panes;
};

TEST(CaptureConfirmationOnScreen, AKeptCaptureShowsOnTheExtraDisplayUnderItsName) {
    const tExternalVideoPrefStruct saved = *getMyExternalVideoPref();
    setMyExternalVideoPrefToFactoryDefaults(getMyExternalVideoPref());
    getMyExternalVideoPref()->use = 1;
    CFakeDisplays displays({{{0, 0, 768, 1366}, "main"}, {{0, 1366, 600, 2166}, "extra"}});
    vorn::CInstallations installations;
    installations.Install(gDisplaySource, static_cast<const MDisplaySource*>(&displays));
    const Rect bounds{0, 0, 60, 80};
    const vorn::tOwnedOffscreen preview(myNewColoredGWorld(&bounds, RGBColor{0xFFFF, 0, 0}));
    TCaptureConfirmationOnScreen confirmation;

    // Without a server there is nowhere to show it, and nothing fails.
    confirmation.ShowOnExternalDisplays(Str255("IMG_0007.jpg"), preview.get());
    {
        CPanesScreen screen;
        TExternalVideoWindowServer server(screen);
        server.DoInit();
        ASSERT_EQ(server.GetNumberOfExternalDevices(), 1);
        confirmation.ShowOnExternalDisplays(Str255("IMG_0007.jpg"), preview.get());
        EXPECT_TRUE(server.Pane(1)->ShowsImage());
        EXPECT_EQ(server.Pane(1)->GetDrawInfo().Caption(kStampFileName), "IMG_0007.jpg");
    }
    *getMyExternalVideoPref() = saved;
}

} // namespace capture_confirmation

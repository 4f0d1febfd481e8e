// The extra displays on screen: a simulated second and third display, the windows the server
// opens on them, what they draw (the image fitted, the stamps) and the prompt that picks one.

#include "windows/app/ExternalDisplaysOnScreen.h"

#include "platform/framework/FloatWindows.h"
#include "windows/framework/AlignWindow.h"
#include "windows/framework/Widgets.h"
#include "preferences/general/ExternalDisplaySettings.h"
#include "support/WindowTestKit.h"
#include "utilities/geometry/Rotation.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>
#include "support/FakeDisplays.h"

namespace {

using vorn::test::CWindowKit;


// Runs the external-display windows against a simulated desktop of three displays and checks both
// their state and the pixels they draw. The fixture swaps in fake displays and its own float
// window handler, and each test adjusts the shared settings record before a screen object reads it
// through FollowSettings. Images then go to the server as window infos that borrow a picture made
// here, and the results are read from the server's panes or from a grab of the window's widget.
vorn::tOwnedOffscreen picture(int width, int height, const RGBColor& colour) {
    // Rect runs top, left, bottom, right, so the height comes before the width.
    const Rect bounds{0, 0, SInt16(height), SInt16(width)};
    return vorn::tOwnedOffscreen(myNewColoredGWorld(&bounds, colour));
}

class ExternalDisplayWindows : public testing::Test {
protected:
    void SetUp() override {
        vorn::test::ensureWidgetApplication();
        registerAlignWindowClasses();
        registerExternalDisplayViewClasses();
        // The settings record is global, so it is copied before the factory defaults overwrite it;
        // TearDown puts the copy back.
        fSavedSettings = *getMyExternalVideoPref();
        setMyExternalVideoPrefToFactoryDefaults(getMyExternalVideoPref());
        // The rects are top, left, bottom, right: the customer display is 640 by 480 and starts
        // where the 1024-wide main one ends. The main display gets no window, so window 1 belongs
        // to list[1] and window 2 to list[2].
        fDisplays.list = {
            {{0, 0, 768, 1024}, "main"}, {{0, 1024, 480, 1664}, "customer"}, {{0, 1664, 480, 2304}, "counter"}};
        fInstallations.Install(gDisplaySource, static_cast<const MDisplaySource*>(&fDisplays));
        fInstallations.Install(gFloatWindowHandler, &fFloatWindows);
    }
    void TearDown() override {
        // The windows go first, while the fake displays and the float window handler they were
        // opened with are still installed.
        fScreen.reset();
        fInstallations.Restore();
        *getMyExternalVideoPref() = fSavedSettings;
    }

    // Settings must be final before this call, with the displays in use: with `use` at 0 there is
    // no server, and the dereference would be of null.
    TExternalVideoWindowServer& Open() {
        fScreen = std::make_unique<TExternalDisplaysOnScreen>();
        fScreen->FollowSettings(*getMyExternalVideoPref());
        return *fScreen->Server();
    }

    // The window's picture as drawn.
    QImage Drawn(short number) {
        // Pending events run first so that the grab sees the window's latest state. A window
        // without a widget gives a null image, which fails the caller's size check.
        vorn::test::processEvents();
        QWidget* widget = widgetOf(*fScreen->Windows().Window(number));
        return widget ? widget->grab().toImage() : QImage();
    }

    tExternalVideoPrefStruct fSavedSettings;
    CFakeDisplays fDisplays;
    TFloatWindowHandler fFloatWindows;
    std::unique_ptr<TExternalDisplaysOnScreen> fScreen;
    vorn::CInstallations fInstallations;
};

TEST_F(ExternalDisplayWindows, EachExtraDisplayGetsAWindowCoveringItThatShowsTheImageWithItsStamps) {
    tExternalVideoPrefStruct& settings = *getMyExternalVideoPref();
    settings.shiftDirection = kNewestOnFirstDisplay;
    // The file name without its extension along the bottom of the image, the folder along the
    // right edge of the window.
    settings.stamps[1].useFlag = 1;
    settings.stamps[1].kind = kStampFileName;
    settings.stamps[1].secondOptionFlag = 1;
    settings.stamps[1].firstOptionFlag = 0;
    settings.stamps[1].textStyle.size = 24;
    settings.stamps[2].useFlag = 1;
    settings.stamps[2].kind = kStampFolderName;
    settings.stamps[2].position = kRotate270;
    settings.stamps[2].thirdOptionFlag = 1;
    settings.stamps[2].textStyle.size = 18;
    TExternalVideoWindowServer& server = Open();
    ASSERT_EQ(server.GetNumberOfExternalDevices(), 2);
    TExternalVideoWindow* first = fScreen->Windows().Window(1);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsShown());
    EXPECT_EQ(first->GetFrame(), fDisplays.list[1].globalRect);
    EXPECT_EQ(fScreen->Windows().Window(2)->GetFrame(), fDisplays.list[2].globalRect);

    vorn::tOwnedOffscreen image = picture(480, 320, RGBColor{0, 0x8000, 0xFFFF});
    tOwnedWindowInfo info = std::make_unique<TExternalWindowInfo>();
    info->fOffscreen = image.get();
    info->SetCaption(kStampFileName, "IMG_0001.JPG");
    info->SetCaption(kStampFolderName, "Sitting 12");
    EXPECT_EQ(server.DisplayImage(std::move(info)), noErr);
    // The picture is released before anything is grabbed, so the checks below also show that the
    // window does not need the caller's offscreen after DisplayImage.
    image.reset();

    const QImage drawn = Drawn(1);
    ASSERT_EQ(drawn.size(), QSize(640, 480));
    // The 480 by 320 image scaled to 640 wide is about 427 high, which leaves some 27 black rows
    // above and below. Row 10 is therefore above it, row 445 still inside its foot and row 470
    // below it. The 16-bit channel 0x8000 reads back as 0x80.
    EXPECT_EQ(drawn.pixelColor(320, 240), QColor(0, 0x80, 0xFF)) << "the image fills the width, centred";
    EXPECT_EQ(drawn.pixelColor(320, 10), QColor(Qt::black)) << "above the 3:2 image";
    EXPECT_EQ(drawn.pixelColor(200, 445), QColor(Qt::white)) << "the file name's band at the image's foot";
    EXPECT_EQ(drawn.pixelColor(200, 470), QColor(Qt::black)) << "below the image";
    EXPECT_EQ(drawn.pixelColor(625, 10), QColor(Qt::white)) << "the folder's band at the window's right";
    EXPECT_EQ(Drawn(2).pixelColor(320, 240), QColor(Qt::black)) << "nothing yet on the second display";
    CWindowKit(*first).screenshot("external-display-window");
}

TEST_F(ExternalDisplayWindows, ThePromptPutsTheImageOnTheDisplayChosenAndOffersNoOther) {
    getMyExternalVideoPref()->shiftDirection = kAskForDisplay;
    TExternalVideoWindowServer& server = Open();
    vorn::tOwnedOffscreen image = picture(300, 400, RGBColor{0xFFFF, 0x8000, 0});
    // Starts true so that the test fails if the prompt never appears and the handler never runs.
    bool offeredFive = true;
    // The handler is set up before DisplayImage because the prompt is answered during that call.
    vorn::test::whilePosed(fourCC("dspr"), [&](TWindow& prompt) {
        CWindowKit kit(prompt);
        EXPECT_EQ(kit.textOf(fourCC("mon1")), "&1 Set MonitorA");
        EXPECT_EQ(kit.textOf(fourCC("mon3")), "Not Available");
        // Only two extra displays exist, so the third button reads as unavailable and the fifth
        // must be disabled.
        offeredFive = kit.isEnabled(fourCC("mon5"));
        kit.screenshot("external-display-prompt");
        kit.click(fourCC("mon2"));
    });
    tOwnedWindowInfo info = std::make_unique<TExternalWindowInfo>();
    info->fOffscreen = image.get();
    server.DisplayImage(std::move(info));
    EXPECT_FALSE(offeredFive);
    EXPECT_FALSE(server.Pane(1)->ShowsImage());
    EXPECT_TRUE(server.Pane(2)->ShowsImage());

    vorn::test::whilePosed(fourCC("dspr"), [](TWindow& prompt) { CWindowKit(prompt).key(Qt::Key_Escape); });
    // The first info was moved into the server, so a second one is needed; both borrow the same
    // picture, which stays alive to the end of the test.
    info = std::make_unique<TExternalWindowInfo>();
    info->fOffscreen = image.get();
    server.DisplayImage(std::move(info));
    // Pane 1 is the one to check, since pane 2 already shows the image from the first prompt.
    EXPECT_FALSE(server.Pane(1)->ShowsImage()) << "Escape chose no display";
}

TEST_F(ExternalDisplayWindows, NoWindowsOpenWhileTheSettingsDoNotUseTheDisplays) {
    getMyExternalVideoPref()->use = 0;
    // Open() is not used here because it dereferences the server, which is null in this case.
    fScreen = std::make_unique<TExternalDisplaysOnScreen>();
    fScreen->FollowSettings(*getMyExternalVideoPref());
    EXPECT_EQ(fScreen->Server(), nullptr);
    EXPECT_EQ(fScreen->Windows().Window(1), nullptr);
    getMyExternalVideoPref()->use = 1;
    // The same screen object follows the changed settings, so turning the displays on needs no new
    // object.
    fScreen->FollowSettings(*getMyExternalVideoPref());
    ASSERT_NE(fScreen->Windows().Window(1), nullptr);
    EXPECT_TRUE(useExternalVideoMonitors());
}

} // namespace

// The tethered cameras' control windows over the simulated camera: the popups fill from what the
// camera lists, a choice reaches the camera, Set as Default stores the choices, the fine tune
// goes to the camera, and a camera that does not answer leaves the window usable.

#include "windows/capture/tethered/CameraControlWindows.h"

#include "capture/tethered/BrandHandlers.h"
#include "capture/tethered/SimulatedCamera.h"
#include "platform/defaults/UserDefaults.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "support/Eventually.h"
#include "support/TempDir.h"
#include "support/WindowTestKit.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QSlider>
#include <QStandardItemModel>

#include <chrono>
#include <thread>

using namespace vorn::tethered;
using vorn::test::CWindowKit;

namespace {

using vorn::test::kPatience;

// A handler made by connect() asks for its backend and gets the simulated camera from the maker
// installed in SetUp. attach() then ties a window to that handler, and until() keeps events moving
// while the answers come in. Tests check both ends: the window through the kit, and the camera
// directly through fCamera, so a match shows that a value made the whole trip.
class CameraControlWindows : public testing::Test {
protected:
    void SetUp() override {
        vorn::test::ensureWidgetApplication();
        registerFrameworkViewClasses();
        registerTetheredViewClasses();
        // The call returns the backend that was in place, and TearDown puts it back, so one test's
        // stored settings do not leak into the next.
        fSavedDefaults = setUserDefaultsBackend(nullptr);
        // Both brands start from default-constructed settings. Later checks rely on this: a fine
        // tune of six zeros means nothing was stored, and a Canon file type of 0 means the field
        // was left alone.
        writeNikonCameraSettings({});
        writeCanonCameraSettings({});
        // The brand argument is ignored, so Nikon and Canon handlers get the same kind of camera.
        // The lambda captures this, so it must be uninstalled before the fixture goes away.
        fSavedMaker = gTetheredBackendMaker.install([this](tTetheredBrand) -> std::unique_ptr<MCameraBackend> {
            auto camera = std::make_unique<CSimulatedCamera>(fSamples.path(), "Simulated Body");
            // fLegacy is read when the maker runs, not when it is installed, so a test has to set
            // it before calling connect().
            camera->setLegacy(fLegacy);
            // The raw pointer is taken before ownership passes to the caller. It is valid only as
            // long as that backend lives.
            fCamera = camera.get();
            return camera;
        });
    }
    void TearDown() override {
        // Held calls are let go first, while the handler and its camera still exist; a test may
        // end with calls on hold. The pointer is null if no backend was ever asked for.
        if (fCamera)
            fCamera->holdCalls(false);
        fHandler.reset();
        gTetheredBackendMaker.install(fSavedMaker);
        setUserDefaultsBackend(fSavedDefaults);
    }

    // No event loop runs here, so the camera's news is taken by hand every 5 ms until the handler
    // reports a connection. On a timeout ASSERT_TRUE leaves only this function, not the test that
    // called it.
    template <class Handler> void connect() {
        fHandler = std::make_unique<Handler>();
        fHandler->ICameraHandler();
        // One deadline covers both loops below. Running out in the second one merely ends the
        // wait, without a failure here.
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (!fHandler->IsConnected() && std::chrono::steady_clock::now() < deadline) {
            fHandler->TakeCameraNews();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(fHandler->IsConnected());
        // A Nikon body takes the stored file type (factory: the second) as it connects.
        if (dynamic_cast<TNikonCameraHandler*>(fHandler.get()))
            while (onCamera(tCameraSetting::fileType) != "JPEG Normal" && std::chrono::steady_clock::now() < deadline) {
                fHandler->TakeCameraNews();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
    }

    // Lets the window take the camera's answers until the condition holds.
    static bool until(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        // The condition is tested before the clock, so one that already holds returns without
        // pumping events, and the last batch of events still gets a final look before the wait is
        // given up.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            vorn::test::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    // The camera's current choice of a setting, as text.
    std::string onCamera(tCameraSetting setting) const {
        tSettingChoices choices;
        fCamera->readSetting(setting, choices);
        // The current choice is a zero-based index, negative when there is none; that case gives
        // an empty string and keeps the index from being used.
        return choices.current < 0 ? std::string() : choices.choices[std::size_t(choices.current)];
    }

    static std::vector<std::string> itemsOf(CWindowKit& kit, OSType popup) {
        return kit.viewAs<TPopup>(popup).GetItemTexts();
    }
    // Items count from 1 as in TPopup, model rows from 0, so item 1 is row 0. The model is asked
    // because QComboBox itself has no query for a single item's enabled state.
    static bool itemEnabled(CWindowKit& kit, OSType popup, int item) {
        auto* combo = qobject_cast<QComboBox*>(&kit.widget(popup));
        auto* model = qobject_cast<QStandardItemModel*>(combo->model());
        return model->item(item - 1)->isEnabled();
    }
    // The cast result is dereferenced unchecked, so the identifier must belong to a QSlider.
    static QSlider& sliderOf(CWindowKit& kit, OSType identifier) {
        return *qobject_cast<QSlider*>(&kit.widget(identifier));
    }

    // Declared ahead of fHandler and so destroyed after it: the folder outlasts the handler whose
    // camera was given its path.
    TempDir fSamples;
    // Not owned. The maker sets it on each request for a backend, so a second connect() makes it
    // point to the newer camera.
    CSimulatedCamera* fCamera = nullptr;
    bool fLegacy = false;
    std::unique_ptr<TTetheredCameraHandler> fHandler;

private:
    MUserDefaultsBackend* fSavedDefaults = nullptr;
    TetheredBackendMaker fSavedMaker;
};

// A reference cast throws std::bad_cast if the kit was built on some other window, so a wrong view
// ID ends the test at once.
TCameraControlsWindow& attach(CWindowKit& kit, TTetheredCameraHandler& handler) {
    auto& window = dynamic_cast<TCameraControlsWindow&>(kit.window());
    window.Attach(handler);
    return window;
}

TEST_F(CameraControlWindows, NikonPopupsFillFromTheCameraAndEachChoiceGoesToIt) {
    connect<TNikonCameraHandler>();
    CWindowKit kit(kNikonControlsViewID);
    attach(kit, *fHandler);
    // Each popup is filled as the camera answers for it: each is waited for.
    ASSERT_TRUE(until([&] { return itemsOf(kit, fourCC("isos")).size() == 5; }));
    const std::vector<std::string> types{"JPEG Basic", "JPEG Normal", "JPEG Fine", "RAW", "RAW + JPEG Fine"};
    EXPECT_TRUE(until([&] { return itemsOf(kit, fourCC("type")) == types; }))
        << testing::PrintToString(itemsOf(kit, fourCC("type")));
    EXPECT_TRUE(until([&] { return kit.textOf(fourCC("type")) == "JPEG Normal"; }))
        << "the camera's current one is chosen: " << kit.textOf(fourCC("type"));
    EXPECT_TRUE(until([&] { return kit.textOf(fourCC("shsp")) == "1/125"; })) << kit.textOf(fourCC("shsp"));
    ASSERT_TRUE(until([&] { return kit.textOf(fourCC("rslt")) == "0.00 EV"; }));

    // choose() counts from 1: item 4 of the types above is RAW. Both choices are made before
    // either is checked, so the two must not disturb each other.
    kit.choose(fourCC("whba"), 3);
    kit.choose(fourCC("type"), 4);
    EXPECT_TRUE(until([&] { return onCamera(tCameraSetting::whiteBalance) == "Cloudy"; }));
    EXPECT_TRUE(until([&] { return onCamera(tCameraSetting::fileType) == "RAW"; }));
    kit.screenshot("nikon-camera-controls-2145");
}

struct tCompensationCase {
    const char* name;
    const char* onCamera;  // the camera's compensation when the window opens
    int moveTo;            // the slider position the operator chooses
    int shownPosition;     // where the slider rests afterwards
    const char* shownText; // what 'rslt' says then
    const char* cameraAfter;
};

// WithParamInterface adds the parameter alone; TestWithParam would bring in a second testing::Test
// base beside the fixture's own.
class NikonCompensation : public CameraControlWindows, public testing::WithParamInterface<tCompensationCase> {};

TEST_P(NikonCompensation, TheSliderShowsTheCamerasEVAndSendsTheNearestItLists) {
    const tCompensationCase& c = GetParam();
    connect<TNikonCameraHandler>();
    tSettingChoices listed;
    fCamera->readSetting(tCameraSetting::exposureCompensation, listed);
    const auto at = std::find(listed.choices.begin(), listed.choices.end(), c.onCamera);
    ASSERT_NE(at, listed.choices.end());
    // Written straight to the camera before any window exists, so the window has to learn the
    // value by asking for it.
    fCamera->writeSetting(tCameraSetting::exposureCompensation, int(at - listed.choices.begin()));

    CWindowKit kit(kNikonControlsViewID);
    attach(kit, *fHandler);
    QSlider& slider = sliderOf(kit, fourCC("exco"));
    // Qt lets setValue move a disabled slider as well, so the test waits until the operator could
    // really have moved it.
    ASSERT_TRUE(until([&] { return slider.isEnabled() && kit.textOf(fourCC("isos")) == "400"; }));
    slider.setValue(c.moveTo);
    // In the BeyondTheCamera case this already holds at the start, as the camera stays at +1.
    // There the proof is in the next check, where the slider returns from 30 to 18.
    EXPECT_TRUE(until([&] { return onCamera(tCameraSetting::exposureCompensation) == c.cameraAfter; }));
    EXPECT_TRUE(until([&] { return slider.value() == c.shownPosition; })) << slider.value();
    EXPECT_TRUE(until([&] { return kit.textOf(fourCC("rslt")) == c.shownText; })) << kit.textOf(fourCC("rslt"));
}

// Each starting value differs from the slider position tried, so every case involves a real move.
// The names become part of the test names, where gtest accepts no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Slider, NikonCompensation,
    testing::Values(tCompensationCase{"PlusAThird", "0", 16, 16, "0.34 EV", "+0.33"},
                    tCompensationCase{"MinusOne", "+0.33", 12, 12, "-1.00 EV", "-1"},
                    // +5 EV is beyond what this camera lists: it keeps its own, and the slider shows it.
                    tCompensationCase{"BeyondTheCamera", "+1", 30, 18, "1.00 EV", "+1"}),
    [](const testing::TestParamInfo<tCompensationCase>& info) { return std::string(info.param.name); });

TEST_F(CameraControlWindows, NikonFineTuneGoesToTheCameraAndIsStoredOnlyWithSetAsDefault) {
    connect<TNikonCameraHandler>();
    CWindowKit kit(kNikonControlsViewID);
    attach(kit, *fHandler);
    ASSERT_TRUE(until([&] { return itemsOf(kit, fourCC("aper")).size() == 6; }));
    kit.choose(fourCC("aper"), 5); // 11

    // The action is handed over ahead of the click on 'fine' further down, because it has to run
    // while the fine tune window is up.
    vorn::test::whilePosed(fourCC("fntn"), [&](TWindow& fine) {
        EXPECT_EQ(findSubViewAs<TStaticText>(fine, fourCC("rsl2"))->GetText(), "0");
        auto* shade = widgetOf<QSlider>(*fine.FindSubView(fourCC("shad")));
        auto* flash = widgetOf<QSlider>(*fine.FindSubView(fourCC("flas")));
        shade->setValue(2);
        flash->setValue(-3);
        EXPECT_EQ(findSubViewAs<TStaticText>(fine, fourCC("rsl2"))->GetText(), "+2");
        EXPECT_EQ(findSubViewAs<TStaticText>(fine, fourCC("rsl6"))->GetText(), "-3");
        widgetOf(fine)->grab().save(
            QString::fromStdString((vorn::test::screenshotFolder() / "nikon-fine-tune-2146.png").string()));
    });
    kit.click(fourCC("fine"));
    // Order matters: 'shad' is the second preset and 'flas' the sixth, matching the labels 'rsl2'
    // and 'rsl6' checked above.
    const std::array<int, kFineTunePresetCount> sent{0, 2, 0, 0, 0, -3};
    EXPECT_TRUE(until([&] { return fCamera->fineTune() == sent; }));
    EXPECT_EQ(readNikonCameraSettings().fineTune, (std::array<std::int16_t, 6>{})) << "not stored yet";

    // Set as Default stores what the window shows, each popup once the camera answered for it.
    EXPECT_TRUE(until([&] {
        return kit.textOf(fourCC("type")) == "JPEG Normal" && kit.textOf(fourCC("isos")) == "400" &&
               kit.textOf(fourCC("rslt")) == "0.00 EV";
    }));
    kit.click(fourCC("defa"));
    const tNikonCameraSettings stored = readNikonCameraSettings();
    EXPECT_EQ(stored.fineTune, (std::array<std::int16_t, 6>{0, 2, 0, 0, 0, -3}));
    // Nikon settings keep popup item numbers counted from 1: aperture 5 is the item chosen above,
    // and file type 2 is JPEG Normal. The compensation is kept as an EV value instead of a slider
    // position.
    EXPECT_EQ(stored.aperture, 5);
    EXPECT_EQ(stored.fileType, 2);
    EXPECT_EQ(stored.ISO, 3);
    EXPECT_FLOAT_EQ(stored.EVValue, 0.0f);
}

TEST_F(CameraControlWindows, ACameraThatDoesNotAnswerShowsUnavailableAndTheWindowGoesOn) {
    connect<TNikonCameraHandler>();
    // Calls are held only after connect(), which needs the camera's answers, and before attach(),
    // so that the window meets a silent camera from its first question.
    fCamera->holdCalls(true);
    CWindowKit kit(kNikonControlsViewID);
    const auto opened = std::chrono::steady_clock::now();
    attach(kit, *fHandler);
    // Attach has to return without waiting for answers; a blocking read would hang here because
    // the calls stay held until TearDown.
    EXPECT_LT(std::chrono::steady_clock::now() - opened, std::chrono::seconds(1)) << "the window waited";
    ASSERT_TRUE(until([&] { return itemsOf(kit, fourCC("type")) == std::vector<std::string>{kUnavailableItem}; }));
    EXPECT_FALSE(itemEnabled(kit, fourCC("type"), 1));
    EXPECT_FALSE(kit.isEnabled(fourCC("exco")));
    kit.click(fourCC("defa"));
    EXPECT_EQ(readNikonCameraSettings().fileType, tNikonCameraSettings{}.fileType) << "nothing the camera did not say";
}

TEST_F(CameraControlWindows, CanonPopupsNameTheCodesAndSetAsDefaultStoresThem) {
    fLegacy = true;
    connect<TMyCanonCameraHandler>();
    fCamera->setCodes(tCameraSetting::fileType, {});                    // quality refused
    // The three codes appear as 100, 200 and 400. The current 0x60 is none of them, so the popup
    // rests on its first item, and Set as Default later stores that item's 0x48.
    fCamera->setCodes(tCameraSetting::iso, {{0x48, 0x50, 0x58}, 0x60}); // current not among them
    CWindowKit kit(kCanonControlsViewID);
    attach(kit, *fHandler);
    // Each popup is filled as the camera answers for it: each is waited for.
    ASSERT_TRUE(until([&] { return itemsOf(kit, fourCC("expo")).size() == 13; }));
    // The literal is split after the en dash's three UTF-8 bytes because a hex escape takes in
    // every hex digit that follows, and the 2 would become part of it.
    EXPECT_EQ(itemsOf(kit, fourCC("expo")).front(), "\xE2\x80\x93"
                                                    "2");
    const std::vector<std::string> unavailable{kUnavailableItem};
    EXPECT_TRUE(until([&] { return itemsOf(kit, fourCC("size")) == unavailable; }))
        << testing::PrintToString(itemsOf(kit, fourCC("size")));
    EXPECT_FALSE(itemEnabled(kit, fourCC("size"), 1));
    const std::vector<std::string> isos{"100", "200", "400"};
    EXPECT_TRUE(until([&] { return itemsOf(kit, fourCC("isos")) == isos; }))
        << testing::PrintToString(itemsOf(kit, fourCC("isos")));
    EXPECT_TRUE(until([&] { return kit.textOf(fourCC("isos")) == "100"; }))
        << "a current value not listed shows the first: " << kit.textOf(fourCC("isos"));
    EXPECT_TRUE(until([&] { return kit.textOf(fourCC("whbl")) == "Auto"; })) << kit.textOf(fourCC("whbl"));
    EXPECT_TRUE(until([&] { return kit.textOf(fourCC("aper")) == "5.6"; })) << kit.textOf(fourCC("aper"));

    kit.choose(fourCC("aper"), 5); // 11
    kit.choose(fourCC("whbl"), 4); // Shade
    EXPECT_TRUE(until([&] { return fCamera->codes(tCameraSetting::aperture).current == 0x40; }));
    EXPECT_TRUE(until([&] { return fCamera->codes(tCameraSetting::whiteBalance).current == 8; }));
    kit.screenshot("canon-camera-controls-2153");

    kit.click(fourCC("defa"));
    const tCanonCameraSettings stored = readCanonCameraSettings();
    // Canon settings hold the camera's codes, not item numbers: the fifth aperture, 11, is stored
    // as 0x40, and the fourth white balance, Shade, as 8.
    EXPECT_EQ(stored.aperture, 0x40);
    EXPECT_EQ(stored.whiteBalance, 8);
    EXPECT_EQ(stored.shutterSpeed, 0x70);
    EXPECT_EQ(stored.ISO, 0x48);
    EXPECT_EQ(stored.EVValue, 0x00);
    EXPECT_EQ(stored.fileType, 0) << "the quality the camera did not list stays as stored";
    EXPECT_EQ(stored.legacyMark, kCanonLegacyMark);
}

// The review window's camera-controls command opens the brand's window over the current handler.
TEST_F(CameraControlWindows, TheCommandsWayInOpensTheBrandsWindow) {
    const CameraControlsOpener saved = gCameraControlsOpener.install(&openTetheredCameraControls);
    // With no handler the opener must report false, which the caller can tell from a window that
    // was opened and closed.
    EXPECT_FALSE(openCameraControls(nullptr)) << "no tethered camera, nothing to open";
    const std::pair<bool, OSType> brands[] = {{true, fourCC("nkcc")}, {false, fourCC("cncc")}};
    for (const auto& [nikon, windowID] : brands) {
        // Each turn replaces fHandler, so the opener has to pick the window from the handler it is
        // given: 'nkcc' for Nikon, 'cncc' for Canon.
        if (nikon)
            connect<TNikonCameraHandler>();
        else
            connect<TMyCanonCameraHandler>();
        // The return value alone would not show which window came up; this flag is set only if one
        // with the expected ID was posed.
        bool posed = false;
        vorn::test::whilePosed(windowID, [&](TWindow&) { posed = true; });
        EXPECT_TRUE(openCameraControls(fHandler.get()));
        EXPECT_TRUE(posed) << fourCCToString(windowID);
    }
    gCameraControlsOpener.install(saved);
}

} // namespace

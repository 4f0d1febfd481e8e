// The review window as the operator feels it, on 24-megapixel JPEGs (the harness's photo-like
// picture, 6000 x 4000, quality 90): the photo station runs with its windows on the offscreen
// display, on the demo data in a work folder, its hot-folder sitting started as at start-up.
//   review_capture_to_shown  from a capture landing in the hot folder (renamed in whole, as a
//                            camera's software does) to its picture shown in the review window;
//                            the hot folder's settle time is part of it; "_settle_skipped"
//                            without it (the capture clock ahead), what the station and the
//                            window take
//   review_key_to_next       from the Right arrow pressed in the review window to the next image
//                            of the sitting shown
//   review_preview_switch_fitted  the same until the picture is on the screen: fitted into the
//                            view with an 8x10 crop frame (the view's picture made at its size)
//   review_preview_switch_one_up  the same in the one-up mode: the crop area filled, resampled
// Figures without a peer: the time per iteration is the latency.

#include "harness/Harness.h"
#include "harness/PhotoLikePicture.h"
#include "harness/WorkFolder.h"

#include "app/CurrentInputHandler.h"
#include "app/StationWiring.h"
#include "app/VornXApplication.h"
#include "app/views/StationWindowsOnScreen.h"
#include "capture/FileSettling.h"
#include "demo/DemoDataFolder.h"
#include "platform/codecs/ImageWriters.h"
#include "platform/defaults/DefaultsDomain.h"
#include "platform/framework/windows/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "review/ReviewModes.h"
#include "review/views/PreviewImageWindow.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/operator/HeadlessAlerts.h"
#include "utilities/operator/UserMessages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

int pictureWidth() { return int(bench::inputSize(6000, 120)); }
int pictureHeight() { return int(bench::inputSize(4000, 80)); }

// The station with its windows: made once for the run, as the program makes it.
class CStationOnScreen {
public:
    CStationOnScreen() : fFolder("vorn-review-bench") {
        if (fFolder.path().empty())
            throw std::runtime_error("no work folder");
        const fs::path root = fFolder.path();
        // The settings and the run data stay in the work folder.
        setenv("XDG_CONFIG_HOME", (root / ".config").c_str(), 1);
        setenv("VORN_HOME", root.c_str(), 1);
        // The harness makes the widget application before any benchmark runs.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            throw std::runtime_error("no widget application");
        fWiring = std::make_unique<CStationWiring>();
        fInstallations.Install(gAlertPresenter, &THeadlessAlerts::shared());
        fInstallations.Install(gStationWindows, static_cast<MStationWindows*>(&fWindows));
        fInstallations.Install(gMessageSettingSource, [] { return short(1); });
        setDefaultsFolder(root / ".config");
        const tDemoPrepareResult prepared = prepareDemoDataFolder(root / "demo");
        if (prepared.error != noErr)
            throw std::runtime_error("the demo folder: " + prepared.failure);
        fDemo = prepared.places;
        tStartupOptions startup;
        startup.dataFolder = fDemo.folder;
        startup.importSettings = fDemo.settingsFile;
        fApplication = std::make_unique<TVornXApplication>(startup);
        fApplication->HandleEvent([&] { fApplication->DoInitialState(); });
        if (fApplication->StartupResult() != tStartupResult::started)
            throw std::runtime_error("the station did not start");
        fApplication->RunUntilIdle();
        if (!Review() || !getCurrentInputHandler() || !getCurrentInputHandler()->IsStartSitting())
            throw std::runtime_error("the station started no sitting with its review window");

        const bench::tPixels picture = bench::photoLikePicture(pictureWidth(), pictureHeight());
        fPicture = root / "capture.jpg";
        const vorn::tImageRows rows{picture.argb.data(), std::ptrdiff_t(picture.width) * 4, picture.width,
                                    picture.height};
        vorn::tWriteOptions quality90;
        quality90.jpegQuality = 922;
        if (!vorn::writeImageFile(fPicture, vorn::tWriteFormat::jpeg, rows, quality90))
            throw std::runtime_error("cannot write the capture " + fPicture.string());
    }
    ~CStationOnScreen() {
        fWindows.CloseSittingWindows();
        fApplication.reset();
        fInstallations.Restore();
        fWiring.reset();
    }

    TPreviewImageWindow* Review() { return fWindows.ReviewWindow(); }
    long Images() {
        TVORNFileHandler* sitting = getCurrentInputHandler();
        return sitting ? sitting->GetNumberOfFiles() : 0;
    }

    // One event turn of the program: its commands, idle passes and Qt's events.
    void Turn() {
        fApplication->RunUntilIdle();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    template <class Done> bool TurnUntil(Done done, std::chrono::seconds limit = std::chrono::seconds(30)) {
        const auto end = Clock::now() + limit;
        while (!done()) {
            if (Clock::now() > end)
                return false;
            Turn();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return true;
    }

    // The capture written aside, then renamed into the hot folder; answers the moment it landed.
    Clock::time_point Land() {
        const std::string name = "IMG_" + std::to_string(9000 + ++fCaptures) + ".jpg";
        const fs::path aside = fDemo.hotFolder / ("." + name);
        fs::copy_file(fPicture, aside);
        const Clock::time_point landed = Clock::now();
        fs::rename(aside, fDemo.hotFolder / name);
        return landed;
    }

    // The review window shows the image at `position`, decoded.
    bool Shows(long position) {
        TPreviewImageWindow* review = Review();
        return review && review->GetShownPosition() == position && !review->IsLoadingPictures();
    }

private:
    bench::CWorkFolder fFolder;
    std::unique_ptr<CStationWiring> fWiring;
    vorn::CInstallations fInstallations;
    TStationWindowsOnScreen fWindows;
    tDemoDataFolder fDemo;
    std::unique_ptr<TVornXApplication> fApplication;
    fs::path fPicture;
    int fCaptures = 0;
};

// The station, made once for the run; null when it could not start, and the benchmark is then
// skipped with the reason.
CStationOnScreen* station(benchmark::State& state) {
    static std::unique_ptr<CStationOnScreen> made;
    static std::string failure;
    if (!made && failure.empty()) {
        try {
            made = std::make_unique<CStationOnScreen>();
            // Its windows close while Qt is still whole.
            bench::atRunEnd([] { made.reset(); });
        } catch (const std::exception& error) {
            failure = std::string("the station: ") + error.what();
        }
    }
    if (!made)
        state.SkipWithError(failure.c_str());
    return made.get();
}

// With `settleSkipped` the capture clock runs ahead by the settle time, so that a capture counts
// as finished when first seen: what the station and the window add to the settle time.
void captureToShown(benchmark::State& state, bool settleSkipped) {
    CStationOnScreen* station = ::station(state);
    if (!station)
        return;
    CStationOnScreen& on = *station;
    vorn::CInstallations clock;
    if (settleSkipped)
        clock.Install(gCaptureClock, [] { return std::chrono::system_clock::now() + kMinimumSettleTime; });
    for (auto _ : state) {
        const long expected = on.Images() + 1;
        const Clock::time_point landed = on.Land();
        if (!on.TurnUntil([&] { return on.Images() == expected && on.Shows(expected); })) {
            state.SkipWithError("the capture was not shown within 30 s");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - landed).count());
    }
}

void pressRight(QWidget& window) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(&window, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(&window, &release);
}

// A sitting of a few captures to step through; false when they did not come.
bool sittingToStepThrough(CStationOnScreen& on) {
    while (on.Images() < 6) {
        const long expected = on.Images() + 1;
        on.Land();
        if (!on.TurnUntil([&] { return on.Images() == expected; }))
            return false;
    }
    return true;
}

// From the Right arrow to the next image shown; with `drawn` until its picture is on the screen
// too (the view's draw made the picture of the view's size: fitted with the crop frame, or the
// one-up view's resampled crop area).
void stepAndShow(benchmark::State& state, SInt16 mode, bool drawn) {
    CStationOnScreen* station = ::station(state);
    if (!station)
        return;
    CStationOnScreen& on = *station;
    if (!sittingToStepThrough(on)) {
        state.SkipWithError("the captures did not reach the sitting");
        return;
    }
    TPreviewImageWindow* review = on.Review();
    QWidget* window = review ? widgetOf(*review) : nullptr;
    if (!window) {
        state.SkipWithError("no review window");
        return;
    }
    const SInt16 cropMarks = getMyPreviewPrefs()->cropMarkMode;
    getMyPreviewPrefs()->cropMarkMode = 2;
    if (review->GetMode() != mode) {
        review->DoModeChange(mode, true);
        on.TurnUntil([&] { return !review->IsLoadingPictures(); });
    }
    TView* main = review->GetPreviewMainView(mode);
    TView* picture = main ? main->FindSubView(fourCC("cpic")) : nullptr;
    QWidget* view = picture ? widgetOf(*picture) : nullptr;
    for (auto _ : state) {
        state.PauseTiming();
        // From the first image, so every press steps to one not shown before it.
        long from = review->GetShownPosition();
        if (from >= on.Images()) {
            review->HandleReviewKey(tReviewKey{kHomeCharacter, 0, false});
            on.TurnUntil([&] { return on.Shows(1); });
            from = 1;
        }
        state.ResumeTiming();
        pressRight(*window);
        if (!on.TurnUntil([&] { return on.Shows(from + 1); })) {
            state.SkipWithError("the next image was not shown");
            break;
        }
        if (drawn && view)
            view->repaint();
    }
    getMyPreviewPrefs()->cropMarkMode = cropMarks;
    if (review->GetMode() != kSingleImageReviewMode)
        review->DoModeChange(kSingleImageReviewMode, true);
}

} // namespace

BENCHMARK_CAPTURE(captureToShown, real, false)
    ->Name("review_capture_to_shown")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(captureToShown, settleSkipped, true)
    ->Name("review_capture_to_shown_settle_skipped")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(stepAndShow, shown, kSingleImageReviewMode, false)
    ->Name("review_key_to_next")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(stepAndShow, fitted, kSingleImageReviewMode, true)
    ->Name("review_preview_switch_fitted")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(stepAndShow, oneUp, kOneUpReviewMode, true)
    ->Name("review_preview_switch_one_up")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

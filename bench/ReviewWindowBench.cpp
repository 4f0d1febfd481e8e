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
//   review_key_to_drawn_next (and _previous)  from the Right (Left) arrow to the next (previous)
//                            picture drawn in the review window, stepping at an operator's pace
//                            (the pictures decoded ahead are ready); against a plain Qt viewer
//                            on the same files at the same view size: QImageReader with
//                            setScaledSize (libjpeg's DCT scaling, then smoothed to the size) on
//                            the event thread at the key press, shown in a QLabel
//   review_key_to_drawn_next_outrunning_decode_ahead  the same, but the press timed is the
//                            second of two in quick succession (it comes as soon as the first
//                            one's picture is shown, before the decode-ahead has finished)
//   review_capture_to_thumbnail  from a capture renamed into the hot folder to its thumbnail
//                            drawn in the thumbnail strip (the hot folder's completeness rule
//                            included): the slot's first paint with its picture, which comes
//                            while the review window still decodes the capture to show it (the
//                            end of that event turn is the counter turn_ended_s); against the
//                            plain Qt viewer told of it by a
//                            QFileSystemWatcher on a folder of its own, which takes the file at
//                            the first notice, unchecked, and draws it by QImageReader with
//                            setScaledSize at the slot's size in a QLabel, timed to the same
//                            two end points (its first paint; turn_ended_s)
// Figures without a peer: the time per iteration is the latency.

#include "harness/Harness.h"
#include "harness/PhotoLikePicture.h"
#include "harness/WorkFolder.h"

#include "app/CurrentInputHandler.h"
#include "app/StationWiring.h"
#include "app/VornXApplication.h"
#include "windows/app/StationWindowsOnScreen.h"
#include "capture/FileSettling.h"
#include "demo/DemoDataFolder.h"
#include "platform/codecs/ImageWriters.h"
#include "platform/defaults/DefaultsDomain.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "review/ReviewModes.h"
#include "review/ReviewPrefetch.h"
#include "windows/review/PreviewImageView.h"
#include "windows/review/PreviewImageWindow.h"
#include "windows/review/ThumbnailStripWindow.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/operator/HeadlessAlerts.h"
#include "utilities/operator/UserMessages.h"

#include <QApplication>
#include <QFileSystemWatcher>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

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

    // The capture written aside, then renamed into the hot folder (or `folder`); answers the
    // moment it landed.
    Clock::time_point Land() { return Land(fDemo.hotFolder); }
    Clock::time_point Land(const fs::path& folder) {
        const std::string name = "IMG_" + std::to_string(9000 + ++fCaptures) + ".jpg";
        const fs::path aside = folder / ("." + name);
        fs::copy_file(fPicture, aside);
        const Clock::time_point landed = Clock::now();
        fs::rename(aside, folder / name);
        return landed;
    }
    const fs::path& Picture() const { return fPicture; }
    fs::path WorkFolder() const { return fFolder.path(); }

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

void pressKey(QWidget& window, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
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

// The station with a sitting to step through; null (the run skipped with the reason) when either
// is missing.
CStationOnScreen* stationWithSitting(benchmark::State& state) {
    CStationOnScreen* on = station(state);
    if (on && !sittingToStepThrough(*on)) {
        state.SkipWithError("the captures did not reach the sitting");
        return nullptr;
    }
    return on;
}

// Its review window's widget; null (the run skipped) without one.
QWidget* reviewWindowOf(benchmark::State& state, CStationOnScreen& on) {
    TPreviewImageWindow* review = on.Review();
    QWidget* window = review ? widgetOf(*review) : nullptr;
    if (!window)
        state.SkipWithError("no review window");
    return window;
}

// The review window's stepped picture view ('cpic' of its present mode).
TPreviewImageView* steppedView(TPreviewImageWindow& review) {
    TView* main = review.GetPreviewMainView(review.GetMode());
    TView* picture = main ? main->FindSubView(fourCC("cpic")) : nullptr;
    return dynamic_cast<TPreviewImageView*>(picture);
}

// The review window in `mode`, its pictures loaded.
void showMode(CStationOnScreen& on, TPreviewImageWindow& review, SInt16 mode) {
    if (review.GetMode() == mode)
        return;
    review.DoModeChange(mode, true);
    on.TurnUntil([&] { return !review.IsLoadingPictures(); });
}

// From the Right arrow to the next image shown; with `drawn` until its picture is on the screen
// too (the view's draw made the picture of the view's size: fitted with the crop frame, or the
// one-up view's resampled crop area).
void stepAndShow(benchmark::State& state, SInt16 mode, bool drawn) {
    CStationOnScreen* station = stationWithSitting(state);
    QWidget* window = station ? reviewWindowOf(state, *station) : nullptr;
    if (!window)
        return;
    CStationOnScreen& on = *station;
    TPreviewImageWindow* review = on.Review();
    const SInt16 cropMarks = getMyPreviewPrefs()->cropMarkMode;
    getMyPreviewPrefs()->cropMarkMode = 2;
    showMode(on, *review, mode);
    TPreviewImageView* picture = steppedView(*review);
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
        pressKey(*window, Qt::Key_Right);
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

// From the arrow key to the next picture in its direction drawn. Between presses (untimed) the
// station runs until its decodes ahead are done, as they are at an operator's pace; at an end of
// the sitting it goes back to the other end.
// With `outrun`, the timed press is the second of two in quick succession: it comes the moment
// the first one's picture is shown, before the decode-ahead that press started has finished,
// as a fast operator's second press does.
void keyToDrawn(benchmark::State& state, int step, bool outrun = false) {
    CStationOnScreen* station = stationWithSitting(state);
    QWidget* window = station ? reviewWindowOf(state, *station) : nullptr;
    if (!window)
        return;
    CStationOnScreen& on = *station;
    TPreviewImageWindow* review = on.Review();
    showMode(on, *review, kSingleImageReviewMode);
    TPreviewImageView* view = steppedView(*review);
    QWidget* drawn = view ? widgetOf(*view) : nullptr;
    if (!drawn || !view->GetPrefetch()) {
        state.SkipWithError("no stepped picture view");
        return;
    }
    const int key = step > 0 ? Qt::Key_Right : Qt::Key_Left;
    const long last = on.Images();
    for (auto _ : state) {
        state.PauseTiming();
        long from = review->GetShownPosition();
        const long steps = outrun ? 2 : 1;
        if ((step > 0 && from + steps > last) || (step < 0 && from - steps < 1)) {
            const long end = step > 0 ? 1 : last;
            review->HandleReviewKey(tReviewKey{step > 0 ? kHomeCharacter : kEndCharacter, 0, false});
            on.TurnUntil([&] { return on.Shows(end); });
            from = end;
        }
        on.TurnUntil([&] { return !view->GetPrefetch()->IsBusy(); });
        if (outrun) {
            pressKey(*window, key);
            if (!on.TurnUntil([&] { return on.Shows(from + step); })) {
                state.SkipWithError("the picture was not shown");
                break;
            }
            drawn->repaint();
            from += step;
        }
        state.ResumeTiming();
        pressKey(*window, key);
        if (!on.TurnUntil([&] { return on.Shows(from + step); })) {
            state.SkipWithError("the picture was not shown");
            break;
        }
        drawn->repaint();
    }
    state.counters["view_w"] = drawn->width();
    state.counters["view_h"] = drawn->height();
    state.counters["file_MB"] = double(fs::file_size(on.Picture())) / 1e6;
}

// The plain Qt viewer: a QLabel of the given size showing one file, read by QImageReader reduced
// to fit the label as it is read.
class CPlainQtViewer {
public:
    explicit CPlainQtViewer(QSize size) {
        fLabel.setAlignment(Qt::AlignCenter);
        fLabel.resize(size);
        fLabel.show();
    }
    void Show(const fs::path& file) {
        QImageReader reader(QString::fromStdString(file.string()));
        reader.setScaledSize(reader.size().scaled(fLabel.size(), Qt::KeepAspectRatio));
        const QImage picture = reader.read();
        fLabel.setPixmap(QPixmap::fromImage(picture));
        fShown = !picture.isNull();
    }
    void Draw() { fLabel.repaint(); }
    bool Shown() const { return fShown; }
    QLabel& Label() { return fLabel; }

private:
    QLabel fLabel;
    bool fShown = false;
};

// The viewer's own key handling: the arrow reads the next or previous file on the spot.
class CPlainQtStepper : public QObject {
public:
    CPlainQtStepper(CPlainQtViewer& viewer, std::vector<fs::path> files) : fViewer(viewer), fFiles(std::move(files)) {
        fViewer.Label().installEventFilter(this);
    }
    size_t Position() const { return fPosition; }
    void ShowAt(size_t position) {
        fPosition = position;
        fViewer.Show(fFiles[position]);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Right && fPosition + 1 < fFiles.size())
            ShowAt(fPosition + 1);
        else if (key == Qt::Key_Left && fPosition > 0)
            ShowAt(fPosition - 1);
        return true;
    }

private:
    CPlainQtViewer& fViewer;
    std::vector<fs::path> fFiles;
    size_t fPosition = 0;
};

// The same files as the station steps through, stepped the same way by the plain Qt viewer at
// the size of the station's picture view.
void keyToDrawnPlainQt(benchmark::State& state, int step) {
    CStationOnScreen* station = stationWithSitting(state);
    if (!station)
        return;
    CStationOnScreen& on = *station;
    TPreviewImageWindow* review = on.Review();
    TPreviewImageView* view = review ? steppedView(*review) : nullptr;
    QWidget* drawn = view ? widgetOf(*view) : nullptr;
    if (!drawn) {
        state.SkipWithError("no stepped picture view");
        return;
    }
    std::vector<fs::path> files;
    for (long n = 1; n <= on.Images(); ++n) {
        const TImageFileObject* image = getCurrentInputHandler()->GetFileList()->At(n);
        const std::optional<tPrefetchKey> key = reviewPictureKey(image->GetFileSpec(), 0, Point{1, 1});
        if (key)
            files.push_back(key->file);
    }
    if (files.size() < 2) {
        state.SkipWithError("the sitting's files were not found");
        return;
    }
    CPlainQtViewer viewer(drawn->size());
    CPlainQtStepper stepper(viewer, files);
    stepper.ShowAt(0);
    const int key = step > 0 ? Qt::Key_Right : Qt::Key_Left;
    for (auto _ : state) {
        state.PauseTiming();
        const size_t from = stepper.Position();
        if ((step > 0 && from + 1 >= files.size()) || (step < 0 && from == 0))
            stepper.ShowAt(step > 0 ? 0 : files.size() - 1);
        on.Turn();
        state.ResumeTiming();
        pressKey(viewer.Label(), key);
        viewer.Draw();
    }
    if (!viewer.Shown())
        state.SkipWithError("the plain viewer could not read the files");
}

// The thumbnail strip's slot of `number` with its picture, drawn; null until then.
TThumbnailView* thumbnailShown(long number) {
    TThumbnailStripWindow* strip = findThumbnailStrip();
    TThumbnailView* slot = strip ? strip->FindThumbnail(number) : nullptr;
    return slot && slot->HasPicture() ? slot : nullptr;
}

// The moment the slot of image `number` is first painted with its picture. The strip paints it
// as soon as it is made, also while the station goes on with the same capture in that event
// turn (the review window decoding it to show it, where events are handled meanwhile).
class CSlotPaintWatch : public QObject {
public:
    explicit CSlotPaintWatch(long number) : fNumber(number) { QCoreApplication::instance()->installEventFilter(this); }
    ~CSlotPaintWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    const std::optional<Clock::time_point>& Painted() const { return fPainted; }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Paint && !fPainted)
            if (TThumbnailView* slot = thumbnailShown(fNumber); slot && widgetOf(*slot) == object)
                fPainted = Clock::now();
        return false;
    }

private:
    long fNumber;
    std::optional<Clock::time_point> fPainted;
};

void captureToThumbnail(benchmark::State& state) {
    CStationOnScreen* station = ::station(state);
    if (!station)
        return;
    CStationOnScreen& on = *station;
    if (!findThumbnailStrip()) {
        state.SkipWithError("no thumbnail strip");
        return;
    }
    double turnEnded = 0;
    for (auto _ : state) {
        const long expected = on.Images() + 1;
        const CSlotPaintWatch painted(expected);
        const Clock::time_point landed = on.Land();
        TThumbnailView* shown = nullptr;
        if (!on.TurnUntil([&] { return (shown = thumbnailShown(expected)) != nullptr; })) {
            state.SkipWithError("the capture's thumbnail was not shown within 30 s");
            return;
        }
        if (QWidget* widget = widgetOf(*shown))
            widget->repaint();
        const Clock::time_point drawn = painted.Painted().value_or(Clock::now());
        turnEnded += std::chrono::duration<double>(Clock::now() - landed).count();
        state.SetIterationTime(std::chrono::duration<double>(drawn - landed).count());
    }
    // Until the event turn that made the thumbnail ended (the review window's decode included).
    state.counters["turn_ended_s"] = turnEnded / double(std::max<benchmark::IterationCount>(1, state.iterations()));
}

// The plain Qt viewer told of new files in a folder of its own by QFileSystemWatcher, at the
// strip's slot size; it takes the newest file at the first notice.
void captureToThumbnailPlainQt(benchmark::State& state) {
    CStationOnScreen* station = ::station(state);
    if (!station)
        return;
    CStationOnScreen& on = *station;
    TThumbnailStripWindow* strip = findThumbnailStrip();
    TThumbnailView* slot = strip ? strip->FindThumbnail(1) : nullptr;
    QWidget* slotWidget = slot ? widgetOf(*slot) : nullptr;
    const QSize size = slotWidget && !slotWidget->size().isEmpty() ? slotWidget->size() : QSize(120, 90);
    const fs::path folder = on.WorkFolder() / "plain-qt-hot-folder";
    fs::create_directories(folder);
    CPlainQtViewer viewer(size);
    QFileSystemWatcher watcher({QString::fromStdString(folder.string())});
    std::vector<fs::path> known;
    Clock::time_point painted{};
    QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, [&] {
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            const fs::path file = entry.path();
            if (file.filename().string().front() == '.' || std::find(known.begin(), known.end(), file) != known.end())
                continue;
            known.push_back(file);
            viewer.Show(file);
            viewer.Draw(); // painted on the spot: the first paint with the picture
            painted = Clock::now();
        }
    });
    double turnEnded = 0;
    for (auto _ : state) {
        const size_t expected = known.size() + 1;
        const Clock::time_point landed = on.Land(folder);
        const auto end = Clock::now() + std::chrono::seconds(30);
        while (known.size() < expected && Clock::now() < end) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        if (known.size() < expected) {
            state.SkipWithError("the plain viewer was not told of the capture");
            return;
        }
        turnEnded += std::chrono::duration<double>(Clock::now() - landed).count();
        state.SetIterationTime(std::chrono::duration<double>(painted - landed).count());
    }
    // The same two end points as ours: the first paint (the time) and the event turn's end.
    state.counters["turn_ended_s"] = turnEnded / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    if (!viewer.Shown())
        state.SkipWithError("the plain viewer could not read the capture");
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
BENCHMARK_CAPTURE(keyToDrawn, next, 1)
    ->Name("review_key_to_drawn_next/ours")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(keyToDrawnPlainQt, next, 1)
    ->Name("review_key_to_drawn_next/qimagereader_scaled_qlabel")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(keyToDrawn, previous, -1)
    ->Name("review_key_to_drawn_previous/ours")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(keyToDrawnPlainQt, previous, -1)
    ->Name("review_key_to_drawn_previous/qimagereader_scaled_qlabel")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(keyToDrawn, nextOutrun, 1, true)
    ->Name("review_key_to_drawn_next_outrunning_decode_ahead/ours")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(keyToDrawnPlainQt, nextOutrun, 1)
    ->Name("review_key_to_drawn_next_outrunning_decode_ahead/qimagereader_scaled_qlabel")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(captureToThumbnail)
    ->Name("review_capture_to_thumbnail/ours")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(captureToThumbnailPlainQt)
    ->Name("review_capture_to_thumbnail/qimagereader_scaled_qlabel")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

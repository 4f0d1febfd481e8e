// The progress window as the indicator's window side: shown once a run lasts its delay, showing
// the run, and its Stop, Pause and Escape reaching the operation through the next progress call.

#include "windows/app/ProgressWindow.h"
#include "windows/app/StationWindowsOnScreen.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "support/WindowTestKit.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// The layouts an operation names by view resource, each the one progress window class.
struct tLayoutCase {
    // Passed to Start to pick the layout, and part of the screenshot's name, so 9005 is saved as
    // progress-9005.png.
    short id;
    bool counts;  // the numbers 'val1' and 'val2'
    bool pauses;  // a Pause button
    bool picture; // a picture place
};

// What each layout offers; every one has the title, six lines, the bar and Stop.
const std::vector<tLayoutCase> kLayouts = {
    {9002, false, false, false}, {9003, false, false, false}, {9004, false, false, false}, {9005, true, true, false},
    {9006, false, false, false}, {9007, true, true, false},   {9008, true, true, true},    {9009, true, true, false},
    {9010, true, true, true},    {9011, true, true, false},   {9012, false, false, false}, {9013, false, false, false},
    {9014, true, true, false},   {9015, false, false, false}, {9016, false, false, false}, {9017, true, true, true},
};

// Puts the program's one indicator on a window sink and a tick count that belong to the fixture,
// so a run's delay passes by adding to a number instead of waiting. What SetUp replaces, TearDown
// has to put back, because the indicator outlives each test.
class ProgressWindowTest : public ::testing::Test {
public:
    void SetUp() override {
        vorn::test::ensureWidgetApplication();
        registerStationViewClasses();
        fIndicator = getTMyProgressIndicator();
        // SetSink hands back the sink it replaces, which is kept so TearDown can reinstall it.
        fPreviousSink = fIndicator->SetSink(&fWindows);
        // The indicator is the program's one; an earlier test may have left another layout on it.
        fPreviousWindowID = fIndicator->WindowResourceID();
        fIndicator->SetProgressWindowResourceID(TMyProgressIndicator::kDefaultWindowID);
        // The lambda holds this fixture's address, so it must not stay installed once the test is
        // over.
        fIndicator->SetTickSource([this] { return fTicks; });
        flushKeyEvents();
    }
    void TearDown() override {
        // The run ends while fWindows is still the sink, so its window hears of the end. Only then
        // are the sink and the tick source, which both point into this fixture, taken off the
        // indicator.
        fIndicator->Stop();
        fIndicator->SetSink(fPreviousSink);
        fIndicator->SetProgressWindowResourceID(fPreviousWindowID);
        fIndicator->SetTickSource({});
        flushKeyEvents();
    }
    // A run of 10 steps shown after 30 ticks.
    void startRun() {
        fIndicator->Start(10, 30);
        fIndicator->SetTitle(Str255::fromUtf8("Saving images"));
        fIndicator->SetText1(Str255::fromUtf8("IMG_0001.JPG"));
        // The run is now 31 ticks old against a delay of 30: started at 1000, it reaches Continue
        // at 1031. The title and first line are already set when that call opens the window.
        fTicks += 31;
        fIndicator->Continue(3);
    }
    // The parameter takes exactly four characters and the terminating null, so a code of another
    // length does not compile. A window must already be open, as the pointer is used unchecked.
    TButton& button(const char (&identifier)[5]) {
        auto* found = findSubViewAs<TButton>(*fWindows.Window(), fourCC(identifier));
        // A missing button ends the test by exception, since GoogleTest's ASSERT macros cannot be
        // used in a function that returns a value.
        if (!found)
            throw std::runtime_error(identifier);
        return *found;
    }

    TProgressWindows fWindows;
    TMyProgressIndicator* fIndicator = nullptr;
    MProgressSink* fPreviousSink = nullptr;
    short fPreviousWindowID = TMyProgressIndicator::kDefaultWindowID;
    // The time the indicator sees; it stands still unless a test adds to it.
    UInt32 fTicks = 1000;
};

TEST_F(ProgressWindowTest, ShowsTheRunOnceItHasLastedItsDelay) {
    fIndicator->Start(10, 30);
    // No ticks have passed since Start, so this progress call falls inside the delay and must open
    // nothing.
    fIndicator->Continue(1);
    EXPECT_EQ(fWindows.Window(), nullptr) << "not before its delay";
    fTicks += 31;
    fIndicator->SetTitle(Str255::fromUtf8("Saving images"));
    fIndicator->SetText1(Str255::fromUtf8("IMG_0001.JPG"));
    fIndicator->Continue(2);
    ASSERT_NE(fWindows.Window(), nullptr);
    TProgressWindow& window = *fWindows.Window();
    EXPECT_TRUE(window.IsShown());
    EXPECT_EQ(findSubViewAs<TStaticText>(window, fourCC("titl"))->GetText(), "Saving images");
    EXPECT_EQ(findSubViewAs<TStaticText>(window, fourCC("txt1"))->GetText(), "IMG_0001.JPG");
    // Lines without text and the empty picture place take no room.
    EXPECT_FALSE(findSubViewAs<TStaticText>(window, fourCC("txt2"))->IsShown());
    EXPECT_FALSE(findSubViewAs<TPictureView>(window, fourCC("pict"))->IsShown());
    auto* bar = findSubViewAs<TProgressBar>(window, fourCC("pbar"));
    EXPECT_EQ(bar->GetMaximum(), 10);
    // Continue adds steps instead of setting a position: 1 before the window opened and 2 after
    // give 3, so progress made during the delay counts too.
    EXPECT_EQ(bar->GetValue(), 3);
    widgetOf(window)->grab().save(
        QString::fromStdString((vorn::test::screenshotFolder() / "progress-window.png").string()));

    fIndicator->Stop();
    // The reference is read after Stop, so this relies on the window being hidden at the end of a
    // run and not destroyed.
    EXPECT_FALSE(window.IsShown());
}

TEST_F(ProgressWindowTest, StopEscapeAndTheCloseBoxStopTheOperation) {
    struct tCase {
        const char* name;
        // Takes the fixture as a parameter, so the lambdas in the table need no capture.
        std::function<void(ProgressWindowTest&)> act;
    };
    const std::vector<tCase> cases = {
        {"Stop", [](ProgressWindowTest& t) { t.button("stop").Press(); }},
        {"Escape",
         [](ProgressWindowTest& t) {
             t.fWindows.Window()->HandleKeyEvent(tKeyEvent{27, 0});
         }},
        {"the close box", [](ProgressWindowTest& t) { widgetOf(*t.fWindows.Window())->close(); }},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a run of its own. Ticks carry on from case to case, so the second run
        // starts at 1031 and is shown at 1062.
        startRun();
        ASSERT_NE(fWindows.Window(), nullptr);
        // Continue answers true when the operation should stop. Checking for false first shows
        // that the later true comes from the action under test.
        EXPECT_FALSE(fIndicator->Continue(1));
        c.act(*this);
        EXPECT_TRUE(fIndicator->Continue(1)) << "the next progress call answers stop";
        // Ends the stopped run and drops pending keys, so neither the stop request nor an Escape
        // carries over into the next case.
        fIndicator->Stop();
        flushKeyEvents();
    }
}

TEST_F(ProgressWindowTest, PauseSaysSoAndLetsTheOperationGoOn) {
    startRun();
    button("paus").Press();
    EXPECT_TRUE(fIndicator->WasPaused());
    // A pause is recorded for WasPaused but is no stop request, so Continue still answers false.
    // The line checked next is read after this call.
    EXPECT_FALSE(fIndicator->Continue(1));
    EXPECT_EQ(findSubViewAs<TStaticText>(*fWindows.Window(), fourCC("txt6"))->GetText(), "One moment please…");
}

TEST_F(ProgressWindowTest, EachLayoutShowsItsRunAndStops) {
    for (const tLayoutCase& layout : kLayouts) {
        SCOPED_TRACE(layout.id);
        // With a delay of 0 the first Continue opens the window, so the ticks need not move here.
        fIndicator->Start(20, layout.id, Str255::fromUtf8("Copying Images To Backup Folder"), 0);
        fIndicator->SetText1(Str255::fromUtf8("IMG_0042.JPG"));
        fIndicator->SetText2(Str255::fromUtf8("to Backup 2026-12-13"));
        fIndicator->SetValue1(7);
        fIndicator->SetValue2(20);
        fIndicator->Continue(7);
        TProgressWindow* window = fWindows.Window();
        ASSERT_NE(window, nullptr) << "the layout is the progress window class";
        EXPECT_TRUE(window->IsShown());
        EXPECT_EQ(findSubViewAs<TStaticText>(*window, fourCC("titl"))->GetText(), "Copying Images To Backup Folder");
        EXPECT_EQ(findSubViewAs<TStaticText>(*window, fourCC("txt2"))->GetText(), "to Backup 2026-12-13");
        // No text was set for the third line, so it must be hidden in each layout.
        EXPECT_FALSE(findSubViewAs<TStaticText>(*window, fourCC("txt3"))->IsShown());
        auto* bar = findSubViewAs<TProgressBar>(*window, fourCC("pbar"));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->GetMaximum(), 20);
        EXPECT_EQ(bar->GetValue(), 7);
        // Comparing presence with the table checks both ways: a layout fails if it lacks a
        // promised part or has one the table denies.
        EXPECT_EQ(window->FindSubView(fourCC("val1")) != nullptr, layout.counts);
        EXPECT_EQ(window->FindSubView(fourCC("paus")) != nullptr, layout.pauses);
        EXPECT_EQ(window->FindSubView(fourCC("pict")) != nullptr, layout.picture);
        if (layout.counts) {
            EXPECT_EQ(findSubViewAs<TStaticText>(*window, fourCC("val1"))->GetText(), "7");
        }
        // Every layout that pauses has the line that says so.
        if (layout.pauses) {
            EXPECT_NE(window->FindSubView(fourCC("txt6")), nullptr);
        }
        // Lets Qt handle pending layout and paint events before the window is grabbed for the
        // screenshot.
        vorn::test::processEvents();
        widgetOf(*window)->grab().save(QString::fromStdString(
            (vorn::test::screenshotFolder() / ("progress-" + std::to_string(layout.id) + ".png")).string()));

        findSubViewAs<TButton>(*window, fourCC("stop"))->Press();
        EXPECT_TRUE(fIndicator->Continue(1)) << "Stop reaches the operation";
        fIndicator->Stop();
        EXPECT_FALSE(window->IsShown());
        flushKeyEvents();
    }
    fIndicator->SetProgressWindowResourceID(TMyProgressIndicator::kDefaultWindowID);
}

// An indeterminate run (the saves and reads that cannot count) shows a busy bar.
TEST_F(ProgressWindowTest, AnIndeterminateRunShowsABusyBar) {
    // A maximum of -1 marks a run whose length is unknown.
    fIndicator->Start(-1, 9003, Str255::fromUtf8("Reading and Saving Group Photo File"), 0);
    fIndicator->Continue(1);
    ASSERT_NE(fWindows.Window(), nullptr);
    auto* bar = findSubViewAs<TProgressBar>(*fWindows.Window(), fourCC("pbar"));
    // The -1 reaches the bar as 0, matching Qt's convention that a progress bar with a range of 0
    // to 0 shows as busy.
    EXPECT_EQ(bar->GetMaximum(), 0);
    fIndicator->SetProgressWindowResourceID(TMyProgressIndicator::kDefaultWindowID);
}

} // namespace

TEST_F(ProgressWindowTest, ARunReportedFromAnotherThreadOpensNoWindow) {
    // The same startRun opens a window in the tests above, so the calling thread is the one
    // difference. Qt widgets may be used only on the main thread.
    std::thread worker([this] { startRun(); });
    // Joining first means the window pointer is read after the worker has finished, not while it
    // may still be reporting.
    worker.join();
    EXPECT_EQ(fWindows.Window(), nullptr);
}

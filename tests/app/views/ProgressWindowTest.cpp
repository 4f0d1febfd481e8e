// The progress window as the indicator's window side: shown once a run lasts its delay, showing
// the run, and its Stop, Pause and Escape reaching the operation through the next progress call.

#include "app/views/ProgressWindow.h"
#include "app/views/StationWindowsOnScreen.h"
#include "platform/framework/windows/Controls.h"
#include "platform/framework/windows/ViewResources.h"
#include "platform/framework/windows/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "support/WindowTestKit.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <memory>
#include <thread>

namespace {

// Drives the progress indicator with a TProgressWindows as its sink and a tick count the tests
// move by hand, so a run passes its delay without waiting. Tests start a run, report steps through
// Continue and look at the window that results; presses travel the other way, noted by the
// indicator and answered by the next Continue. The sink and the tick source both point into the
// fixture, so TearDown must detach them before the fixture goes.
class ProgressWindowTest : public ::testing::Test {
public:
    void SetUp() override {
        vorn::test::ensureWidgetApplication();
        registerStationViewClasses();
        fIndicator = getTMyProgressIndicator();
        fPreviousSink = fIndicator->SetSink(&fWindows);
        // Reads fTicks at the time of each call, so adding to the member is enough to let time
        // pass for the indicator.
        fIndicator->SetTickSource([this] { return fTicks; });
        flushKeyEvents();
    }
    void TearDown() override {
        // The run ends while fWindows is still the sink, so that its window is hidden; only then
        // does the earlier sink return.
        fIndicator->Stop();
        fIndicator->SetSink(fPreviousSink);
        fIndicator->SetTickSource({});
        flushKeyEvents();
    }
    // A run of 10 steps shown after 30 ticks.
    void startRun() {
        fIndicator->Start(10, 30);
        fIndicator->SetTitle(Str255::fromUtf8("Saving images"));
        fIndicator->SetText1(Str255::fromUtf8("IMG_0001.JPG"));
        // The count goes from 1000 to 1031, one past the delay of 30, so the progress call below
        // finds the run overdue.
        fTicks += 31;
        fIndicator->Continue(3);
    }
    // The array of 5 takes four letters and the closing zero, so an identifier of another length
    // does not compile. A missing button throws, because a reference cannot stand for none.
    TButton& button(const char (&identifier)[5]) {
        auto* found = findSubViewAs<TButton>(*fWindows.Window(), fourCC(identifier));
        if (!found)
            throw std::runtime_error(identifier);
        return *found;
    }

    TProgressWindows fWindows;
    TMyProgressIndicator* fIndicator = nullptr;
    MProgressSink* fPreviousSink = nullptr;
    UInt32 fTicks = 1000;
};

TEST_F(ProgressWindowTest, ShowsTheRunOnceItHasLastedItsDelay) {
    fIndicator->Start(10, 30);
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
    // Continue takes the steps done since the last call, not a position: 1 before the window
    // opened and 2 after it make 3.
    EXPECT_EQ(bar->GetValue(), 3);
    widgetOf(window)->grab().save(
        QString::fromStdString((vorn::test::screenshotFolder() / "progress-window.png").string()));

    fIndicator->Stop();
    EXPECT_FALSE(window.IsShown());
}

TEST_F(ProgressWindowTest, StopEscapeAndTheCloseBoxStopTheOperation) {
    struct tCase {
        const char* name;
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
        startRun();
        ASSERT_NE(fWindows.Window(), nullptr);
        // Answering false before the act shows that the true after it comes from the act itself.
        EXPECT_FALSE(fIndicator->Continue(1));
        c.act(*this);
        EXPECT_TRUE(fIndicator->Continue(1)) << "the next progress call answers stop";
        // Each case needs a run of its own, because the stop request just made belongs to this
        // one.
        fIndicator->Stop();
        flushKeyEvents();
    }
}

TEST_F(ProgressWindowTest, PauseSaysSoAndLetsTheOperationGoOn) {
    startRun();
    button("paus").Press();
    EXPECT_TRUE(fIndicator->WasPaused());
    // A pause must not be taken for a stop, so the call still answers false and only the text line
    // tells of it.
    EXPECT_FALSE(fIndicator->Continue(1));
    EXPECT_EQ(findSubViewAs<TStaticText>(*fWindows.Window(), fourCC("txt6"))->GetText(), "One moment please…");
}

} // namespace

TEST_F(ProgressWindowTest, ARunReportedFromAnotherThreadOpensNoWindow) {
    // The same startRun opens the window when called on the test's own thread, so the thread is
    // the only difference. The join comes before the check, so nothing is read while the worker
    // still writes.
    std::thread worker([this] { startRun(); });
    worker.join();
    EXPECT_EQ(fWindows.Window(), nullptr);
}

#pragma once
// The station's windows on a display: what the application's logic asks of its windows
// (StationWindows.h) answered by real windows: the splash, the main window, the review window in
// its place while a sitting is reviewed, the slide show, the capture status, print queue and
// session queue windows, the preferences window, and the window commands the dispatch hands
// over (PerformWindowCommand). vorn-x's wiring installs it on a display; headless the
// THeadlessStationWindows it derives from answers.

#include "app/StationWindows.h"
#include "platform/framework/Views.h"
#include "windows/review/SlideShow.h"

#include <functional>
#include <memory>

class TMainWindow;
class TCameraStatusWindow;
class TPrintQueueWindow;
class TSessionPrintWindow;
class TPreviewImageWindow;

class TStationWindowsOnScreen : public THeadlessStationWindows {
public:
    TStationWindowsOnScreen();
    ~TStationWindowsOnScreen() override;

    bool MainWindowShown() override;
    bool MainWindowExists() override { return fMainWindow != nullptr; }
    bool MainWindowIsFront() override;
    bool PerformWindowCommand(long command) override;
    bool CanPerformWindowCommand(long command) override;
    void ShowMainWindow() override;
    void HideMainWindow() override;
    void UpdateMainWindowTitle() override;
    void CloseSittingWindows() override;
    void OpenSplashWindow() override;
    void CloseSplashWindow() override;
    // The review window: made when review starts, in place of the main window, and closed with
    // the sitting's windows on the return to the main window.
    tReviewWindowResult OpenReviewWindow(short count, tReviewStart start) override;
    bool ReviewWindowExists() override { return fReviewWindow != nullptr; }
    bool ReviewWindowIsActive() override;
    short ReviewWindowMode() override;
    bool ReviewWindowPrintsPackages() override;
    bool ReviewOneUpGraphic(tOneUpGraphic& graphic) override;
    // The command goes to the layout view of the front window (a designer's), after the event.
    bool PostToActiveLayoutView(long command, long delay) override;
    void PostReviewCommand(long command, long delay) override;
    TPreviewImageWindow* ReviewWindow() const { return fReviewWindow.get(); }
    bool IsSlideShowActive() override { return fSlideShow->IsActive(); }
    // The idle pass's automatic start: the control window comes with the show.
    void StartSlideShow() override;
    const CSessionQueue* WaitingSales() override;
    TSlideShow* SlideShow() const { return fSlideShow.get(); }

    TMainWindow* MainWindow() const { return fMainWindow.get(); }
    // The splash window while the start-up runs; null otherwise.
    TWindow* SplashWindow() const { return fSplashWindow.get(); }

private:
    // Command 1174: the shown image joins the print queue, whose window shows.
    bool addToPrintQueueFromReview();
    // The preferences window, modal; after OK the main window follows the settings.
    void RunPreferencesWindow();

    std::unique_ptr<TMainWindow> fMainWindow;
    std::unique_ptr<TCameraStatusWindow> fCameraStatusWindow;
    std::unique_ptr<TPrintQueueWindow> fPrintQueueWindow;
    std::unique_ptr<TSessionPrintWindow> fSessionPrintWindow;
    std::unique_ptr<TWindow> fSplashWindow;
    // Where the start-up's status texts went before the splash window took them.
    std::function<void(ConstStr255Param)> fPreviousStatusSink;
    bool fStatusSinkTaken = false;
    std::unique_ptr<TPreviewImageWindow> fReviewWindow;
    // Last, so it goes first, before the windows it steps.
    std::unique_ptr<TSlideShow> fSlideShow = makeStationSlideShow();
};

// Registers the station's view classes (the main window and those the station's windows use);
// safe to call again.
void registerStationViewClasses();

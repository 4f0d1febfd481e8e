#pragma once
// What the application's own logic asks of its windows: the lookup of an open window by its
// four-character identifier, the state of the main and review windows, and the application
// commands that only a window can carry out. The windows implement it when they come; until
// then the headless station answers from the framework's list of open windows (none, unless a
// test opens some) and carries out no window command.

#include "platform/toolbox/Geometry.h"
#include "platform/toolbox/Installed.h"
#include "platform/toolbox/MacTypes.h"

class TWindow; // the framework's window, opaque here
class CSessionQueue;
struct tOneUpGraphic;

// How the review window is opened: with the images of the list, without images (the school and
// barcode sittings post their first command to it), or without images in barcode mode.
enum class tReviewStart { images, withoutImages, barcodeWithoutImages };
// What came of opening it.
enum class tReviewWindowResult { opened, failed, missing };

class MStationWindows {
public:
    virtual ~MStationWindows() = default;

    // The front-most open window with the identifier, or null.
    virtual TWindow* FindWindowWithIdentifier(OSType identifier) = 0;
    virtual bool MainWindowShown() = 0;
    virtual bool ReviewWindowExists() = 0;
    virtual bool ReviewWindowIsActive() = 0;
    // The review window's mode (3 the drag-and-drop page, 4 one-up); 0 without it.
    virtual short ReviewWindowMode() = 0;
    // Whether the review window is in its print-package mode; false without it.
    virtual bool ReviewWindowPrintsPackages() = 0;
    // The graphic of the review window's one-up view, none in its other modes. False without
    // the window.
    virtual bool ReviewOneUpGraphic(tOneUpGraphic& graphic) = 0;
    // Posts a menu command to the review window; nothing without one.
    virtual void PostReviewCommand(long command, long delay) = 0;
    // Advances the marching ants of the window 'junk' and redraws it; nothing without it.
    virtual void AdvanceMarchingAnts() = 0;
    // The pointer's position on the screen.
    virtual Point MousePosition() = 0;
    virtual bool IsSlideShowActive() = 0;
    virtual void StartSlideShow() = 0;

    // --- The application's commands ---
    virtual bool MainWindowExists() = 0;
    virtual bool MainWindowIsFront() = 0;
    // The identifier of the active (front) window; 0 without one.
    virtual OSType ActiveWindowIdentifier() = 0;
    // Posts the command to the layout view ('layo') of the active window; false when it has none.
    virtual bool PostToActiveLayoutView(long command, long delay) = 0;
    // Carries out an application command that needs a window of its own (about box, preferences,
    // print count, camera status, print queue, print options and floating windows of the review
    // window, test windows, manual and update page, the main window at start-up); false when
    // no window can.
    virtual bool PerformWindowCommand(long command) = 0;
    // Whether PerformWindowCommand carries the command out (for the menus' set-up).
    virtual bool CanPerformWindowCommand(long command) = 0;
    // The window half of the return to the main window: before the sitting ends, the utilities
    // and review windows are closed; after it, the main window and the menu bar are shown.
    virtual void CloseSittingWindows() = 0;
    virtual void ShowMainWindow() = 0;
    // The main window follows a change of the input: its title, and its controls that need an
    // input handler.
    virtual void UpdateMainWindowTitle() {}
    // Hides the main window while another window takes its place (the utilities window).
    virtual void HideMainWindow() {}
    // Opens the one review window for the list of `count` images; missing until the review
    // window is built, and always without windows.
    virtual tReviewWindowResult OpenReviewWindow(short count, tReviewStart start) {
        (void)count;
        (void)start;
        return tReviewWindowResult::missing;
    }
    // The sales of the session queue, not yet sent to the point-of-sale program; none while its
    // window was never opened.
    virtual const CSessionQueue* WaitingSales() { return nullptr; }
    // The splash window of the start-up: it shows the start-up's status texts until it closes.
    virtual void OpenSplashWindow() = 0;
    virtual void CloseSplashWindow() = 0;
};

// No windows of the station's own: lookups go to the framework's open windows, and no window
// command is carried out.
class THeadlessStationWindows : public MStationWindows {
public:
    TWindow* FindWindowWithIdentifier(OSType identifier) override;
    bool MainWindowShown() override { return false; }
    bool ReviewWindowExists() override { return false; }
    bool ReviewWindowIsActive() override { return false; }
    short ReviewWindowMode() override { return 0; }
    bool ReviewWindowPrintsPackages() override { return false; }
    bool ReviewOneUpGraphic(tOneUpGraphic&) override { return false; }
    void PostReviewCommand(long, long) override {}
    // Not a question: no window of the station waits for the idle pass to step its ants; the
    // designer's views and trackers step them on a timer of their own, the main window shown or not.
    void AdvanceMarchingAnts() override {}
    Point MousePosition() override { return {}; }
    bool IsSlideShowActive() override { return false; }
    void StartSlideShow() override {}
    bool MainWindowExists() override { return false; }
    bool MainWindowIsFront() override { return false; }
    OSType ActiveWindowIdentifier() override;
    bool PostToActiveLayoutView(long, long) override { return false; }
    bool PerformWindowCommand(long) override { return false; }
    bool CanPerformWindowCommand(long) override { return false; }
    void CloseSittingWindows() override {}
    void ShowMainWindow() override {}
    void UpdateMainWindowTitle() override {}
    void OpenSplashWindow() override {}
    void CloseSplashWindow() override {}
};

// The installed windows (borrowed), else the headless ones.
extern vorn::Installed<MStationWindows*> gStationWindows;
inline MStationWindows& stationWindows() { return *gStationWindows.get(); }

// The lookup every subsystem calls: the installed windows', which by default is the framework's
// own list of open windows (findWindowByIdentifier), so there is one list of windows.
TWindow* FindWindowWithIdentifier(OSType identifier);

#pragma once
// The slide show: the review window stepped to its next image at the settings' delay, or, in
// grid mode, full-screen pages of rows by columns filled with the next images. It idles with the
// application while it runs; its control window ('slid', 1249) starts, stops, pauses and steps it
// and shows its status, the page window ('slwd', 1252) holds the page view ('ssvw'). When the
// settings ask for the extra displays and they are in use, each page goes on the display of the
// newest image and pushes the older pages one display on, the oldest gone. The control
// window's status is kept up to date while it is hidden too, so the floating windows shown again
// never bring back the status of a show that is over.
//
// Pictures are decoded off the event thread, one cell after another, reduced to the cell unless
// the settings ask for the full size; Stop, Escape or a click meanwhile is seen between cells.
// The time to the next page runs from when a page was shown, so a slow page never makes the show
// skip one.

#include "platform/framework/EventHandler.h"
#include "platform/framework/TickSource.h"
#include "windows/framework/AlignWindow.h"
#include "windows/framework/HiddenFloatWindows.h"
#include "platform/toolbox/FourCharCode.h"
#include "windows/printing/SlideShowMainView.h"
#include "review/SlideShowStepping.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QRect>

class TApplication;
class TExternalDisplayPane;

inline constexpr short kSlideControlViewID = 1249;
inline constexpr short kSlideShowWindowViewID = 1252;
inline constexpr OSType kSlideControlWindowID = fourCC("slid");
inline constexpr OSType kSlideShowWindowID = fourCC("slwd");
inline constexpr UInt32 kSlideShowIdleTicks = 30;

class TSlideShow : public TEventHandler {
public:
    explicit TSlideShow(TickSource ticks = systemTickSource());
    ~TSlideShow() override;

    // The control window, made when missing, shown in front.
    void OpenControlWindow();
    TWindow* ControlWindow() const { return fControlWindow.get(); }
    TWindow* PageWindow() const { return fPageWindow.get(); }
    TSlideShowMainView* PageView() const;

    // Starting reads the settings (delay, grid, rows and columns); nothing starts without the
    // control window. Stopping closes the page window and hides the control window.
    void StartSlideShow(bool start);
    bool IsActive() const { return fActive; }
    void Activate(bool on);
    // A running show holds its page (and resumes) without stopping.
    void TogglePause();
    bool IsPaused() const { return fPaused; }
    bool IsCreatingPage() const { return fCreatingPage; }
    // Pages go to the extra displays (decided when the show starts).
    bool IsOnExtraDisplays() const { return fOnDisplays; }
    // Enter (the keypad's): hides the control window when it is in front, else shows it. Taken
    // only once a show was started on the main screen while the settings ask for the extra
    // displays (where the controls would cover the pages); false when not taken.
    bool DoEnterKey();
    // The control window's status line (slideShowStatus).
    void SetStatus(const std::string& text);

    // One step: the next page in grid mode, else the review window's next image.
    void ShowNextPage();
    void NextPage();
    void PreviousPage();
    short NextImagePosition() const { return fNextImagePosition; }

    bool DoIdle(IdlePhase phase) override;
    // The show stops and its windows go (the review window closed); the next starts from the
    // first image.
    void CloseWindows();

private:
    // Idles with the application and hears its keys, once it is there.
    void AttachToApplication();
    void FillPage(TSlideShowMainView& page);
    // The next page on the extra displays: the older pages move one display on first.
    void FillDisplayPage();
    // The displays' panes, the one of the newest page first.
    std::vector<TExternalDisplayPane*> DisplayPanes() const;
    // The page's pictures, decoded one cell after another; false when the show went meanwhile.
    bool LoadCells(const std::vector<short>& imageNumbers, const std::vector<QRect>& frames, qreal ratio,
                   const std::function<void(std::size_t, tSlideCell)>& shown);
    void CellClicked(std::size_t cell);
    // Stops the show on the clicked cell's image: the page window closes and, when the settings
    // say so, the image list shows that image.
    void CloseAndJumpToImage(short image);
    void ShowStartTitle();
    // The window is hidden now and goes once the handler in hand (a press in it, a key) has
    // returned; the show keeps it till then.
    void CloseLater(std::unique_ptr<TWindow>& window);

    TickSource fTicks;
    TApplication* fIdlesWith = nullptr;
    TBehavior* fKeys = nullptr;
    TSlideShowTimer fTimer;
    std::unique_ptr<TWindow> fControlWindow;
    std::unique_ptr<TWindow> fPageWindow;
    bool fActive = false;
    bool fPaused = false;
    bool fGridMode = false;
    bool fOnDisplays = false;
    bool fIdleWanted = false;
    bool fCreatingPage = false;
    std::optional<std::size_t> fClickedCell;
    SInt16 fDelay = 240;
    short fRows = 1;
    short fColumns = 1;
    short fNextImagePosition = 0;
    std::vector<short> fPageImages;
    std::vector<std::unique_ptr<TWindow>> fClosing;
    // The floating windows the grid page hid while it fills the main display.
    CHiddenFloatWindows fHiddenForPage;
    std::shared_ptr<bool> fAlive = std::make_shared<bool>(true);
};

// The control window: 'star' starts or stops, 'stop' stops, 'paus' pauses and resumes, 'prev'
// and 'next' step, 'sett' opens the settings, 'clos' closes it. Closed by 'clos', its frame's
// close box or Ctrl+W, it stops the show, so no show runs on without its controls.
class TSlideControlWindow : public TAlignWindow {
public:
    void SetSlideShow(TSlideShow* show) { fShow = show; }
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void Close() override;

private:
    TSlideShow* fShow = nullptr;
};

// The page window over the whole display: Escape or the close box stops the show, the arrows
// step, Space pauses and resumes.
class TSlideShowWindow : public TAlignWindow {
public:
    void SetSlideShow(TSlideShow* show) { fShow = show; }
    void DoPostCreate() override;
    void DoKeyEvent(const tKeyEvent& event) override;
    void Close() override;

private:
    TSlideShow* fShow = nullptr;
};

// The station's slide show, registered as getSlideShow() until it goes.
std::unique_ptr<TSlideShow> makeStationSlideShow();
// The station's slide show, or null.
TSlideShow* getSlideShow();
void setSlideShow(TSlideShow* show);
bool isSlideShowActive();
// Starts or stops the station's slide show, when there is one.
void startSlideShow(bool start);

void registerSlideShowWindowClasses();

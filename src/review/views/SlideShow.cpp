/*
 * Runs the slide show from the application's idle calls. When a page is due, DoIdle asks
 * ShowNextPage, which in grid mode fills a window of its own with a page of pictures and otherwise
 * steps the image of the review window. The control window and the page window only turn buttons
 * and keys into calls on the show, which owns both. Pictures are decoded off the event thread, so
 * a click, a stop or even the show's destruction can arrive while a page is being filled;
 * fClickedCell, fActive and fAlive carry that news to FillPage, which acts on it between cells.
 */
#include "review/views/SlideShow.h"

#include "platform/framework/Application.h"
#include "platform/framework/EventThread.h"
#include "platform/framework/MenuBar.h"
#include "platform/framework/PostedCommands.h"
#include "platform/framework/windows/Controls.h"
#include "platform/framework/windows/OffscreenImage.h"
#include "platform/framework/windows/ViewClasses.h"
#include "platform/framework/windows/ViewResources.h"
#include "platform/framework/windows/Widgets.h"
#include "preferences/general/SlideShowSettings.h"
#include "printing/views/BlackScreen.h"
#include "printing/views/SlideShowMainView.h"
#include "review/DisplayCaptions.h"
#include "review/ReviewPicture.h"
#include "review/views/PreviewImageWindow.h"
#include "sittings/ChangeCodes.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"

#include <QTimer>
#include <QWidget>

namespace {

constexpr OSType kStartButton = fourCC("star");
constexpr OSType kStopButton = fourCC("stop");
constexpr OSType kPauseButton = fourCC("paus");
constexpr OSType kPreviousButton = fourCC("prev");
constexpr OSType kNextButton = fourCC("next");
constexpr OSType kSettingsButton = fourCC("sett");
constexpr OSType kCloseButton = fourCC("clos");
constexpr OSType kStatusText = fourCC("stat");
constexpr OSType kPageView = fourCC("ssvw");
constexpr long kPreferencesCommand = 1014;
// Used as the idle interval to park the idle calls while no show runs or a page is being made.
constexpr UInt32 kNeverIdle = 0x7FFFFFFF;
// The thumbnail's size (v, h): the small image the settings may ask for.
constexpr Point kThumbnailRoom{120, 160};
constexpr Point kFullSizeRoom{0x7FFF, 0x7FFF};

TSlideShow* gSlideShow = nullptr;

// The window goes once the handler in hand (a press in it, a key) has returned.
void closeLater(std::unique_ptr<TWindow> window) {
    // An empty pointer is accepted, so callers may hand over a window that an earlier step has
    // already taken.
    if (!window)
        return;
    window->Show(false);
    // The lambda does nothing but hold the window: when the event loop has run the zero-delay
    // timer and Qt drops the closure, the last shared_ptr frees it.
    QTimer::singleShot(0, [gone = std::shared_ptr<TWindow>(std::move(window))] {});
}

// What a cell decodes: reduced to the cell, the thumbnail's size, or the whole image.
Point roomFor(SInt16 imageSize, const QSize& cellPixels) {
    switch (imageSize) {
    case 0:
        return kFullSizeRoom;
    case 2:
        return kThumbnailRoom;
    default:
        // Point takes v before h, so the height comes first. An empty cell still asks for one
        // pixel each way.
        return Point{SInt16(std::max(cellPixels.height(), 1)), SInt16(std::max(cellPixels.width(), 1))};
    }
}

void setButtonTitle(TWindow* window, OSType identifier, const std::string& title) {
    if (auto* button = window ? findSubViewAs<TButton>(*window, identifier) : nullptr)
        button->SetTitle(title);
}

} // namespace

std::unique_ptr<TSlideShow> makeStationSlideShow() {
    auto show = std::make_unique<TSlideShow>();
    // The global only points at the show; the caller owns it, and the destructor clears the global
    // if it still points there.
    setSlideShow(show.get());
    return show;
}

TSlideShow* getSlideShow() { return gSlideShow; }
void setSlideShow(TSlideShow* show) { gSlideShow = show; }
bool isSlideShowActive() { return gSlideShow && gSlideShow->IsActive(); }
void startSlideShow(bool start) {
    if (gSlideShow)
        gSlideShow->StartSlideShow(start);
}

TSlideShow::TSlideShow(TickSource ticks) : fTicks(std::move(ticks)) { SetIdleFreq(kNeverIdle); }

// A DoIdle or FillPage still under way holds its own copy of the fAlive pointer, reads the false
// set here and returns without touching a member again. The menu bar comes back if a running grid
// show had hidden it.
TSlideShow::~TSlideShow() {
    *fAlive = false;
    // Taken off only if the application it was installed with is still the current one.
    if (fIdlesWith && fIdlesWith == gApplication)
        gApplication->InstallCohandler(this, false);
    if (getSlideShow() == this)
        setSlideShow(nullptr);
    if (fActive && fGridMode)
        ShowMenuBar();
}

TSlideShowMainView* TSlideShow::PageView() const {
    return fPageWindow ? findSubViewAs<TSlideShowMainView>(*fPageWindow, kPageView) : nullptr;
}

void TSlideShow::OpenControlWindow() {
    if (!fControlWindow) {
        fControlWindow = NewTemplateWindowOrNull(kSlideControlViewID);
        if (auto* control = dynamic_cast<TSlideControlWindow*>(fControlWindow.get()))
            control->SetSlideShow(this);
        ShowStartTitle();
    }
    if (!fControlWindow)
        return;
    fControlWindow->Show(true);
    fControlWindow->Select();
    // Comes after Show, because SetStatus ignores a hidden window.
    SetStatus("");
}

void TSlideShow::ShowStartTitle() {
    setButtonTitle(fControlWindow.get(), kStartButton, fActive ? "&Stop" : "&Start");
    setButtonTitle(fControlWindow.get(), kPauseButton, fPaused ? "&Resume" : "&Pause");
}

// Starts or stops the show; a repeated call in the same state makes or closes no window but still
// clears a pause. Delay, mode and grid are copied from the settings at each start, so a change to
// them waits for the next start, while FillPage reads the image size and the marked-only choice
// afresh for every page.
void TSlideShow::StartSlideShow(bool start) {
    if (start) {
        const tSlideShowPrefStruct& settings = *getMySlideShowPrefs();
        fDelay = settings.slideDelay;
        fGridMode = settings.expertMode != 0;
        fRows = std::max<short>(settings.gridRows, 1);
        fColumns = std::max<short>(settings.gridColumns, 1);
    }
    // The control window is a precondition for both directions, so OpenControlWindow has to come
    // before a start and the window must still be there for a stop.
    if (!fControlWindow)
        return;
    // The application may come after the show was made.
    if (start && !fIdlesWith && gApplication) {
        // Remembered so that later starts don't install the show a second time and the destructor
        // knows where to remove it.
        fIdlesWith = gApplication;
        gApplication->InstallCohandler(this, true);
    }
    if (start && !fActive) {
        if (fGridMode) {
            HideMenuBar();
            fPageWindow = NewTemplateWindowOrNull(kSlideShowWindowViewID);
            if (auto* window = dynamic_cast<TSlideShowWindow*>(fPageWindow.get()))
                window->SetSlideShow(this);
            if (TSlideShowMainView* page = PageView()) {
                page->Setup(fRows, fColumns);
                page->SetCellClickHandler([this](std::size_t cell) { CellClicked(cell); });
            }
            if (fPageWindow)
                fPageWindow->Show(true);
        }
        fControlWindow->Show(true);
    } else if (!start && fActive) {
        if (fGridMode)
            ShowMenuBar();
        // A page being filled finishes its cell first; the window goes once it has.
        if (!fCreatingPage)
            closeLater(std::move(fPageWindow));
        fControlWindow->Show(false);
    }
    fPaused = false;
    // Has to precede the two calls after it: the button title and the status text are both made
    // from fActive.
    Activate(start);
    ShowStartTitle();
    SetStatus("");
    // The first page at once.
    if (start)
        fTimer.PageShown(fTicks() - UInt32(std::max<SInt16>(fDelay, 0)) - 1);
}

void TSlideShow::Activate(bool on) {
    SetIdleFreq(on ? kSlideShowIdleTicks : kNeverIdle);
    fActive = on;
}

// A pause leaves the idle calls running and only makes DoIdle return early. The timer isn't
// touched, so if the delay ran out meanwhile, the next page comes soon after resuming.
void TSlideShow::TogglePause() {
    if (!fActive)
        return;
    fPaused = !fPaused;
    ShowStartTitle();
}

void TSlideShow::SetStatus(const std::string& text) {
    if (!fControlWindow || !fControlWindow->IsShown())
        return;
    if (auto* status = findSubViewAs<TStaticText>(*fControlWindow, kStatusText))
        status->SetText(slideShowStatus(text, fActive, fCreatingPage));
}

bool TSlideShow::DoIdle(IdlePhase phase) {
    if (phase != idleContinue || !fActive || fPaused || fCreatingPage)
        return false;
    // A start sets the stored time back by the delay plus 1: at tick 1000 with a delay of 300 it
    // is 699, so 301 ticks count as passed and the first page doesn't wait.
    if (!fTimer.Due(fTicks(), fDelay))
        return false;
    // Parked while the page is made, since events can still arrive during the decoding.
    SetIdleFreq(kNeverIdle);
    const std::shared_ptr<bool> alive = fAlive;
    ShowNextPage();
    // The show may have been destroyed during the call; the local copy of the pointer is what can
    // still be read then.
    if (!*alive)
        return false;
    // Taken after the page was drawn: a slow page is shown its whole delay too.
    fTimer.PageShown(fTicks());
    // The show may have been stopped during the call, and must then stay parked.
    if (fActive)
        SetIdleFreq(kSlideShowIdleTicks);
    return false;
}

void TSlideShow::ShowNextPage() {
    if (fGridMode) {
        NextPage();
        return;
    }
    // Outside grid mode the review window does the showing, so the show ends when that window is
    // gone.
    if (TPreviewImageWindow* review = findPreviewImageWindow())
        review->ShowNextSlide();
    else
        StartSlideShow(false);
}

void TSlideShow::NextPage() {
    if (fCreatingPage)
        return;
    if (TSlideShowMainView* page = PageView())
        FillPage(*page);
}

void TSlideShow::PreviousPage() {
    if (!fGridMode) {
        if (TPreviewImageWindow* review = findPreviewImageWindow())
            review->ShowPreviousSlide();
        return;
    }
    // The position already lies past the page on screen, so it is moved back before NextPage
    // builds a page from it.
    fNextImagePosition = previousPagePosition(fNextImagePosition, fColumns);
    NextPage();
}

void TSlideShow::FillPage(TSlideShowMainView& page) {
    TVORNFileHandler* handler = getCurrentInputHandler();
    if (!handler)
        return;
    const tSlideShowPrefStruct& settings = *getMySlideShowPrefs();
    const tSlideImages images = slideImagesOf(*handler);
    const bool markedOnly = slideShowMarkedOnly(settings.markedImagesOnly != 0, images);
    const std::vector<QRect> frames = page.Cells();
    const tSlidePage next = nextSlidePage(fNextImagePosition, short(frames.size()), markedOnly, images);
    // Returning here leaves the page on screen and the position as they are.
    if (next.unchanged || frames.empty())
        return;
    const std::shared_ptr<bool> alive = fAlive;
    // Cells are measured in logical pixels but decoded for device pixels: a 400 by 300 cell at a
    // ratio of 2 asks for 800 by 600.
    const qreal ratio = widgetOf(page) ? widgetOf(page)->devicePixelRatioF() : 1.0;
    fCreatingPage = true;
    fClickedCell.reset();
    // Zero stands for a cell without an image, or one not reached yet; a click on it closes the
    // show without a jump.
    fPageImages.assign(next.images.size(), 0);
    page.ClearSlideCells();
    for (std::size_t index = 0; index < next.images.size(); ++index) {
        tSlideCell cell;
        // A number beyond the image count gives an empty cell.
        TImageFileObject* image = next.images[index] <= images.count ? handler->GetImage(next.images[index]) : nullptr;
        if (image) {
            cell.image = next.images[index];
            fPageImages[index] = cell.image;
            SetStatus("Loading Image: " + image->GetFileName().toUtf8());
            const FSSpec file = image->GetFileSpec();
            const float rotation = image->IsStaticImage() ? 0 : image->GetRotation();
            const Point room = roomFor(settings.slideImageSize, frames[index].size() * ratio);
            vorn::tOwnedOffscreen picture;
            // The lambda writes to a local by reference, so the call must not return before the
            // decoding is done. Other events may run during the wait, hence the test of alive
            // before any member is used again.
            vorn::runOffEventThread([&] { picture = loadReviewPicture(file, rotation, room); });
            if (!*alive)
                return;
            cell.picture = offscreenToImage(picture.get());
            cell.captions = imageCaptions(image);
        }
        page.SetSlideCell(index, std::move(cell));
        // A click or a stop meanwhile ends the page after this cell.
        if (fClickedCell || !fActive)
            break;
    }
    // Cleared before the click is replayed, otherwise CellClicked would only record it again.
    fCreatingPage = false;
    fNextImagePosition = next.position;
    // A click wins over a plain stop, as its path stops the show and closes the window as well.
    if (fClickedCell) {
        CellClicked(*fClickedCell);
    } else if (!fActive) {
        closeLater(std::move(fPageWindow));
    }
    SetStatus("");
}

// During filling the click is only noted, because closing now would take the window away from
// under FillPage; the loop ends after the current cell and replays it.
void TSlideShow::CellClicked(std::size_t cell) {
    if (fCreatingPage) {
        fClickedCell = cell;
        return;
    }
    CloseAndJumpToImage(cell < fPageImages.size() ? fPageImages[cell] : 0);
}

void TSlideShow::CloseAndJumpToImage(short image) {
    StartSlideShow(false);
    // A stop of a running show has already taken the window, which makes this a no-op; it matters
    // when the show was not active.
    closeLater(std::move(fPageWindow));
    if (image <= 0 || getMySlideShowPrefs()->announceImageOnClose == 0)
        return;
    TVORNFileHandler* handler = getCurrentInputHandler();
    TImageFileList* list = handler ? handler->GetFileList() : nullptr;
    if (TImageFileObject* shown = handler ? handler->GetImage(image) : nullptr; shown && list)
        list->Changed(cJumpToImage, shown);
}

void TSlideShow::CloseWindows() {
    // Must come first: once the control window has been given away, StartSlideShow returns before
    // it stops anything.
    StartSlideShow(false);
    // The next sitting's show starts from its first image.
    fNextImagePosition = 0;
    closeLater(std::move(fPageWindow));
    closeLater(std::move(fControlWindow));
}

void TSlideControlWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<const TView*>(source);
    const OSType control = view ? view->GetIdentifier() : 0;
    if (!fShow) {
        TAlignWindow::DoEvent(eventNumber, source);
        return;
    }
    switch (control) {
    case kStartButton:
        fShow->StartSlideShow(!fShow->IsActive());
        // Starting hides nothing here; a stopped show keeps its controls in front.
        Show(true);
        return;
    case kStopButton:
        fShow->StartSlideShow(false);
        Show(true);
        return;
    case kPauseButton:
        fShow->TogglePause();
        return;
    case kPreviousButton:
        fShow->PreviousPage();
        return;
    case kNextButton:
        fShow->ShowNextPage();
        return;
    case kSettingsButton:
        // Posted instead of carried out inside this button's handler.
        postMenuCommand(kPreferencesCommand);
        return;
    case kCloseButton:
        fShow->StartSlideShow(false);
        // Needed for a show that isn't running, since StartSlideShow hides the control window only
        // when it stops an active one.
        Show(false);
        return;
    default:
        TAlignWindow::DoEvent(eventNumber, source);
    }
}

void TSlideShowWindow::DoPostCreate() {
    TAlignWindow::DoPostCreate();
    makeFramelessBlack(widgetOf(*this));
}

void TSlideShowWindow::DoKeyEvent(const tKeyEvent& event) {
    if (!fShow) {
        TAlignWindow::DoKeyEvent(event);
        return;
    }
    // Stepping by key works during a pause too, as only DoIdle looks at fPaused.
    switch (event.character) {
    case 27:
        fShow->StartSlideShow(false);
        return;
    case 28:
    case 30:
        fShow->PreviousPage();
        return;
    case 29:
    case 31:
        fShow->ShowNextPage();
        return;
    case ' ':
        fShow->TogglePause();
        return;
    default:
        TAlignWindow::DoKeyEvent(event);
    }
}

// Only stops the show and leaves the base class out: the show owns this window and frees it
// through closeLater, after a page being filled has finished its cell.
void TSlideShowWindow::Close() {
    if (fShow)
        fShow->StartSlideShow(false);
}

void registerSlideShowWindowClasses() {
    registerViewClass<TSlideControlWindow>("TSlideControlWindow");
    registerViewClass<TSlideShowWindow>("TSlideShowWindow");
}

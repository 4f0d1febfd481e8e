/*
 * Runs a slide show from the application's idle calls. A start reads the settings and sets the
 * state, each idle asks the timer whether a page is due, and a step then moves the review window
 * on or fills a grid page, in a page window or on the extra displays. Both ways of filling a grid
 * page share one loader that decodes off the event thread, so clicks, stops and even the end of
 * the show can arrive in mid-page; flags carry that news back to the filler. Windows are hidden
 * first and freed later, because the request to close often comes from their own handlers. The
 * control window has to exist before a show can start.
 */
#include "windows/review/SlideShow.h"

#include "imaging/Offscreen.h"
#include "platform/framework/Application.h"
#include "platform/framework/Behaviors.h"
#include "platform/framework/EventThread.h"
#include "platform/framework/KeyEvents.h"
#include "platform/framework/MenuBar.h"
#include "platform/framework/PostedCommands.h"
#include "windows/framework/Controls.h"
#include "windows/framework/OffscreenImage.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "preferences/PreferencePanels.h"
#include "preferences/general/ExternalDisplaySettings.h"
#include "preferences/general/SlideShowSettings.h"
#include "windows/printing/BlackScreen.h"
#include "windows/printing/SlideShowMainView.h"
#include "review/DisplayCaptions.h"
#include "review/ExternalDisplayServer.h"
#include "review/ReviewPicture.h"
#include "windows/review/PreviewImageWindow.h"
#include "sittings/ChangeCodes.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"

#include <QPainter>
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
// Set as the idle frequency while the show is stopped or a page is being made, so idling is parked
// without taking the show off the application.
constexpr UInt32 kNeverIdle = 0x7FFFFFFF;
constexpr OSType kSlideShowBehavior = fourCC("ssbh");
constexpr UInt8 kEnterCharacter = 3;
// The thumbnail's size (v, h): the small image the settings may ask for.
constexpr Point kThumbnailRoom{120, 160};
// The largest room that signed 16-bit coordinates can state, which serves as no limit.
constexpr Point kFullSizeRoom{0x7FFF, 0x7FFF};

// Borrowed, not owned: the destructor clears it when it still points at the show that goes.
TSlideShow* gSlideShow = nullptr;

// What a cell decodes: reduced to the cell, the thumbnail's size, or the whole image.
Point roomFor(SInt16 imageSize, const QSize& cellPixels) {
    switch (imageSize) {
    case 0:
        return kFullSizeRoom;
    case 2:
        return kThumbnailRoom;
    default:
        // A Point takes the height first: a cell 640 wide and 400 high gives {400, 640}. An empty
        // cell still asks for one pixel each way.
        return Point{SInt16(std::max(cellPixels.height(), 1)), SInt16(std::max(cellPixels.width(), 1))};
    }
}

// A page painted for an extra display, as a new offscreen of the page's size (null without memory).
vorn::tOwnedOffscreen pageOffscreen(const QImage& page) {
    const Rect bounds{0, 0, SInt16(page.height()), SInt16(page.width())};
    vorn::tOwnedOffscreen world(myNewGWorldToCover(&bounds));
    PixMapHandle pixMap = world ? GetGWorldPixMap(world.get()) : nullptr;
    if (!pixMap || !*pixMap || !(*pixMap)->baseAddr)
        return nullptr;
    auto* row = reinterpret_cast<UInt8*>((*pixMap)->baseAddr);
    // Rows advance by rowBytes and not by four times the width, since an offscreen's rows may be
    // padded.
    for (int y = 0; y < page.height(); ++y, row += (*pixMap)->rowBytes) {
        // Reading the line as QRgb needs a 32-bit image; FillDisplayPage paints its page as
        // Format_RGB32 for this.
        const auto* in = reinterpret_cast<const QRgb*>(page.constScanLine(y));
        for (int x = 0; x < page.width(); ++x) {
            // Written byte by byte, so the order in memory is the same on any processor: the pixel
            // 0xFF102030 becomes 00 10 20 30.
            row[4 * x] = 0;
            row[4 * x + 1] = UInt8(qRed(in[x]));
            row[4 * x + 2] = UInt8(qGreen(in[x]));
            row[4 * x + 3] = UInt8(qBlue(in[x]));
        }
    }
    return world;
}

// The application's ear for the show's keys: Enter shows and hides the controls.
class TSlideShowKeys : public TBehavior {
public:
    explicit TSlideShowKeys(TSlideShow& show) : TBehavior(kSlideShowBehavior), fShow(show) {}
    void DoKeyEvent(const tKeyEvent& event) override {
        // The key is swallowed only when the show takes it; otherwise it goes on as if this
        // behavior were not there.
        if (event.character == kEnterCharacter && fShow.DoEnterKey())
            return;
        TBehavior::DoKeyEvent(event);
    }

private:
    TSlideShow& fShow;
};

void setButtonTitle(TWindow* window, OSType identifier, const std::string& title) {
    if (auto* button = window ? findSubViewAs<TButton>(*window, identifier) : nullptr)
        button->SetTitle(title);
}

} // namespace

std::unique_ptr<TSlideShow> makeStationSlideShow() {
    auto show = std::make_unique<TSlideShow>();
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

TSlideShow::~TSlideShow() {
    *fAlive = false;
    // The pointer is only compared: if the application has gone or been replaced since, there is
    // nothing to take the show off.
    if (fIdlesWith && fIdlesWith == gApplication) {
        gApplication->InstallCohandler(this, false);
        if (fKeys)
            (void)gApplication->RemoveBehavior(fKeys);
    }
    if (getSlideShow() == this)
        setSlideShow(nullptr);
    // A show destroyed while its page covers the main screen never reaches the stop that would
    // bring the menu bar back.
    if (fActive && fGridMode && !fOnDisplays)
        ShowMenuBar();
}

void TSlideShow::AttachToApplication() {
    // The application may come after the show was made.
    if (fIdlesWith || !gApplication)
        return;
    fIdlesWith = gApplication;
    gApplication->InstallCohandler(this, true);
    auto keys = std::make_unique<TSlideShowKeys>(*this);
    // The application owns the behavior; the plain pointer is kept so that the destructor can
    // remove it before the show it refers to is gone.
    fKeys = keys.get();
    gApplication->AddBehavior(std::move(keys));
}

void TSlideShow::CloseLater(std::unique_ptr<TWindow>& window) {
    if (!window)
        return;
    window->Show(false);
    // The caller's pointer is null from here on, so PageView finds nothing and a second call for
    // the same window returns at the first test.
    fClosing.push_back(std::move(window));
    // The timer's call holds no window: were the event loop over before it ran, Qt would free it
    // under its posted-event lock, which a widget's destructor waits on. What is left goes with
    // the show, before the application.
    QTimer::singleShot(0, [this, alive = std::weak_ptr<bool>(fAlive)] {
        if (!alive.expired())
            fClosing.clear();
    });
}

// Looked up at each call and not stored, so it turns null as soon as the page window has been
// handed to CloseLater.
TSlideShowMainView* TSlideShow::PageView() const {
    return fPageWindow ? findSubViewAs<TSlideShowMainView>(*fPageWindow, kPageView) : nullptr;
}

void TSlideShow::OpenControlWindow() {
    AttachToApplication();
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
    SetStatus("");
}

void TSlideShow::ShowStartTitle() {
    setButtonTitle(fControlWindow.get(), kStartButton, fActive ? "&Stop" : "&Start");
    setButtonTitle(fControlWindow.get(), kPauseButton, fPaused ? "&Resume" : "&Pause");
}

// Starting a running show is allowed: it reads the settings again, ends a pause and asks for a
// page at once, but makes no second window. The page comes at once because the timer is backdated:
// at tick 1000 with a delay of 240 it is told 759, which is 241 ticks ago, so the next idle finds
// the page due.
void TSlideShow::StartSlideShow(bool start) {
    if (start) {
        const tSlideShowPrefStruct& settings = *getMySlideShowPrefs();
        fDelay = settings.slideDelay;
        fGridMode = settings.expertMode != 0;
        // Zero or negative settings become 1, so the grid has at least one cell.
        fRows = std::max<short>(settings.gridRows, 1);
        fColumns = std::max<short>(settings.gridColumns, 1);
        // Fixed for the length of a run: the stop must undo what the start did, and the menu bar
        // and page window depend on this choice.
        if (!fActive)
            fOnDisplays = settings.useExternalDisplays != 0 && useExternalVideoMonitors();
        // Stays set after a stop, so Enter can still bring the controls up once a show has been
        // started.
        fIdleWanted = true;
    }
    if (!fControlWindow)
        return;
    AttachToApplication();
    if (start && !fActive) {
        // On the extra displays the pages go to the displays' own windows.
        if (fGridMode && !fOnDisplays) {
            HideMenuBar();
            fPageWindow = NewTemplateWindowOrNull(kSlideShowWindowViewID);
            if (auto* window = dynamic_cast<TSlideShowWindow*>(fPageWindow.get()))
                window->SetSlideShow(this);
            if (TSlideShowMainView* page = PageView()) {
                page->Setup(fRows, fColumns);
                // The handler may hold the bare show because the show owns the page window, both
                // while it is open and while it waits to be freed.
                page->SetCellClickHandler([this](std::size_t cell) { CellClicked(cell); });
            }
            // The page fills the display: the floating windows (the strip, the toolbar, the
            // review's palettes) would lie over its cells, so they go while it is up.
            fHiddenForPage.Hide({kSlideControlWindowID, kSlideShowWindowID, fourCC("vdeo"), fourCC("show")});
            if (fPageWindow)
                fPageWindow->Show(true);
        }
        fControlWindow->Show(true);
    } else if (!start && fActive) {
        if (fGridMode && !fOnDisplays)
            ShowMenuBar();
        fHiddenForPage.ShowAgain();
        // A page being filled finishes its cell first; the window goes once it has.
        if (!fCreatingPage)
            CloseLater(fPageWindow);
        fControlWindow->Show(false);
    }
    fPaused = false;
    // Comes before the title and the status, as both are worked out from fActive.
    Activate(start);
    ShowStartTitle();
    SetStatus("");
    // The first page at once.
    if (start)
        fTimer.PageShown(fTicks() - UInt32(std::max<SInt16>(fDelay, 0)) - 1);
}

bool TSlideShow::DoEnterKey() {
    if (!fControlWindow || !fIdleWanted || fOnDisplays || getMySlideShowPrefs()->useExternalDisplays == 0)
        return false;
    // A control window that is shown but lies behind another is brought forward; only the front
    // one is hidden.
    if (fControlWindow->IsShown() && frontWindow() == fControlWindow.get()) {
        fControlWindow->Show(false);
    } else {
        fControlWindow->Show(true);
        fControlWindow->Select();
        SetStatus("");
    }
    return true;
}

// Switches just the idling and the flag; StartSlideShow is what also looks after the windows, the
// menu bar and the timer.
void TSlideShow::Activate(bool on) {
    SetIdleFreq(on ? kSlideShowIdleTicks : kNeverIdle);
    fActive = on;
}

// The timer runs on during a pause. With a delay of 240, a page shown at tick 1000, paused at 1100
// and resumed at 2000 gives way to the next one at the first idle.
void TSlideShow::TogglePause() {
    if (!fActive)
        return;
    fPaused = !fPaused;
    ShowStartTitle();
    SetStatus("");
}

// The line is made from the text and the state flags together, so a caller changes the flags first
// and calls this after.
void TSlideShow::SetStatus(const std::string& text) {
    // Set while hidden too: the floating windows shown again bring the window back as it is.
    if (!fControlWindow)
        return;
    if (auto* status = findSubViewAs<TStaticText>(*fControlWindow, kStatusText))
        status->SetText(slideShowStatus(text, fActive, fCreatingPage, fPaused));
}

bool TSlideShow::DoIdle(IdlePhase phase) {
    if (phase != idleContinue || !fActive || fPaused || fCreatingPage)
        return false;
    if (!fTimer.Due(fTicks(), fDelay))
        return false;
    // Decoding lets other events run, so idling is parked to keep a second page from being started
    // inside the first.
    SetIdleFreq(kNeverIdle);
    // A copy of the shared flag outlives the show: if the show is destroyed while the page is
    // made, its members can't be read any more, but this can.
    const std::shared_ptr<bool> alive = fAlive;
    ShowNextPage();
    if (!*alive)
        return false;
    // Taken after the page was drawn: a slow page is shown its whole delay too.
    fTimer.PageShown(fTicks());
    // A show stopped during the page stays parked; setting the frequency regardless would undo
    // what Activate(false) did.
    if (fActive)
        SetIdleFreq(kSlideShowIdleTicks);
    return false;
}

void TSlideShow::ShowNextPage() {
    if (fGridMode) {
        NextPage();
        return;
    }
    // Outside grid mode the review window is the show's only screen, so the show ends when that
    // window is not found.
    if (TPreviewImageWindow* review = findPreviewImageWindow())
        review->ShowNextSlide();
    else
        StartSlideShow(false);
}

void TSlideShow::NextPage() {
    // A step asked for while a page is being made is dropped, not queued.
    if (fCreatingPage)
        return;
    if (fOnDisplays)
        FillDisplayPage();
    else if (TSlideShowMainView* page = PageView())
        FillPage(*page);
}

void TSlideShow::PreviousPage() {
    if (!fGridMode) {
        if (TPreviewImageWindow* review = findPreviewImageWindow())
            review->ShowPreviousSlide();
        return;
    }
    // Going back means moving the position and then filling forward from it. During a page this
    // has no lasting effect: NextPage returns at once and the filler sets the position anew when
    // it ends.
    fNextImagePosition = previousPagePosition(fNextImagePosition, fColumns);
    NextPage();
}

bool TSlideShow::LoadCells(const std::vector<short>& imageNumbers, const std::vector<QRect>& frames, qreal ratio,
                           const std::function<void(std::size_t, tSlideCell)>& shown) {
    TVORNFileHandler* handler = getCurrentInputHandler();
    const short count = handler ? slideImagesOf(*handler).count : short(0);
    const SInt16 imageSize = getMySlideShowPrefs()->slideImageSize;
    const std::shared_ptr<bool> alive = fAlive;
    // Zero stands for no image, so a click on a cell that is blank or not yet reached closes the
    // page without a jump.
    fPageImages.assign(imageNumbers.size(), 0);
    for (std::size_t index = 0; index < imageNumbers.size() && index < frames.size(); ++index) {
        tSlideCell cell;
        TImageFileObject* image =
            handler && imageNumbers[index] <= count ? handler->GetImage(imageNumbers[index]) : nullptr;
        if (image) {
            cell.image = imageNumbers[index];
            fPageImages[index] = cell.image;
            SetStatus("Loading Image: " + image->GetFileName().toUtf8());
            // File, rotation and room are copied into locals on the event thread, so the decoding
            // thread does not touch the image object.
            const FSSpec file = image->GetFileSpec();
            const float rotation = image->IsStaticImage() ? 0 : image->GetRotation();
            // Frames are in logical pixels and the ratio turns them into the screen's own: a frame
            // of 400 by 300 at ratio 2 is decoded for 800 by 600.
            const Point room = roomFor(imageSize, frames[index].size() * ratio);
            vorn::tOwnedOffscreen picture;
            vorn::runOffEventThread([&] { picture = loadAdjustedReviewPicture(file, rotation, room); });
            // The show was destroyed during the decode; neither its members nor the callback may
            // be used now.
            if (!*alive)
                return false;
            cell.picture = offscreenToImage(picture.get());
            cell.captions = imageCaptions(image);
        }
        // Called for a missing image too, with an empty cell, in order and once for each index
        // reached. FillDisplayPage relies on this, as it appends the cells and ignores the index.
        shown(index, std::move(cell));
        // A click or a stop meanwhile ends the page after this cell.
        if (fClickedCell || !fActive)
            break;
    }
    // Also true for a page cut short by a click or a stop; the caller tells these apart by
    // fClickedCell and fActive.
    return true;
}

void TSlideShow::FillPage(TSlideShowMainView& page) {
    TVORNFileHandler* handler = getCurrentInputHandler();
    if (!handler)
        return;
    const tSlideImages images = slideImagesOf(*handler);
    const bool markedOnly = slideShowMarkedOnly(getMySlideShowPrefs()->markedImagesOnly != 0, images);
    const std::vector<QRect> frames = page.Cells();
    const tSlidePage next = nextSlidePage(fNextImagePosition, short(frames.size()), markedOnly, images);
    // With nothing new to show, the page on screen and the position stay as they are.
    if (next.unchanged || frames.empty())
        return;
    const qreal ratio = widgetOf(page) ? widgetOf(page)->devicePixelRatioF() : 1.0;
    fCreatingPage = true;
    // Forgets a click kept from an earlier page, which would otherwise end this one after its
    // first cell.
    fClickedCell.reset();
    page.ClearSlideCells();
    // False means the show is gone, so the return leaves even fCreatingPage uncleared.
    if (!LoadCells(next.images, frames, ratio,
                   [&page](std::size_t index, tSlideCell cell) { page.SetSlideCell(index, std::move(cell)); }))
        return;
    // Cleared before the kept click is replayed, or CellClicked would only store it again.
    fCreatingPage = false;
    fNextImagePosition = next.position;
    if (fClickedCell) {
        CellClicked(*fClickedCell);
    } else if (!fActive) {
        // A stop during the page left the window open for the filler, so it is closed here.
        CloseLater(fPageWindow);
    }
    SetStatus("");
}

std::vector<TExternalDisplayPane*> TSlideShow::DisplayPanes() const {
    // Asked again for every page: the settings window may have closed or opened the displays'
    // windows meanwhile.
    std::vector<TExternalDisplayPane*> panes;
    const TExternalVideoWindowServer* server = getTExternalVideoWindowServer();
    if (!server || !useExternalVideoMonitors())
        return panes;
    // Displays without a pane are skipped, so the list can be shorter than the number of devices.
    for (short number :
         slideShowDisplayOrder(server->GetNumberOfExternalDevices(), getMyExternalVideoPref()->shiftDirection))
        if (TExternalDisplayPane* pane = server->Pane(number))
            panes.push_back(pane);
    return panes;
}

void TSlideShow::FillDisplayPage() {
    TVORNFileHandler* handler = getCurrentInputHandler();
    const std::vector<TExternalDisplayPane*> panes = DisplayPanes();
    if (!handler || panes.empty())
        return;
    TExternalDisplayPane& first = *panes.front();
    const Rect extent = first.Extent();
    const QSize size(extent.right - extent.left, extent.bottom - extent.top);
    if (size.isEmpty())
        return;
    const tSlideImages images = slideImagesOf(*handler);
    const bool markedOnly = slideShowMarkedOnly(getMySlideShowPrefs()->markedImagesOnly != 0, images);
    const std::vector<QRect> frames = slideShowCells(size, fRows, fColumns);
    const tSlidePage next = nextSlidePage(fNextImagePosition, short(frames.size()), markedOnly, images);
    if (next.unchanged || frames.empty())
        return;
    // From the far end back, each display takes the page of the one before it; the oldest goes.
    for (std::size_t index = panes.size() - 1; index > 0; --index) {
        // Working backwards, each page is taken before its display receives another. With pages C,
        // B, A from the newest display on, the last takes B, the middle one takes C, A is dropped
        // and the first is free for the new page. A single display skips the loop.
        panes[index]->SetDrawInfo(TExternalWindowInfo{});
        panes[index]->SetShowImage(true);
        panes[index]->AdoptDrawOffscreen(panes[index - 1]->TakeDrawOffscreen());
    }
    first.SetDrawInfo(TExternalWindowInfo{});
    first.SetShowImage(true);
    fCreatingPage = true;
    fClickedCell.reset();
    std::vector<tSlideCell> cells;
    // The page is painted again after each cell, so the display fills as the pictures come.
    const bool whole = LoadCells(next.images, frames, 1.0, [&](std::size_t, tSlideCell cell) {
        // The list grows by one cell per call, so until the page is whole it is drawn with fewer
        // cells than frames.
        cells.push_back(std::move(cell));
        QImage page(size, QImage::Format_RGB32);
        // A new QImage has undefined pixels, which would show in the gaps and in the cells still
        // to come.
        page.fill(Qt::black);
        QPainter painter(&page);
        drawSlideCells(painter, frames, cells, false);
        // Painting has to be finished before pageOffscreen reads the pixels.
        painter.end();
        first.AdoptDrawOffscreen(pageOffscreen(page));
    });
    if (!whole)
        return;
    fCreatingPage = false;
    fNextImagePosition = next.position;
    SetStatus("");
}

void TSlideShow::CellClicked(std::size_t cell) {
    if (fCreatingPage) {
        // The loader sees this after the cell in hand and ends the page; of several clicks the
        // last one counts.
        fClickedCell = cell;
        return;
    }
    CloseAndJumpToImage(cell < fPageImages.size() ? fPageImages[cell] : 0);
}

void TSlideShow::CloseAndJumpToImage(short image) {
    StartSlideShow(false);
    // Needed when the show was already stopped in mid-page, as StartSlideShow then skips its
    // closing branch. After an ordinary stop the pointer is already null and this does nothing.
    CloseLater(fPageWindow);
    if (image <= 0 || getMySlideShowPrefs()->announceImageOnClose == 0)
        return;
    TVORNFileHandler* handler = getCurrentInputHandler();
    TImageFileList* list = handler ? handler->GetFileList() : nullptr;
    if (TImageFileObject* shown = handler ? handler->GetImage(image) : nullptr; shown && list)
        list->Changed(cJumpToImage, shown);
}

void TSlideShow::CloseWindows() {
    // The review's floating windows close with it: none is shown again on the way.
    fHiddenForPage.Forget();
    // Has to run while the control window is still held: without one StartSlideShow returns early
    // and the show would stay active.
    StartSlideShow(false);
    // The next sitting's show starts from its first image.
    fNextImagePosition = 0;
    CloseLater(fPageWindow);
    CloseLater(fControlWindow);
}

void TSlideControlWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<const TView*>(source);
    // A source that is not a view gives 0, which matches no button and goes to the base class.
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
        // Stopping a running show has just hidden this window, so it is shown again for the next
        // start.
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
        // The preferences window opens on its slide-show panel.
        gLastSelectedPreference = getItemNumberFromConstant(kSlideShowPanel);
        // Posted and not run here, so the panel chosen above is in place and this handler has
        // returned before the command is carried out.
        postMenuCommand(kPreferencesCommand);
        return;
    case kCloseButton:
        Close();
        return;
    default:
        TAlignWindow::DoEvent(eventNumber, source);
    }
}

void TSlideControlWindow::Close() {
    if (fShow)
        fShow->StartSlideShow(false);
    TAlignWindow::Close();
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
    switch (event.character) {
    case 27:
        fShow->StartSlideShow(false);
        return;
    // 28 and 30 are the left and up arrows.
    case 28:
    case 30:
        fShow->PreviousPage();
        return;
    // 29 and 31 are the right and down arrows.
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

// The base class is not called: the stop hides the window and queues it for freeing, or leaves it
// to the filler when a page is being made.
void TSlideShowWindow::Close() {
    if (fShow)
        fShow->StartSlideShow(false);
}

// Has to run before the first window is made from a template, which finds its class by the
// registered name; without it the casts to these types fail and no show is bound to the windows.
void registerSlideShowWindowClasses() {
    registerViewClass<TSlideControlWindow>("TSlideControlWindow");
    registerViewClass<TSlideShowWindow>("TSlideShowWindow");
}

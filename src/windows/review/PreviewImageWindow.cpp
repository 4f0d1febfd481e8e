#include "windows/review/PreviewImageWindow.h"

#include "windows/chromakey/CKFolderWindow.h"
#include "windows/droppage/DropPreviewImage.h"
#include "windows/droppage/DropToolWindows.h"
#include "windows/droppage/DropView.h"
#include "imaging/OwnedOffscreen.h"
#include "windows/layout/GraphicCategoryWindows.h"
#include "windows/layout/OverlayWindows.h"
#include "platform/files/FileSpecs.h"
#include "platform/framework/Alerts.h"
#include "platform/framework/EventThread.h"
#include "platform/framework/KeyEvents.h"
#include "platform/framework/MenuBar.h"
#include "platform/framework/PostedCommands.h"
#include "windows/framework/ClearPlacement.h"
#include "windows/framework/Controls.h"
#include "windows/framework/OffscreenPicture.h"
#include "windows/framework/ScreenDisplays.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowStacking.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/Failure.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "preferences/general/GraphicsFolderSettings.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "preferences/general/SlideShowSettings.h"
#include "preferences/printers/SpoolFolderSettings.h"
#include "review/CaptureStationDriver.h"
#include "review/ImageSizeLabel.h"
#include "review/ReviewCommands.h"
#include "review/ReviewModeSwitch.h"
#include "review/ReviewModes.h"
#include "review/ReviewNavigation.h"
#include "review/ReviewPicture.h"
#include "review/ReviewPlacement.h"
#include "review/ReviewPrinting.h"
#include "windows/review/AdjustmentPanelWindow.h"
#include "windows/review/CameraPreviewView.h"
#include "windows/review/ExternalDisplayWindow.h"
#include "windows/review/OneUpPreviewView.h"
#include "layout/drawing/SlotPictureSource.h"
#include "windows/review/PackageChoiceWindow.h"
#include "windows/review/PreviewImageView.h"
#include "windows/review/PrintToolbarWindow.h"
#include "windows/review/ReviewKeyEvents.h"
#include "windows/review/SlideShow.h"
#include "windows/review/ThumbnailStripWindow.h"
#include "settings/CanvasModel.h"
#include "settings/CanvasSettingsRegistration.h"
#include "settings/Packages.h"
#include "settings/SettingsPasses.h"
#include "windows/shared/SharedWindows.h"
#include "sittings/ChangeCodes.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/operator/UserMessages.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <limits>

namespace {

constexpr OSType kBarHolder = fourCC("bhld");
constexpr OSType kMainViewHolder = fourCC("mhld");
constexpr OSType kBar = fourCC("wbar");
constexpr OSType kModePopup = fourCC("pmod");
constexpr OSType kResetPopup = fourCC("rset");
constexpr OSType kPageImagePopup = fourCC("pop9");
constexpr OSType kFolderText = fourCC("fold");
constexpr OSType kReturnButton = fourCC("rtrn");
constexpr OSType kShownPicture = fourCC("cpic");
constexpr OSType kPairPicture = fourCC("pvim");
constexpr OSType kFileLabel = fourCC("file");
constexpr OSType kFirstOfPair = fourCC("ctr1");
constexpr OSType kSecondOfPair = fourCC("ctr2");
constexpr OSType kPageContent = fourCC("cont");
constexpr OSType kPageView = fourCC("view");
constexpr OSType kEditButton = fourCC("edit");
constexpr OSType kSaveButton = fourCC("save");
constexpr OSType kAddGraphicButton = fourCC("addg");
constexpr OSType kChromaKeyButton = fourCC("chtm");
constexpr OSType kPackageButtonsWindow = fourCC("pabu");
constexpr OSType kSchoolWindow = fourCC("spho");
constexpr OSType kChromaKeyTemplateWindow = fourCC("cktw");
constexpr OSType kThumbnailStrip = fourCC("tnwd");
constexpr OSType kExternalDisplay = fourCC("vdeo");
constexpr OSType kCameraStatusWindow = fourCC("cams");

constexpr long kReturnToMainCommand = 1000;
constexpr SInt16 kReviewMenuID = 136;
constexpr long kCameraStatusCommand = 1086;
constexpr short kClearImageAlert = 1043;
constexpr short kClearImageItem = 1;
constexpr const char* kWindowTitle = "Image Preview Window";

// The page popup's item that a page key stands for.
short pageCommandOfKey(tReviewKeyAction action) {
    switch (action) {
    case tReviewKeyAction::pageResetTemplate:
        return 3;
    case tReviewKeyAction::pageFillAsDefault:
        return 4;
    case tReviewKeyAction::pagePrevious:
        return 5;
    default:
        return 6;
    }
}

// The windows the review window leaves behind when it goes, in the order they are closed: those
// it made around itself, then the tool windows of its views.
constexpr OSType kWindowsClosedFirst[] = {fourCC("nupc"), kPackageButtonsWindow, fourCC("noto"), kThumbnailStrip,
                                          fourCC("swmd")};
constexpr OSType kWindowsClosedAfter[] = {fourCC("rgbw"), fourCC("icbw"), fourCC("slid"), fourCC("fiin"),
                                          fourCC("slow"), kSchoolWindow,  fourCC("ckto"), kChromaKeyTemplateWindow};

bool isFloatingWindow(const TWindow& window) {
    const QWidget* widget = widgetOf(window);
    return widget && widget->isVisible() && widget->windowType() == Qt::Tool;
}

void closeWindowIfOpen(OSType identifier) {
    if (TWindow* window = findWindowByIdentifier(identifier))
        window->Close();
}

void showSubView(TView* within, OSType identifier, bool shown) {
    if (!within)
        return;
    if (auto* control = findSubViewAs<TControl>(*within, identifier))
        control->Show(shown);
}

SInt16 clampedCoordinate(SInt32 value) {
    return SInt16(std::clamp<SInt32>(value, std::numeric_limits<SInt16>::min(), std::numeric_limits<SInt16>::max()));
}

Rect clampedRect(const tGlobalRect& area) {
    return Rect{clampedCoordinate(area.top), clampedCoordinate(area.left), clampedCoordinate(area.bottom),
                clampedCoordinate(area.right)};
}

// The window's keys, before the framework's own key handling (which knows no function keys, page
// keys or keypad Enter) and before Qt's: a key the window takes goes no further.
class CReviewKeyFilter : public QObject {
public:
    CReviewKeyFilter(TWindow& window, QObject* parent) : QObject(parent), fWindow(window.Reference()) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* window = static_cast<TPreviewImageWindow*>(fWindow.get());
        const std::optional<tReviewKey> key = reviewKeyOf(static_cast<QKeyEvent&>(*event));
        // Tab is the window's wherever the keys are in it (CReviewTabFilter).
        if (!window || !key || key->character == kTabCharacter)
            return false;
        bool taken = false;
        runAsEvent([&] { taken = window->HandleReviewKey(*key); });
        if (!taken)
            window->KeyPassedOn(key->character);
        return taken;
    }

private:
    CHandlerRef fWindow;
};

// Tab hides and shows the floating windows from wherever the keys are in the window: left to Qt,
// it would move the focus onto a bar button, which the next Space would press.
class CReviewTabFilter : public QObject {
public:
    CReviewTabFilter(TWindow& window, QWidget& widget) : QObject(&widget), fWindow(window.Reference()), fWidget(widget) {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto& press = static_cast<QKeyEvent&>(*event);
        const auto* widget = qobject_cast<QWidget*>(receiver);
        if (!widget || widget->window() != &fWidget)
            return false;
        auto* window = static_cast<TPreviewImageWindow*>(fWindow.get());
        const std::optional<tReviewKey> key = reviewKeyOf(press);
        // The one-up picture's framing keys too: a focused button would move the focus with them.
        if (!window || !key || (press.key() != Qt::Key_Tab && !window->FramesWithKey(*key)))
            return false;
        bool taken = false;
        runAsEvent([&] { taken = window->HandleReviewKey(*key); });
        return taken;
    }

private:
    CHandlerRef fWindow;
    QWidget& fWidget;
};

} // namespace

// The window's ear on the sitting's image list.
class TPreviewImageWindow::CListWatch : public MDependent_AC {
public:
    explicit CListWatch(TPreviewImageWindow& window) : fWindow(window) {}
    void DoUpdate(long change, MDependable_AC*, void* object) override { fWindow.ListChanged(change, object); }

private:
    TPreviewImageWindow& fWindow;
};

TPreviewImageWindow* findPreviewImageWindow() {
    return dynamic_cast<TPreviewImageWindow*>(findWindowByIdentifier(kPreviewImageWindowID));
}

TPreviewImageWindow::TPreviewImageWindow() : TWindow(kPreviewImageWindowID) {}

// Undoes what the window set up, in this order: the windows it made around itself, the input
// handler's menu, the tool windows, the floating windows still shown, the camera window and the
// handler's return to the main screen, the main views; then the images given an address in a
// running sitting go into the upload folder and the settings are read again from the store.
TPreviewImageWindow::~TPreviewImageWindow() {
    *fAlive = false;
    EndSchoolPreview();
    if (fWatchedList && fListWatch)
        fWatchedList->RemoveDependent(fListWatch.get());
    for (OSType identifier : kWindowsClosedFirst)
        closeWindowIfOpen(identifier);
    fBackdrop.reset();
    fPrintToolbar.reset();
    fThumbnailStrip.reset();
    RemoveMenuFromBar(kReviewMenuID);
    TVORNFileHandler* handler = getCurrentInputHandler();
    if (handler)
        handler->UnInstallMenu();
    for (OSType identifier : kWindowsClosedAfter)
        closeWindowIfOpen(identifier);
    for (TWindow* window : windowsFrontToBack())
        if (window != this && window->GetIdentifier() != kExternalDisplay && isFloatingWindow(*window))
            window->Show(false);
    closeWindowIfOpen(kCameraStatusWindow);
    if (handler)
        handler->ExitToMain();
    for (SInt16 mode = kSingleImageReviewMode; mode <= kOneUpReviewMode; ++mode)
        DestroyPreviewMainView(mode);
    if (handler && handler->IsStartSitting() && !fEmailAddress.empty())
        SaveAddressedImagesForUpload(*handler);
    // Settings changed while reviewing and not saved are dropped.
    ReadPreferences();
}

void TPreviewImageWindow::DoPostCreate() {
    TWindow::DoPostCreate();
    // While review runs, the settings read again keep the printer and canvas it prints on.
    fHooks.Install(gReviewWindowOpenQuery, tReviewWindowOpenQuery(+[] { return true; }));
    if (QWidget* widget = widgetOf(*this)) {
        widget->installEventFilter(new CReviewKeyFilter(*this, widget));
        new CReviewTabFilter(*this, *widget);
        widget->setFocusPolicy(Qt::StrongFocus);
    }
    CreateTestWindowBar();
    PlaceOnDisplay();
    fPrintToolbar = openPrintToolbar(*this);
    InstallNewMenu(kReviewMenuID);
    if (TVORNFileHandler* handler = getCurrentInputHandler()) {
        handler->InstallMenu();
        fWatchedList = handler->GetFileList();
        if (fWatchedList) {
            fListWatch = std::make_unique<CListWatch>(*this);
            fWatchedList->AddDependent(fListWatch.get());
        }
        // The camera status window follows a running sitting.
        if (handler->IsStartSitting())
            postMenuCommand(kCameraStatusCommand, 0);
    }
    // Each review window starts the capture station afresh, from its first state.
    fCaptureStation = startCaptureStationIfWanted();
    // A stored mode outside 1 to 6 would leave the window without a main view.
    const SInt16 preferred = getMyPreviewPrefs()->previewMode;
    fMode = kOneUpReviewMode;
    DoModeChange(isReviewMode(preferred) ? preferred : kSingleImageReviewMode, true);
    fThumbnailStrip = openThumbnailStrip();
    fHooks.Install(gCategoryChanged, [self = Reference()] {
        if (auto* window = dynamic_cast<TPreviewImageWindow*>(self.get()))
            window->GraphicsCategoryChanged();
    });
    if (getMySelectOverlayfolderPrefs()->openCategoryWindow != 0)
        OpenGraphicsCategoryWindow();
    if (getMySlideShowPrefs()->startWithReviewWindow != 0)
        DoMenuCommand(cSlideShowControls);
    OpenBackdrop();
    DoMenuCommand(cCheckStudentDatabase);
}

void TPreviewImageWindow::OpenBackdrop() {
    // This window's native window made before the backdrop's: where windows cannot be restacked
    // (the offscreen display) the older one lies over the newer.
    if (QWidget* own = widgetOf(*this))
        (void)own->winId();
    try {
        fBackdrop = NewTemplateWindow(kReviewBackdropViewID);
    } catch (const TFailure&) {
        return;
    }
    auto* backdrop = dynamic_cast<TNoTouchWindow*>(fBackdrop.get());
    QWidget* widget = fBackdrop ? widgetOf(*fBackdrop) : nullptr;
    if (!backdrop || !widget) {
        fBackdrop.reset();
        return;
    }
    backdrop->SetOwner(this);
    // Its pattern 'patn' already covers the display (TNoTouchWindow).
    backdrop->Show(true);
    // Sent behind this window: below it on the screen and after it in the window order, over
    // other programs' windows.
    sendWindowBehindOwnWindows(*widget);
    NoteActivated();
}

void TPreviewImageWindow::PlaceOnDisplay() {
    QWidget* widget = widgetOf(*this);
    if (!widget)
        return;
    const std::optional<tGlobalRect> display = displayHolding(*widget);
    if (!display || display->width() < 1 || display->height() < 1)
        return;
    const Rect screen = clampedRect(*display);
    fWideScreen = isWideScreen(screen);
    // The print toolbar floats under the strip: shown, the window goes below it.
    std::optional<Rect> toolbar;
    if (const QWidget* bar = fPrintToolbar ? widgetOf(*fPrintToolbar) : nullptr; bar && bar->isVisible())
        toolbar = clampedRect(globalRectOf(bar->geometry()));
    const Rect frame = reviewWindowFrame(screen, thumbnailStripHeight(getMyPreviewPrefs()->thumbnailSize), fMode,
                                         toolbar, clampedCoordinate(widget->minimumHeight()));
    widget->setGeometry(frame.left, frame.top, frame.width(), frame.height());
}

// --- Main views and the bar ---

TView* TPreviewImageWindow::GetPreviewMainView(SInt16 mode) {
    const std::optional<tReviewMainView> kind = reviewMainViewOf(mode);
    return kind ? FindSubView(kind->identifier) : nullptr;
}

void TPreviewImageWindow::DestroyPreviewMainView(SInt16 mode) {
    TView* view = GetPreviewMainView(mode);
    if (view && view->GetSuperView())
        (void)view->GetSuperView()->RemoveSubView(view);
}

TView* TPreviewImageWindow::CreatePreviewMainView(SInt16 mode) {
    const std::optional<tReviewMainView> kind = reviewMainViewOf(mode);
    if (!kind)
        return nullptr;
    DestroyPreviewMainView(mode);
    TView* holder = FindSubView(kMainViewHolder);
    try {
        return NewTemplateView(kind->viewResource, holder ? *holder : *this);
    } catch (const TFailure&) {
        return nullptr;
    }
}

TView* TPreviewImageWindow::GetTestWindowBar() { return FindSubView(kBar); }

TView* TPreviewImageWindow::CreateTestWindowBar() {
    if (TView* bar = GetTestWindowBar())
        return bar;
    TView* holder = FindSubView(kBarHolder);
    TView* bar = nullptr;
    try {
        bar = NewTemplateView(kReviewWindowBarViewID, holder ? *holder : *this);
    } catch (const TFailure&) {
        return nullptr;
    }
    // The page popup's second item only separates its title from its commands.
    if (auto* reset = findSubViewAs<TPopup>(*bar, kResetPopup))
        if (auto* combo = widgetOf<QComboBox>(*reset); combo && combo->count() > 1) {
            combo->removeItem(1);
            combo->insertSeparator(1);
        }
    return bar;
}

// --- Mode, showing and the floating windows ---

TOneUpPreviewView* TPreviewImageWindow::OneUpView() {
    TView* main = fMode == kOneUpReviewMode ? GetPreviewMainView(fMode) : nullptr;
    return main ? findSubViewAs<TOneUpPreviewView>(*main, kShownPicture) : nullptr;
}

void TPreviewImageWindow::GetGraphicOfPreviewImage(tOneUpGraphic& graphic) {
    graphic = tOneUpGraphic{};
    const TOneUpPreviewView* oneUp = OneUpView();
    if (!oneUp)
        return;
    graphic.category = oneUp->GetGraphicCategory();
    graphic.graphicName = Str31::fromPascal(oneUp->GetGraphicName());
}

void TPreviewImageWindow::DoModeChange(SInt16 mode, bool force) {
    fSlidePair = {};
    tModeSwitchState state;
    state.currentMode = fMode;
    state.requestedMode = mode;
    state.force = force;
    const TWindow* strip = findWindowByIdentifier(kThumbnailStrip);
    state.thumbnailStripOpen = strip && strip->IsShown();
    state.wideScreen = fWideScreen;
    state.packageMode = fPackageMode;
    const tModeSwitchPlan plan = planReviewModeSwitch(state);
    TView* bar = GetTestWindowBar();
    auto* modePopup = bar ? findSubViewAs<TPopup>(*bar, kModePopup) : nullptr;
    if (plan.rebuild) {
        if (modePopup)
            modePopup->SetEnabled(false);
        DestroyPreviewMainView(fMode);
        fMode = plan.mode;
        CreatePreviewMainView(fMode);
        // The floating windows first: a print toolbar hidden for the mode leaves its room to the
        // window, one shown again takes it back. Mode 6 keeps a column free at the left: every
        // mode takes its own frame.
        ShowFloatWindows(plan.showFloatWindows, true);
        PlaceOnDisplay();
        if (plan.closeChromaKeyWindow) {
            closeWindowIfOpen(kChromaKeyTemplateWindow);
            fCKTemplateWindow.reset();
        }
        // The chroma-key pages add their template's name once they have one.
        if (plan.title != tReviewTitle::unchanged)
            ShowTitle(kWindowTitle);
        UpdateBar();
        if (auto* toolbar = dynamic_cast<TPrintToolbarWindow*>(fPrintToolbar.get()))
            toolbar->ShowMode();
        if (modePopup)
            modePopup->SetEnabled(true);
        showSubView(this, kEditButton, plan.showEdit);
        showSubView(this, kSaveButton, false);
        showSubView(this, kAddGraphicButton, plan.showAddGraphic);
        showSubView(this, kChromaKeyButton, plan.showChromaKeyTemplate);
        if (TWindow* packageButtons = findWindowByIdentifier(kPackageButtonsWindow)) {
            packageButtons->Show(plan.showPackageButtons);
            if (plan.showPackageButtons)
                packageButtons->Select();
        }
        if (IsSchoolPhotographyMode())
            if (TWindow* school = findWindowByIdentifier(kSchoolWindow))
                school->Show(plan.showSchoolWindow);
        if (isPageReviewMode(fMode)) {
            const std::optional<FSSpec> chosen =
                isComposedPageReviewMode(fMode) ? ChooseCKTemplateForPage() : std::nullopt;
            // Only a template the page was built from is offered as the default.
            if (DrawPage(plan.title == tReviewTitle::withTemplateName) && chosen)
                OfferChosenCKTemplateAsDefault(*chosen);
        }
        LoadPictures();
        KeepFloatingWindowsOffThePicture();
    }
    // Mode 6's template window comes with the page, also when the mode stays, with the keying
    // kept with the template.
    if (plan.openChromaKeyTemplates) {
        DoReviewControlEvent(kChromaKeyButton);
        LoadDefaultCKSettingsFromTemplate();
    }
    // The floating windows stood where the last mode had them: placed again as Reset Floating
    // Windows places them, off this mode's controls and picture.
    if (plan.rebuild)
        placeShownFloatingWindowsAsShownLater();
}

TDropView* TPreviewImageWindow::GetDropPage() {
    TView* main = isPageReviewMode(fMode) ? GetPreviewMainView(fMode) : nullptr;
    return main ? findDropView(*main) : nullptr;
}

bool TPreviewImageWindow::DrawPage(bool titleWithTemplate) {
    TDropView* page = GetDropPage();
    if (!page)
        return false;
    page->SetWindowMode(fMode);
    FSSpec templateFile;
    if (fMode == kDropPageReviewMode) {
        if (const tNewCanvasSizesVersion14* canvas = getCurrentCanvas()) {
            templateFile.vRefNum = canvas->templateVolume;
            templateFile.parID = canvas->templateFolderID;
            templateFile.name = canvas->templateFileName;
        }
    } else if (fTemplateSpec) {
        templateFile = *fTemplateSpec;
    }
    // The page's own switch by the image's orientation is followed, so that the template is
    // the page's when it is built again.
    const auto shownTitle = [this, titleWithTemplate](const FSSpec& file) {
        if (isComposedPageReviewMode(fMode) && fTemplateSpec)
            fTemplateSpec = file;
        if (titleWithTemplate)
            ShowTitle(std::string(kWindowTitle) + " - " + file.name.toUtf8());
    };
    page->SetTemplateSwitched(shownTitle);
    FollowPageLoading(*page);
    // A chroma-key page whose choice was cancelled stays empty without a word: the operator
    // knows there is no template.
    const bool cancelled = isComposedPageReviewMode(fMode) && templateFile.name.empty();
    const bool drawn = !cancelled && page->DrawViews(templateFile, isComposedPageReviewMode(fMode)) == noErr;
    // The title names only a template the page shows; without one nothing is there to edit.
    if (drawn)
        shownTitle(templateFile);
    else if (titleWithTemplate)
        ShowTitle(std::string(kWindowTitle) + " - ");
    if (isComposedPageReviewMode(fMode))
        if (auto* edit = findSubViewAs<TControl>(*this, kEditButton))
            edit->SetEnabled(drawn);
    WatchPagePopup();
    return drawn;
}

void TPreviewImageWindow::ShowFloatWindows(bool show, bool keepThumbnails) {
    if (show) {
        if (!fHiddenFloatWindows)
            return;
        // Remembered front first: shown back first, each keeps its place in the stack, and each is
        // placed among the ones shown before it as Reset Floating Windows placed it.
        for (auto identifier = fHiddenFloatWindows->rbegin(); identifier != fHiddenFloatWindows->rend(); ++identifier)
            if (TWindow* window = findWindowByIdentifier(*identifier))
                showLeavingTheKeys(*window);
        fHiddenFloatWindows.reset();
        // A tool window shown again may take the activation, and with it the menus and keys.
        if (IsShown())
            RegainControl();
        return;
    }
    std::vector<TWindow*> hiding;
    for (TWindow* window : windowsFrontToBack()) {
        const OSType identifier = window->GetIdentifier();
        // A window without an identifier could not be found again: it stays.
        if (window == this || identifier == 0 || identifier == kExternalDisplay ||
            (keepThumbnails && identifier == kThumbnailStrip) || !isFloatingWindow(*window))
            continue;
        hiding.push_back(window);
    }
    // Hidden again before they came back (a mode change, then a top bar): the earlier ones stay
    // remembered, or they would never come back.
    std::vector<OSType>& remembered = fHiddenFloatWindows ? *fHiddenFloatWindows : fHiddenFloatWindows.emplace();
    for (TWindow* window : hiding) {
        remembered.push_back(window->GetIdentifier());
        window->Show(false);
    }
}

void TPreviewImageWindow::ShowReview(bool show) {
    ShowFloatWindows(show, false);
    // The backdrop goes and comes with the window: left alone it would cover the display.
    if (fBackdrop) {
        fBackdrop->Show(show);
        if (QWidget* backdrop = show ? widgetOf(*fBackdrop) : nullptr)
            sendWindowBehindOwnWindows(*backdrop);
    }
    Show(show);
}

void TPreviewImageWindow::ShowTitle(const std::string& title) { SetTitle(title); }

void TPreviewImageWindow::UpdateBar() {
    TView* bar = GetTestWindowBar();
    if (!bar)
        return;
    const bool pageMode = fMode == kDropPageReviewMode;
    if (auto* placed = dynamic_cast<TTestWindowBarView*>(bar)) {
        placed->SetMasterWindow(this);
        placed->SetDoShowRSET(pageMode);
        placed->AlignItems();
    }
    // Out of sight below the bar is not enough: hidden, it takes no Tab either.
    showSubView(bar, kResetPopup, pageMode);
    if (auto* modePopup = findSubViewAs<TPopup>(*bar, kModePopup))
        modePopup->SetChosenItem(fMode);
    auto* folder = findSubViewAs<TStaticText>(*bar, kFolderText);
    if (!folder)
        return;
    std::string path;
    TVORNFileHandler* handler = getCurrentInputHandler();
    if (handler && handler->GetNumberOfFiles() > 0) {
        const long position = std::max(1L, GetShownPosition());
        std::filesystem::path file;
        if (TImageFileObject* image = handler->GetImage(position)) {
            const FSSpec spec = image->GetFileSpec();
            if (pathFromFSSpec(&spec, &file) == noErr)
                path = file.parent_path().string();
        }
    }
    folder->SetText(path);
    if (QWidget* widget = widgetOf(*folder))
        widget->setToolTip(QString::fromStdString(path));
}

// --- The sitting's images ---

void TPreviewImageWindow::SetNumberOfFiles(short count) {
    TVORNFileHandler* handler = getCurrentInputHandler();
    TImageFileList* list = handler ? handler->GetFileList() : nullptr;
    const tPreviewPrefStruct& prefs = *getMyPreviewPrefs();
    const long size = list ? list->GetSize() : 0;
    const long opening =
        openingReviewPosition(std::min<long>(count, size), fMode, prefs.scrollToNewest != 0, prefs.noShowNewImage != 0);
    UpdateBar();
    if (auto* strip = findThumbnailStrip())
        strip->Reload(prefs.scrollToNewest != 0);
    if (opening > 0)
        AnnounceShown(opening);
    else
        LoadPictures();
}

long TPreviewImageWindow::GetShownPosition() const {
    return fWatchedList && fShownImage ? fWatchedList->GetIdentityItemNo(fShownImage) : 0;
}

void TPreviewImageWindow::AnnounceShown(long position) {
    if (!fWatchedList)
        return;
    TImageFileObject* image = fWatchedList->At(position);
    if (!image)
        return;
    fWatchedList->Changed(cImageChosenByHand, nullptr);
    fWatchedList->Changed(cImageSelectedForDisplay, image);
}

void TPreviewImageWindow::ShowImage(TImageFileObject* image) {
    const long position = fWatchedList ? fWatchedList->GetIdentityItemNo(image) : 0;
    if (position < 1)
        return;
    SchoolImageShown(image);
    SetShownImage(image);
    if (TVORNFileHandler* handler = getCurrentInputHandler())
        handler->SetCurrentFile(short(position));
    UpdateBar();
    LoadPictures();
}

void TPreviewImageWindow::ClearShownImage() {
    SetShownImage(nullptr);
    LoadPictures();
}

void TPreviewImageWindow::SetShownImage(const TImageFileObject* image) {
    fShownImage = image;
    if (TThumbnailStripWindow* strip = findThumbnailStrip())
        strip->ShownImageChanged();
}

void TPreviewImageWindow::ListChanged(long change, void* object) {
    const long previous = fLastChange;
    fLastChange = change;
    switch (change) {
    case cImageSelectedForDisplay:
    case cJumpToImage:
        if (object)
            ShowImage(static_cast<TImageFileObject*>(object));
        if (object && change == cImageSelectedForDisplay && isPageReviewMode(fMode))
            ShowImageOnPage(*static_cast<TImageFileObject*>(object));
        return;
    case cImageAboutToLeave:
        if (object && object == fSchoolImage)
            fSchoolImage = nullptr;
        // The next image takes the leaving one's place once it is out.
        if (object && object == fShownImage) {
            const long position = GetShownPosition();
            SetShownImage(nullptr);
            fReplacePosition = position;
        }
        return;
    case cImageAdded:
        if (object && !isPageReviewMode(fMode) && (!fShownImage || ShowsNewCapture(previous)))
            ShowImage(static_cast<TImageFileObject*>(object));
        else
            // The shown image stays; its counter counts the new one at once.
            UpdateCounterValue();
        return;
    case cImageStateChanged:
        SchoolImageChanged(static_cast<const TImageFileObject*>(object));
        [[fallthrough]];
    case cManyImagesChanged:
        // A mark changed: the pair shows the marked images again.
        fSlidePair = {};
        LoadPictures();
        return;
    case cImageRotationChanged:
    case cReviewRotationSet:
        LoadPictures();
        return;
    case cImageRemoved:
    case cImageTakenOutWhileEmptying:
    case cImagesResorted:
    case cImageMovedToTop:
    case cImageMovedToBottom:
        break;
    default:
        return;
    }
    // The list changed under the shown image.
    if (fShownImage && GetShownPosition() < 1)
        SetShownImage(nullptr);
    if (!fShownImage && fReplacePosition > 0 && fWatchedList && fWatchedList->GetSize() > 0) {
        const long position = std::min(fReplacePosition, fWatchedList->GetSize());
        fReplacePosition = 0;
        ShowImage(fWatchedList->At(position));
        return;
    }
    fReplacePosition = 0;
    UpdateBar();
    LoadPictures();
}

bool TPreviewImageWindow::ShowsNewCapture(long previousChange) const {
    // Only a capture the camera's handler announced: images added from a card or a folder stay
    // where the operator is.
    const TVORNFileHandler* handler = getCurrentInputHandler();
    return previousChange == cAcquiringImage && getMyInputPrefs()->showNewImages == 1 && handler &&
           handler->IsStartSitting() && isSingleImageReviewMode(fMode) && IsShown();
}

void TPreviewImageWindow::RotateSelectedImage(bool portrait) {
    // The turn that brings the picture as shown to the orientation asked for.
    const auto turnFor = [portrait](GWorldPtr shown) {
        Rect bounds;
        GetPortBounds(shown, &bounds);
        return rotationCommandFor(portrait, bounds.width() > bounds.height(), getMyInputPrefs()->defaultRotation);
    };
    if (isPageReviewMode(fMode)) {
        // As the image view's own Rotate: on the page the image itself turns, a group photo in
        // its view only.
        TDropPreviewImage* node = SelectedOrFirstPageImage();
        if (GWorldPtr shown = node && node->GetNode().HasImage() ? node->GetPicture().Preview() : nullptr)
            node->Turn(turnFor(shown));
        return;
    }
    TImageFileObject* image = nullptr;
    TOffscreenPicture* view = nullptr;
    TView* main = GetPreviewMainView(fMode);
    if (!main)
        return;
    if (fMode == kTwoImagesReviewMode) {
        TVORNFileHandler* handler = getCurrentInputHandler();
        const short first = handler ? handler->GetMarkedImageNumber(1) : -1;
        image = handler && first > 0 ? handler->GetImage(first) : nullptr;
        if (TView* left = main->FindSubView(kFirstOfPair))
            view = findSubViewAs<TOffscreenPicture>(*left, kPairPicture);
    } else {
        image = fWatchedList ? fWatchedList->At(GetShownPosition()) : nullptr;
        view = findSubViewAs<TOffscreenPicture>(*main, kShownPicture);
    }
    GWorldPtr shown = view ? view->GetOffscreen() : nullptr;
    if (!image || !shown)
        return;
    image->Rotate(turnFor(shown));
    if (fWatchedList)
        fWatchedList->Changed(cImageRotationChanged, image);
}

bool TPreviewImageWindow::FramesWithKey(const tReviewKey& key) {
    if (isSlideShowActive())
        return false;
    const tReviewKeyAction action = decideReviewKey(key, KeyState()).action;
    return action == tReviewKeyAction::shiftPicture || action == tReviewKeyAction::zoomPictureIn ||
           action == tReviewKeyAction::zoomPictureOut;
}

tReviewKeyState TPreviewImageWindow::KeyState() {
    TVORNFileHandler* handler = getCurrentInputHandler();
    tReviewKeyState state;
    state.mode = fMode;
    state.schoolMode = IsSchoolPhotographyMode();
    state.sittingRunning = handler && handler->IsStartSitting();
    state.packageCount = GetNumberOfPackages();
    // The settings keep no switch for it: with the school window open keypad Enter prints the order.
    state.printOrderOnEnter = true;
    state.schoolViewPresent = state.schoolMode && fSchoolWindow != nullptr;
    const TOneUpPreviewView* oneUp = OneUpView();
    state.oneUpShowsImage = oneUp && oneUp->GetImage() && oneUp->GetOffscreen();
    state.oneUpFramed = state.oneUpShowsImage && oneUp->IsEditing();
    return state;
}

bool TPreviewImageWindow::HandleReviewKey(const tReviewKey& key) {
    // A running slide show has the keys (Enter shows and hides its controls).
    if (isSlideShowActive())
        return false;
    TVORNFileHandler* handler = getCurrentInputHandler();
    TOneUpPreviewView* oneUp = OneUpView();
    const tReviewKeyDecision decision = decideReviewKey(key, KeyState());
    if (CollectBarcodeKey(key, decision.action != tReviewKeyAction::passOn || decision.inputHandlerFirst))
        return true;
    // Space: the input handler acts first (a tethered camera takes a picture), the window goes on.
    if (decision.inputHandlerFirst && handler)
        handler->DoHandleMyKeys(key.character);
    if (decision.askToResetShownImage && fShownImage && Alert(kClearImageAlert) == kClearImageItem)
        ClearShownImage();
    tReviewStep step;
    switch (decision.action) {
    case tReviewKeyAction::passOn:
        return false;
    case tReviewKeyAction::printOrder:
        (void)PrintStudentOrder();
        return true;
    case tReviewKeyAction::printPackage:
        PrintPackageOfKey(decision.package);
        return true;
    case tReviewKeyAction::swallow:
        return true;
    case tReviewKeyAction::pageFillAsDefault:
    case tReviewKeyAction::pageResetTemplate:
    case tReviewKeyAction::pagePrevious:
    case tReviewKeyAction::pageNext:
        if (TDropView* page = GetDropPage())
            page->DoPageCommand(pageCommandOfKey(decision.action));
        return true;
    case tReviewKeyAction::rotatePortrait:
    case tReviewKeyAction::rotateLandscape:
        RotateSelectedImage(decision.action == tReviewKeyAction::rotatePortrait);
        return true;
    case tReviewKeyAction::returnToMain:
        postMenuCommand(kReturnToMainCommand, 0);
        return true;
    case tReviewKeyAction::toggleFloatWindows:
        ToggleFloatWindows();
        return true;
    case tReviewKeyAction::packageInPageMode:
        SysBeep(1);
        DisplayFailureMessage("Printing Packages not supported in Drag & Drop mode!");
        return true;
    case tReviewKeyAction::packageMissing:
        SysBeep(1);
        DisplayFailureMessage("Package does not exist!");
        return true;
    case tReviewKeyAction::shiftPicture:
        oneUp->OffsetRect(decision.shift);
        return true;
    case tReviewKeyAction::zoomPictureIn:
    case tReviewKeyAction::zoomPictureOut:
        oneUp->Zoom(decision.action == tReviewKeyAction::zoomPictureIn);
        return true;
    case tReviewKeyAction::showPrevious:
        step = tReviewStep::previous;
        break;
    case tReviewKeyAction::showNext:
        step = tReviewStep::next;
        break;
    case tReviewKeyAction::showFirst:
        step = tReviewStep::first;
        break;
    case tReviewKeyAction::showLast:
        step = tReviewStep::last;
        break;
    default:
        return false;
    }
    const long count = fWatchedList ? fWatchedList->GetSize() : 0;
    const long next = stepReviewPosition(GetShownPosition(), count, step);
    if (next > 0 && next != GetShownPosition())
        AnnounceShown(next);
    return true;
}

// --- Pictures ---

void TPreviewImageWindow::LoadPictures() {
    if (fLoading) {
        fLoadAgain = true;
        return;
    }
    const std::shared_ptr<bool> alive = fAlive;
    fLoading = true;
    do {
        fLoadAgain = false;
        TVORNFileHandler* handler = getCurrentInputHandler();
        const long shown = GetShownPosition();
        TImageFileObject* image = fWatchedList ? fWatchedList->At(shown) : nullptr;
        if (fMode == kTwoImagesReviewMode) {
            const bool slides = fSlidePair[0] > 0;
            const short first = slides ? fSlidePair[0] : handler ? handler->GetMarkedImageNumber(1) : -1;
            const short second = slides ? fSlidePair[1] : handler ? handler->GetMarkedImageNumber(2) : -1;
            TImageFileObject* left = handler && first > 0 ? handler->GetImage(first) : nullptr;
            TImageFileObject* right = handler && second > 0 ? handler->GetImage(second) : nullptr;
            ShowFileLabel(kFirstOfPair, left, "Mark two images to compare them");
            ShowFileLabel(kSecondOfPair, right, left ? "Mark a second image" : "");
            LoadPicture(kFirstOfPair, kPairPicture, left);
            if (!*alive)
                return;
            if (!fLoadAgain)
                LoadPicture(kSecondOfPair, kPairPicture, right);
        } else if (isPageReviewMode(fMode)) {
            LoadPicture(kPageContent, kPageView, image);
        } else {
            // The picture edited is the one shown: a step away ends the edit first, keeping it.
            TView* main = GetPreviewMainView(fMode);
            if (auto* edited = main ? findSubViewAs<TPreviewImageView>(*main, kShownPicture) : nullptr;
                edited && edited->IsEditing() && edited->GetImage() != image)
                edited->FinishEditing();
            ShowShownFileLabel(image);
            LoadPicture(0, kShownPicture, image);
        }
        if (!*alive)
            return;
    } while (fLoadAgain);
    fLoading = false;
    ShowFileInformation(false);
}

void TPreviewImageWindow::LoadPicture(OSType container, OSType picture, TImageFileObject* image) {
    const auto findView = [this, container, picture]() -> TOffscreenPicture* {
        TView* main = GetPreviewMainView(fMode);
        TView* holder = main && container ? main->FindSubView(container) : main;
        return holder ? findSubViewAs<TOffscreenPicture>(*holder, picture) : nullptr;
    };
    TOffscreenPicture* view = findView();
    if (!view)
        return;
    // The image views decode, frame and colour their pictures themselves.
    if (auto* preview = dynamic_cast<TPreviewImageView*>(view)) {
        (void)preview->PreviewImage(image);
        return;
    }
    if (!image) {
        view->DisposeOffscreen();
        view->Invalidate();
        return;
    }
    const FSSpec file = image->GetFileSpec();
    const float rotation = image->IsStaticImage() ? 0 : image->GetRotation();
    Point room{600, 800};
    if (const QWidget* widget = widgetOf(*view); widget && widget->width() > 0 && widget->height() > 0) {
        const qreal ratio = widget->devicePixelRatioF();
        room = Point{clampedCoordinate(SInt32(widget->height() * ratio)),
                     clampedCoordinate(SInt32(widget->width() * ratio))};
    }
    vorn::tOwnedOffscreen decoded;
    const std::shared_ptr<bool> alive = fAlive;
    vorn::runOffEventThread([&] { decoded = loadAdjustedReviewPicture(file, rotation, room); });
    // The window, or the main view with a mode change, may have gone meanwhile.
    if (!*alive)
        return;
    if (TOffscreenPicture* shown = findView()) {
        if (decoded)
            shown->SetOffscreen(std::move(decoded));
        else
            shown->DisposeOffscreen();
        shown->Invalidate();
    }
}

void TPreviewImageWindow::UpdateCounterValue() {
    // Only the views of one image show the counter; the pair and the pages have none.
    if (fMode != kTwoImagesReviewMode && !isPageReviewMode(fMode))
        ShowShownFileLabel(fWatchedList ? fWatchedList->At(GetShownPosition()) : nullptr);
}

void TPreviewImageWindow::ShowShownFileLabel(TImageFileObject* image) {
    ShowFileLabel(0, image, fWatchedList && fWatchedList->GetSize() > 0 ? "" : "No images in this sitting");
}

void TPreviewImageWindow::ShowFileLabel(OSType container, TImageFileObject* image, const std::string& none) {
    TView* main = GetPreviewMainView(fMode);
    TView* holder = main && container ? main->FindSubView(container) : main;
    auto* label = holder ? findSubViewAs<TStaticText>(*holder, kFileLabel) : nullptr;
    if (!label)
        return;
    // The label points at the file: its whole path shows over it.
    QObject* widget = label->GetWidgetObject();
    if (!image) {
        label->SetText(none);
        if (widget)
            widget->setProperty("toolTip", QString());
        return;
    }
    if (widget) {
        const FSSpec spec = image->GetFileSpec();
        std::filesystem::path path;
        (void)pathFromFSSpec(&spec, &path);
        widget->setProperty("toolTip", QString::fromStdString(path.string()));
    }
    std::string text = image->GetFileName().toUtf8() +
                       imageSizeLabel(imagePixelSize(*image), image->IsStaticImage() ? 0 : image->GetRotation());
    const long position = fWatchedList ? fWatchedList->GetIdentityItemNo(image) : 0;
    if (!container && position > 0)
        text += "   (" + std::to_string(position) + " of " + std::to_string(fWatchedList->GetSize()) + ")";
    if (image->IsImageMarked())
        text += "   \xE2\x9C\x93 marked";
    label->SetText(text);
}

// --- Handlers ---

void TPreviewImageWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<const TView*>(source);
    const OSType identifier = view ? view->GetIdentifier() : 0;
    if (identifier == kModePopup) {
        if (const auto* popup = dynamic_cast<const TPopup*>(view))
            DoModeChange(popup->GetChosenItem(), false);
        return;
    }
    if (identifier == kReturnButton) {
        postMenuCommand(kReturnToMainCommand, 0);
        return;
    }
    // The shown picture's colour window, bound to its view.
    if (identifier == fourCC("cadj"))
        if (auto* camera = dynamic_cast<TCameraPreviewView*>(FindSubView(kShownPicture))) {
            camera->OpenColorAdjustWindow();
            return;
        }
    // The shown picture is edited in the chroma-key tool window.
    if (identifier == kEditButton)
        if (auto* shown = dynamic_cast<TPreviewImageView*>(FindSubView(kShownPicture))) {
            shown->StartEdit();
            return;
        }
    // In the keyed page modes a node of the page is edited.
    if (identifier == kEditButton && isComposedPageReviewMode(fMode))
        if (TDropView* page = GetDropPage()) {
            editPageNode(*page);
            return;
        }
    // The one-up view's graphics list, bound to it; on a keyed page a graphic strip already open
    // comes forward, else the page's changeable graphic (picked among several) opens its strip.
    if (identifier == kAddGraphicButton) {
        if (auto* oneUp = dynamic_cast<TOneUpPreviewView*>(FindSubView(kShownPicture))) {
            oneUp->ChangeGraphic();
            return;
        }
        for (const OSType strip : {kHorizontalOverlayWindowID, kFolderOverlayWindowID})
            if (TWindow* open = findWindowByIdentifier(strip); open && open->IsShown()) {
                open->Select();
                return;
            }
        if (TDropView* page = isComposedPageReviewMode(fMode) ? GetDropPage() : nullptr) {
            page->GetGraphicToChange();
            return;
        }
    }
    if (identifier == kPageImagePopup && isPageReviewMode(fMode)) {
        if (const auto* popup = dynamic_cast<const TPopup*>(view))
            ChoosePageImageItem(popup->GetChosenItem());
        return;
    }
    if (identifier == kResetPopup) {
        // The popup goes back to its title once the page did what was chosen.
        auto* popup = dynamic_cast<TPopup*>(source);
        TDropView* page = GetDropPage();
        if (page && popup)
            page->DoPageCommand(popup->GetChosenItem());
        else
            SysBeep(1);
        if (popup)
            popup->SetChosenItem(1);
        return;
    }
    if (DoReviewControlEvent(identifier))
        return;
    TWindow::DoEvent(eventNumber, source);
}

void TPreviewImageWindow::DoMenuCommand(CommandNumber command) {
    if (command == cShowDropPageMode) {
        DoModeChange(kDropPageReviewMode, true);
        return;
    }
    if (DoReviewCommand(command))
        return;
    TWindow::DoMenuCommand(command);
}

void TPreviewImageWindow::DoKeyEvent(const tKeyEvent& event) {
    // Keys posted to the window rather than pressed: the character alone tells them.
    tReviewKey key;
    key.character = event.character;
    if (event.character == kEscapeCharacter)
        key.keyCode = kEscapeKeyCode;
    else if (event.character == kBackspaceCharacter)
        key.keyCode = kDeleteKeyCode;
    else if (event.character == kEnterCharacter)
        key.keyCode = kKeypadEnterKeyCode;
    const bool seen = fPassedOnKey == event.character;
    fPassedOnKey.reset();
    if (!seen && (event.modifiers & cmdKey) == 0 && HandleReviewKey(key))
        return;
    TWindow::DoKeyEvent(event);
}

void TPreviewImageWindow::Close() { postMenuCommand(kReturnToMainCommand, 0); }

std::unique_ptr<TPreviewImageWindow> openPreviewImageWindow(bool barcodeMode) {
    std::unique_ptr<TWindow> made;
    try {
        made = NewTemplateWindow(kPreviewImageWindowViewID);
    } catch (const TFailure&) {
        return nullptr;
    }
    auto* window = dynamic_cast<TPreviewImageWindow*>(made.get());
    if (!window)
        return nullptr;
    made.release();
    std::unique_ptr<TPreviewImageWindow> review(window);
    review->SetBarcodeMode(barcodeMode);
    review->Show(true);
    review->Select();
    if (QWidget* widget = widgetOf(*review))
        widget->setFocus();
    return review;
}

void registerReviewViewClasses() {
    registerSharedWindowClasses();
    registerViewClass<TPreviewImageWindow>("TPreviewImageWindow");
    registerPrintToolbarViewClasses();
    registerPackageChoiceViewClasses();
    registerPreviewImageViewClasses();
    registerExternalDisplayViewClasses();
    registerThumbnailStripViewClasses();
    registerAdjustmentPanelViewClasses();
    registerSlideShowWindowClasses();
}

/*
 * Fits full-display windows and bars to the display they stand on, and answers their shared
 * buttons, touches and keys. The work starts in DoPostCreate, where a class first calls its
 * parent's version and then adjusts the Qt widgets behind its views, found by four-character
 * identifiers; a missing view or widget is passed over. Button events go through DoEvent to
 * HandleBaseButtons, while the no-touch windows catch presses in an event filter that calls
 * HandleClick. Links from one window to another are kept as handler references and tested at each
 * use. The File menu functions at the end exchange two menus by rebuilding the menu bar.
 */
#include "app/views/BaseWindows.h"

#include "app/FolderTree.h"
#include "app/ReviewEntries.h"
#include "app/StationWindows.h"
#include "app/views/OptionKey.h"
#include "platform/files/FileSpecs.h"
#include "platform/framework/Application.h"
#include "platform/framework/FileDialogs.h"
#include "platform/framework/KeyEvents.h"
#include "platform/framework/MenuBar.h"
#include "platform/framework/windows/ScreenDisplays.h"
#include "platform/framework/windows/ViewClasses.h"
#include "platform/framework/windows/ViewResources.h"
#include "platform/framework/windows/Widgets.h"
#include "platform/resources/AppResources.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/PascalString.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "preferences/general/SittingFolderSettings.h"
#include "settings/SettingsPassword.h"

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>
#include <QWidget>

#include <algorithm>

namespace {

constexpr OSType kButton1 = fourCC("but1");
constexpr OSType kButton4 = fourCC("but4");
constexpr OSType kImageNumber = fourCC("imag");
constexpr OSType kFolderField = fourCC("fldr");
constexpr OSType kCentred = fourCC("xxxx");
constexpr OSType kWideText = fourCC("text");
constexpr OSType kBackground = fourCC("patn");
constexpr OSType kCustomerPicture = fourCC("pic1");
constexpr OSType kReviewWindowID = fourCC("prev");
constexpr OSType kReviewTwoImagesView = fourCC("vue2");
constexpr OSType kBarBackground = fourCC("shad");
constexpr OSType kResetItem = fourCC("rset");
constexpr OSType kFolderItem = fourCC("fold");
constexpr OSType kSlideShowItem = fourCC("ssss");

constexpr short kChooseFolderPrompt = 12;
constexpr short kPictureNamesList = 4700;
constexpr SInt16 kReviewTwoImagesMargin = 2 + 280;

// The rectangle of the display that holds most of the widget, in global coordinates.
tGlobalRect displayOf(const QWidget& widget) {
    const TQDDevice displays;
    if (const std::optional<tDisplayDevice> display =
            displays.GetMaxIntersectedDevice(globalRectOf(widget.frameGeometry())))
        return display->globalRect;
    // A widget that touches no display stands in for one with its own rectangle, so callers get an
    // area in any case and placeOnItsDisplay leaves such a window where it is.
    return globalRectOf(widget.geometry());
}

// A subview laid out by its window's layouts keeps the place the layout gives it; one placed by
// hand is moved.
QWidget* placedByHand(TView& window, OSType identifier) {
    TView* view = window.FindSubView(identifier);
    QWidget* widget = view ? widgetOf(*view) : nullptr;
    if (!widget || !widget->parentWidget())
        return nullptr;
    // Null also means that the view or its widget is missing, so callers need one test. indexOf
    // looks at the direct items of the parent's layout; a widget in a nested layout counts as
    // placed by hand.
    const QLayout* layout = widget->parentWidget()->layout();
    return layout && layout->indexOf(widget) >= 0 ? nullptr : widget;
}

// Unlike placedByHand, this also returns a widget that a layout manages.
QWidget* subWidget(TView& view, OSType identifier) {
    TView* found = view.FindSubView(identifier);
    return found ? widgetOf(*found) : nullptr;
}

// A null source or a handler that is not a view gives 0, which lies outside the button range
// tested in DoEvent.
OSType identifierOf(TEventHandler* source) {
    const auto* view = dynamic_cast<TView*>(source);
    return view ? view->GetIdentifier() : 0;
}

} // namespace

void placeOnItsDisplay(TWindow& window) {
    QWidget* widget = widgetOf(window);
    if (!widget)
        return;
    // The display is picked by the window's present position, so a window that should fill another
    // display has to be moved there first.
    const tGlobalRect area = displayOf(*widget);
    widget->setGeometry(area.left, area.top, area.width(), area.height());
}

QPoint centredOnDisplay(QSize display, QSize item) {
    // An item of 640 x 480 on a display of 1024 x 768 goes to (192, 144). One larger than the
    // display goes to 0 in that direction, so its left or top edge stays visible.
    return {std::max(0, (display.width() - item.width()) / 2), std::max(0, (display.height() - item.height()) / 2)};
}

// --- TBaseWindow ---

void TBaseWindow::DoPostCreate() {
    TWindow::DoPostCreate();
    placeOnItsDisplay(*this);
    QWidget* widget = widgetOf(*this);
    if (!widget)
        return;
    // The window now fills the display, so the display's size can be used as the window's own when
    // its subviews are placed.
    const tGlobalRect display = displayOf(*widget);
    const QSize displaySize(display.width(), display.height());
    if (QWidget* centred = placedByHand(*this, kCentred))
        centred->move(centredOnDisplay(displaySize, centred->size()));
    // The text keeps its left edge and height and reaches to the right edge: at x 40 on a display
    // 1024 wide it becomes 984 wide.
    if (QWidget* text = placedByHand(*this, kWideText))
        text->resize(std::max(0, displaySize.width() - text->x()), text->height());
}

void TBaseWindow::DoEvent(EventNumber, TEventHandler* source) {
    const OSType from = identifierOf(source);
    // The codes but1 to but4 differ in their last character alone, so they are consecutive numbers
    // and one range covers the four buttons.
    if (from >= kButton1 && from <= kButton4)
        HandleBaseButtons(from);
}

// Returns 0 for a button it deals with, even when the field is missing, and -1 for others. but2
// and but3 pass the range test in DoEvent but have no action here.
int TBaseWindow::HandleBaseButtons(OSType identifier) {
    if (identifier == kButton1) {
        if (auto* number = findSubViewAs<TEditText>(*this, kImageNumber)) {
            number->SetText("0");
            // With the 0 selected, the first digit typed replaces it instead of being added to it.
            number->SelectAll();
            if (QWidget* field = widgetOf(*number))
                field->setFocus(Qt::OtherFocusReason);
        }
        return 0;
    }
    if (identifier == kButton4) {
        if (auto* folder = findSubViewAs<TEditText>(*this, kFolderField)) {
            folder->SetText("");
            if (QWidget* field = widgetOf(*folder))
                field->setFocus(Qt::OtherFocusReason);
        }
        return 0;
    }
    return -1;
}

// --- TIdleWindow ---

TIdleWindow::~TIdleWindow() {
    // The application was given this object as a cohandler in DoPostCreate; without the removal it
    // would go on calling a deleted window. gApplication is tested because the window may outlast
    // it.
    if (gApplication)
        gApplication->InstallCohandler(this, false);
}

void TIdleWindow::DoPostCreate() {
    TBaseWindow::DoPostCreate();
    // DoIdle compares the key with this state, so an Option key already held when the window opens
    // is noticed at the first idle pass.
    fOptionDown = false;
    SetIdleFreq(0);
    if (gApplication)
        gApplication->InstallCohandler(this, true);
}

bool TIdleWindow::DoIdle(IdlePhase phase) {
    if (phase != idleContinue)
        return false;
    auto* button = findSubViewAs<TButton>(*this, kButton4);
    const bool down = optionKeyHeld();
    // The title is set when the key changes, not on every pass. Without a button the state stays
    // as it was.
    if (button && down != fOptionDown) {
        fOptionDown = down;
        button->SetTitle(down ? "Select\xE2\x80\xA6" : "Clear");
    }
    return false;
}

int TIdleWindow::HandleBaseButtons(OSType identifier) {
    // The key is read afresh rather than taken from fOptionDown, so a title that is one idle pass
    // behind does not decide what the button does.
    if (identifier != kButton4 || !optionKeyHeld())
        return TBaseWindow::HandleBaseButtons(identifier);
    std::filesystem::path start;
    FSSpec sittings;
    const tSittingDirectoryStruct& folders = *getMySittingDirectoryPrefs();
    // The dialog is to start in the main folder of the sittings. If that folder cannot be resolved
    // the operator is still asked.
    if (FSMakeFSSpec(folders.mainFolderVolume, folders.mainFolderID, Str255(""), &sittings) == noErr)
        (void)pathFromFSSpec(&sittings, &start);
    const tFileDialogAnswer chosen = chooseFolder(kChooseFolderPrompt, start);
    // A cancelled choice counts as handled: the field keeps its text and no Return is posted.
    if (!chosen)
        return 0;
    if (auto* folder = findSubViewAs<TEditText>(*this, kFolderField)) {
        // The field receives the last part of the path alone: choosing /Jobs/Smith enters "Smith".
        folder->SetText(chosen->filename().string());
        if (QWidget* field = widgetOf(*folder))
            field->clearFocus();
    }
    // The window's default action follows, as if the operator pressed Return.
    if (QWidget* widget = widgetOf(*this)) {
        // The keys are posted, not sent, so they arrive after this method has returned and the
        // field holds the new name. Qt takes ownership of posted events and deletes them.
        QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r"));
        QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r"));
    }
    return 0;
}

// --- TNoTouchWindow ---

namespace {

// Takes every press in the window and hands it to the window as one click.
class CNoTouchFilter : public QObject {
public:
    // The parent widget owns the filter and deletes it. The window is held by reference, not by
    // pointer, because a press may come when the window is no longer there.
    CNoTouchFilter(TNoTouchWindow& window, QObject* parent) : QObject(parent), fWindow(window.Reference()) {}
    bool eventFilter(QObject*, QEvent* event) override {
        // Qt reports the second press of a double click as MouseButtonDblClick; without that test
        // it would reach the widget beneath.
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
            return false;
        if (auto* window = static_cast<TNoTouchWindow*>(fWindow.get()))
            runAsEvent([window] { window->HandleClick(); });
        // Swallowing the press keeps it from the child's own handling and from being passed up to
        // the parent, where the same filter would count it a second time.
        return true;
    }

private:
    CHandlerRef fWindow;
};

} // namespace

void TNoTouchWindow::DoPostCreate() {
    // This clears an owner set earlier, so SetOwner has to be called after DoPostCreate.
    fOwner = {};
    TWindow::DoPostCreate();
    QWidget* widget = widgetOf(*this);
    if (!widget)
        return;
    widget->setAttribute(Qt::WA_ShowWithoutActivating);
    // Changing a window flag hides a widget that is already on screen, so this belongs before the
    // window is shown.
    widget->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    widget->setFocusPolicy(Qt::NoFocus);
    auto* filter = new CNoTouchFilter(*this, widget);
    widget->installEventFilter(filter);
    // findChildren goes through all levels, but finds just the children that exist now. A widget
    // added later gets neither the focus policy nor the filter.
    for (QWidget* child : widget->findChildren<QWidget*>()) {
        child->setFocusPolicy(Qt::NoFocus);
        child->installEventFilter(filter);
    }
    placeOnItsDisplay(*this);
    // The background is sized after the window has been placed, because displayOf goes by the
    // window's position.
    if (QWidget* background = placedByHand(*this, kBackground)) {
        const tGlobalRect display = displayOf(*widget);
        background->setGeometry(0, 0, display.width(), display.height());
    }
}

void TNoTouchWindow::SetOwner(TWindow* owner) { fOwner = owner ? owner->Reference() : CHandlerRef(); }

// The cast relies on SetOwner storing nothing but references to a TWindow.
TWindow* TNoTouchWindow::GetOwner() const { return static_cast<TWindow*>(fOwner.get()); }

void TNoTouchWindow::HandleClick() {
    if (TWindow* owner = GetOwner())
        owner->Select();
}

// --- TEmailStartupWindow ---

void TEmailStartupWindow::DoPostCreate() {
    TNoTouchWindow::DoPostCreate();
    QWidget* widget = widgetOf(*this);
    if (!widget)
        return;
    // Unlike the other no-touch windows it takes the keys: nothing a customer types reaches the
    // windows beneath it, and Escape is the operator's way out.
    widget->setAttribute(Qt::WA_ShowWithoutActivating, false);
    // The children keep the NoFocus policy given by the parent class, so typing goes to the window
    // and not to a subview.
    widget->setWindowFlag(Qt::WindowDoesNotAcceptFocus, false);
    if (QWidget* picture = placedByHand(*this, kCustomerPicture)) {
        // The picture covers the whole window and is lowered beneath its siblings, which would
        // otherwise disappear behind it.
        picture->setGeometry(widget->rect());
        picture->lower();
    }
}

void TEmailStartupWindow::HandleClick() {
    // A touch while a customer's search runs is not a second customer.
    static bool searching = false;
    if (searching)
        return;
    // The flag is static, so it is shared by the windows of this class and not kept for each one.
    searching = true;
    FindImageAndEnterEmail();
    searching = false;
}

void TEmailStartupWindow::DoKeyEvent(const tKeyEvent& event) {
    // Both cases of the letter are accepted, since Shift or Caps Lock changes the character.
    // Character 27 is Escape and needs no modifier; other keys end here.
    const bool quitKey = (event.modifiers & cmdKey) && (event.character == 'q' || event.character == 'Q');
    if (event.character == 27 || quitKey)
        DoMenuCommand(cQuit);
}

void TEmailStartupWindow::DoMenuCommand(CommandNumber command) {
    // Commands other than cQuit are dropped without going to the parent class. The password is
    // asked for after that test, and a refusal leaves the window open.
    if (command != cQuit || !getValidPassword())
        return;
    ShowMenuBar();
    // The step after Close uses no member of this window; keep it so when adding to this sequence.
    Close();
    stationWindows().ShowMainWindow();
}

// --- TTopBarWindow ---

tGlobalRect topBarFrame(const tGlobalRect& display, const tGlobalRect& frame, std::optional<tGlobalRect> reviewFrame,
                        bool insideReviewWindow, bool reviewShowsTwo) {
    // For a display from 0 to 1920, a frame from 20 to 60 down and a review window ending at 1500
    // that shows two images, the bar runs from 1 to 1500 - 282 = 1218 across and from 22 to 62
    // down. Without a review window, or with the thumbnails outside it, the bar ends at 1920. Top
    // and bottom move together, so the height stays the same.
    tGlobalRect bar = frame;
    bar.left = display.left + 1;
    bar.right = display.right;
    if (reviewFrame && insideReviewWindow) {
        bar.right = reviewFrame->right;
        if (reviewShowsTwo)
            bar.right -= kReviewTwoImagesMargin;
    }
    bar.top += 2;
    bar.bottom += 2;
    return bar;
}

void TTopBarWindow::DoPostCreate() {
    TAlignWindow::DoPostCreate();
    QWidget* widget = widgetOf(*this);
    if (!widget)
        return;
    // A bar without a title bar of its own cannot be dragged away from its place.
    widget->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    // This stays empty when there is no review window or it has no widget, and the bar then runs
    // to the display's right edge.
    std::optional<tGlobalRect> review;
    bool reviewShowsTwo = false;
    if (TWindow* reviewWindow = FindWindowWithIdentifier(kReviewWindowID))
        if (QWidget* reviewWidget = widgetOf(*reviewWindow)) {
            // frameGeometry includes the window's border, so the bar is measured from the outer
            // right edge.
            review = globalRectOf(reviewWidget->frameGeometry());
            reviewShowsTwo = reviewWindow->FindSubView(kReviewTwoImagesView) != nullptr;
        }
    const tGlobalRect frame = globalRectOf(widget->geometry());
    const tGlobalRect bar = topBarFrame(displayOf(*widget), frame, review,
                                        getMyPreviewPrefs()->thumbnailsInPreviewWindow != 0, reviewShowsTwo);
    widget->setGeometry(bar.left, bar.top, bar.width(), bar.height());
}

// --- TTestWindowBarView ---

void TTestWindowBarView::SetMasterWindow(TWindow* master) { fMaster = master ? master->Reference() : CHandlerRef(); }

TWindow* TTestWindowBarView::GetMasterWindow() const { return static_cast<TWindow*>(fMaster.get()); }

// The order matters: the bar takes the master's width, the background takes the bar's, and the
// items are placed by the background. Run it again after the master's width changes. Without a
// master the bar keeps its width.
void TTestWindowBarView::AlignItems() {
    QWidget* bar = widgetOf(*this);
    if (!bar)
        return;
    bar->move(0, 0);
    if (TWindow* master = GetMasterWindow())
        if (const QWidget* masterWidget = widgetOf(*master))
            bar->resize(masterWidget->width(), bar->height());
    QWidget* background = subWidget(*this, kBarBackground);
    if (!background)
        return;
    background->setGeometry(0, 0, bar->width(), background->height());
    // The reset item goes first because the folder item is placed by its position.
    AlignItemRSET();
    AlignItemFOLD();
    AlignItemSSSS();
}

void TTestWindowBarView::AlignItemRSET() {
    QWidget* background = subWidget(*this, kBarBackground);
    QWidget* reset = subWidget(*this, kResetItem);
    if (!background || !reset)
        return;
    // With a background 800 wide and an item 60 wide, the shown item goes to x 735. The unwanted
    // one is not hidden but moved to x 795, just below the background.
    if (fShowReset)
        reset->move(background->width() - reset->width() - 5, 4);
    else
        reset->move(background->width() - 5, background->y() + background->height() + 1);
}

void TTestWindowBarView::AlignItemFOLD() {
    QWidget* reset = subWidget(*this, kResetItem);
    QWidget* folder = subWidget(*this, kFolderItem);
    // The folder item ends 5 to the left of the reset item. In the example above, one 50 wide goes
    // to x 680, or to 740 when the reset item is moved out, and so takes up the space.
    if (reset && folder)
        folder->move(reset->x() - 5 - folder->width(), 4);
}

void TTestWindowBarView::AlignItemSSSS() {
    QWidget* background = subWidget(*this, kBarBackground);
    QWidget* slideShow = subWidget(*this, kSlideShowItem);
    if (!background || !slideShow)
        return;
    // A slide show item of 200 x 20 on a background of 800 x 40 goes to (300, 10).
    const int across = background->width() - slideShow->width();
    const int down = background->height() - slideShow->height();
    if (across != 0 && down != 0)
        slideShow->move(across / 2, down / 2);
}

// --- TExternalFilePicture ---

void TExternalFilePicture::DoPostCreate() {
    TPictureView::DoPostCreate();
    Str255 name;
    GetIndString(name, kPictureNamesList, 1);
    std::filesystem::path folder;
    // name is a Pascal string, so its first byte is the length, and 0 means that the list gave no
    // name. gExternalImageFolder has to be set before this view is created.
    if (name[0] == 0 || pathFromFSSpec(&gExternalImageFolder, &folder) != noErr)
        return;
    QImage picture;
    // A file that cannot be loaded leaves the view as the parent class made it.
    if (picture.load(QString::fromStdString((folder / pascalToUtf8(name)).string())))
        SetPicture(picture);
}

// --- Menus ---

namespace {

// Puts `menuID` into the bar before `beforeID` (at the end when that is not in the bar).
void insertMenuBefore(SInt16 menuID, SInt16 beforeID) {
    std::vector<SInt16> menus = MenuBarMenus();
    // Removing the menu first keeps it from standing in the bar twice, and has to come before the
    // search because it would invalidate the iterator. With menus 1, 2, 3, putting 9 before 2
    // gives 1, 9, 2, 3.
    std::erase(menus, menuID);
    const auto at = std::find(menus.begin(), menus.end(), beforeID);
    menus.insert(at, menuID);
    ClearMenuBar();
    for (SInt16 menu : menus)
        InstallNewMenu(menu);
}

} // namespace

void UnInstallNewMenu(SInt16 menuID) { RemoveMenuFromBar(menuID); }

void InstallNewFileMenu() {
    // The Edit menu marks the place: the File menu put in stands just before it, or at the end if
    // Edit is not in the bar. UnInstallNewFileMenu is the exact reverse.
    RemoveMenuFromBar(kProgramFileMenuID);
    insertMenuBefore(kReviewFileMenuID, kEditMenuID);
}

void UnInstallNewFileMenu() {
    RemoveMenuFromBar(kReviewFileMenuID);
    insertMenuBefore(kProgramFileMenuID, kEditMenuID);
}

void registerBaseWindowClasses() {
    // The names are plain strings, so renaming a class in the code does not change the name it is
    // registered under.
    registerViewClass<TBaseWindow>("TBaseWindow");
    registerViewClass<TIdleWindow>("TIdleWindow");
    registerViewClass<TNoTouchWindow>("TNoTouchWindow");
    registerViewClass<TEmailStartupWindow>("TEmailStartupWindow");
    registerViewClass<TTopBarWindow>("TTopBarWindow");
    registerViewClass<TTestWindowBarView>("TTestWindowBarView");
    registerViewClass<TExternalFilePicture>("TExternalFilePicture");
}

/*
 * Works out where full-display windows, the top bar and the test bar's items go, and registers
 * their view classes. fullDisplayOf finds the rectangle, placeOnItsDisplay applies it, and
 * subviewPlacedByHand keeps the arithmetic away from widgets that a Qt layout positions. Event
 * filters connect Qt to the views: one turns a press into a click that selects the owner window,
 * the other lays the test bar out again when its size changes. Owners, masters and the filters'
 * targets are held as handler references and looked up at each use, so each use has to allow for
 * null.
 */
#include "windows/shared/SharedWindows.h"

#include "windows/shared/FullDisplayWindows.h"

#include "platform/framework/Displays.h"
#include "windows/framework/ClearPlacement.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/PreviewWindowSettings.h"

#include <QEvent>
#include <QLayout>
#include <QWidget>

#include <algorithm>

namespace {

constexpr OSType kBackground = fourCC("patn");
constexpr OSType kReviewWindowID = fourCC("prev");
constexpr OSType kReviewTwoImagesView = fourCC("2vue");
constexpr OSType kBarBackground = fourCC("shad");
constexpr OSType kResetItem = fourCC("rset");
constexpr OSType kFolderItem = fourCC("fold");
constexpr OSType kSlideShowItem = fourCC("ssss");

constexpr SInt16 kReviewTwoImagesMargin = 2 + 280;

QWidget* subWidget(TView& view, OSType identifier) {
    TView* found = view.FindSubView(identifier);
    return found ? widgetOf(*found) : nullptr;
}

// A parent that has a layout is not enough: the widget must be an item of it, as indexOf gives -1
// for one that is not.
bool laidOutByItsParent(const QWidget& widget) {
    const QWidget* parent = widget.parentWidget();
    const QLayout* layout = parent ? parent->layout() : nullptr;
    return layout && layout->indexOf(&widget) >= 0;
}

} // namespace

// Tries three answers in turn: the display that the window's frame overlaps most, then the display
// holding the widget, then the widget's own geometry. Callers therefore get a rectangle even when
// no display is found.
tGlobalRect fullDisplayOf(const QWidget& widget) {
    const TQDDevice displays;
    if (const std::optional<tDisplayDevice> display =
            displays.GetMaxIntersectedDevice(globalRectOf(widget.frameGeometry())))
        return display->globalRect;
    if (const std::optional<tGlobalRect> screen = displayHolding(widget))
        return *screen;
    return globalRectOf(widget.geometry());
}

void placeOnItsDisplay(TWindow& window) {
    QWidget* widget = widgetOf(window);
    if (!widget)
        return;
    const tGlobalRect area = fullDisplayOf(*widget);
    widget->setGeometry(area.left, area.top, area.width(), area.height());
}

// An item of 800 by 600 on a display of 1920 by 1080 goes to 560, 240. An item larger than the
// display goes to 0 in that direction, so its left or top edge stays on the display.
QPoint centredOnDisplay(QSize display, QSize item) {
    return {std::max(0, (display.width() - item.width()) / 2), std::max(0, (display.height() - item.height()) / 2)};
}

// Null for a view that is not there, for a widget without a parent and for one that a layout
// holds. Moving the last by hand would not endure, since the layout sets its geometry again at its
// next pass.
QWidget* subviewPlacedByHand(TView& window, OSType identifier) {
    QWidget* widget = subWidget(window, identifier);
    if (!widget || !widget->parentWidget())
        return nullptr;
    return laidOutByItsParent(*widget) ? nullptr : widget;
}

// --- TNoTouchWindow ---

namespace {

// Takes every press in the window and hands it to the window as one click.
class CNoTouchFilter : public QObject {
public:
    CNoTouchFilter(TNoTouchWindow& window, QObject* parent) : QObject(parent), fWindow(window.Reference()) {}
    bool eventFilter(QObject*, QEvent* event) override {
        // Qt delivers the second of two quick presses as a double click in place of a press, so
        // both types are taken; other events go on to their widget.
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
            return false;
        if (auto* window = static_cast<TNoTouchWindow*>(fWindow.get()))
            runAsEvent([window] { window->HandleClick(); });
        // The press ends here even when the window is gone or has no owner, so the widget under it
        // does not see it.
        return true;
    }

private:
    CHandlerRef fWindow;
};

} // namespace

void TNoTouchWindow::DoPostCreate() {
    fOwner = {};
    TWindow::DoPostCreate();
    QWidget* widget = widgetOf(*this);
    if (!widget)
        return;
    // Showing the window must not draw the keys away from the window in use: it is neither
    // activated as it shows nor given the keyboard.
    widget->setAttribute(Qt::WA_ShowWithoutActivating);
    keepOffTheKeyboard(*widget);
    auto* filter = new CNoTouchFilter(*this, widget);
    widget->installEventFilter(filter);
    // A press goes first to the child under the pointer, so each child at any depth needs the
    // filter. A child created after this loop would handle its own presses.
    for (QWidget* child : widget->findChildren<QWidget*>())
        child->installEventFilter(filter);
    placeOnItsDisplay(*this);
    if (QWidget* background = subviewPlacedByHand(*this, kBackground)) {
        const tGlobalRect display = fullDisplayOf(*widget);
        // Placed at 0, 0 because a child's position counts from the window, which already starts
        // at the display's corner.
        background->setGeometry(0, 0, display.width(), display.height());
    }
}

void TNoTouchWindow::SetOwner(TWindow* owner) { fOwner = owner ? owner->Reference() : CHandlerRef(); }

TWindow* TNoTouchWindow::GetOwner() const { return static_cast<TWindow*>(fOwner.get()); }

void TNoTouchWindow::HandleClick() {
    if (TWindow* owner = GetOwner())
        owner->Select();
}

// --- TTopBarWindow ---

tGlobalRect topBarFrame(const tGlobalRect& display, const tGlobalRect& frame, std::optional<tGlobalRect> reviewFrame,
                        bool insideReviewWindow, bool reviewShowsTwo) {
    // Only the height of the frame survives; all four edges are set anew. On a display from 0, 0
    // to 1920, 1080 a frame 30 high gives left 1, top 2, right 1920 and bottom 32. With the
    // thumbnails in a review window whose right edge is 1500, the bar ends at 1500, or at 1218
    // when two images are shown (1500 less 282).
    tGlobalRect bar = frame;
    bar.left = display.left + 1;
    bar.right = display.right;
    if (reviewFrame && insideReviewWindow) {
        bar.right = reviewFrame->right;
        if (reviewShowsTwo)
            bar.right -= kReviewTwoImagesMargin;
    }
    // 2 below the display's top: a place the window remembers from its last opening is not moved
    // down again, or the bar would creep down at every opening.
    bar.bottom = display.top + 2 + frame.height();
    bar.top = display.top + 2;
    return bar;
}

void TTopBarWindow::DoPostCreate() {
    TAlignWindow::DoPostCreate();
    QWidget* widget = widgetOf(*this);
    if (!widget)
        return;
    // A bar without a title bar of its own cannot be dragged away from its place.
    widget->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    widget->setProperty(kTopBarProperty, true);
    std::optional<tGlobalRect> review;
    bool reviewShowsTwo = false;
    const bool insideReview = getMyPreviewPrefs()->thumbnailsInPreviewWindow != 0;
    // The bar lies along the top of the review window's display, wherever its own frame was.
    const QWidget* displayed = widget;
    // Without a review window, or with one that has no widget, review stays empty: the bar keeps
    // to the display it is on and reaches that display's right edge.
    TWindow* reviewWindow = findWindowByIdentifier(kReviewWindowID);
    if (reviewWindow)
        if (QWidget* reviewWidget = widgetOf(*reviewWindow)) {
            review = globalRectOf(reviewWidget->frameGeometry());
            reviewShowsTwo = reviewWindow->FindSubView(kReviewTwoImagesView) != nullptr;
            displayed = reviewWidget;
        }
    const tGlobalRect frame = globalRectOf(widget->geometry());
    const tGlobalRect bar = topBarFrame(fullDisplayOf(*displayed), frame, review, insideReview, reviewShowsTwo);
    widget->setGeometry(bar.left, bar.top, bar.width(), bar.height());
    // Two images side by side take the whole window: its floating windows go (the strip stays).
    if (reviewShowsTwo && !insideReview)
        if (auto* holder = dynamic_cast<MFloatWindowsHolder*>(reviewWindow))
            holder->ShowFloatWindows(false, true);
}

// --- TTestWindowBarView ---

namespace {

// Places the bar's items again when its holder's layout gives it another width, once its window
// has set it up (given it its master).
class CBarResizeWatch : public QObject {
public:
    CBarResizeWatch(TTestWindowBarView& bar, QObject* parent) : QObject(parent), fBar(bar.Reference()) {}
    bool eventFilter(QObject*, QEvent* event) override {
        // Resizes that come before SetMasterWindow are passed over. The result is false in each
        // case, so the bar still handles its own resize.
        if (event->type() == QEvent::Resize)
            if (auto* bar = static_cast<TTestWindowBarView*>(fBar.get()); bar && bar->GetMasterWindow())
                bar->AlignItems();
        return false;
    }

private:
    CHandlerRef fBar;
};

} // namespace

void TTestWindowBarView::DoPostCreate() {
    TControl::DoPostCreate();
    if (QWidget* bar = widgetOf(*this))
        bar->installEventFilter(new CBarResizeWatch(*this, bar));
}

void TTestWindowBarView::SetMasterWindow(TWindow* master) { fMaster = master ? master->Reference() : CHandlerRef(); }

TWindow* TTestWindowBarView::GetMasterWindow() const { return static_cast<TWindow*>(fMaster.get()); }

void TTestWindowBarView::AlignItems() {
    QWidget* bar = widgetOf(*this);
    if (!bar)
        return;
    // A bar its holder lays out is where and as wide as the layout puts it.
    if (!laidOutByItsParent(*bar)) {
        bar->move(0, 0);
        // This resize can come back through CBarResizeWatch as another AlignItems. That call asks
        // for the width the bar already has, which causes no further resize, so the two do not
        // loop.
        if (TWindow* master = GetMasterWindow())
            if (const QWidget* masterWidget = widgetOf(*master))
                bar->resize(masterWidget->width(), bar->height());
    }
    QWidget* background = subWidget(*this, kBarBackground);
    if (!background)
        return;
    // The background takes the bar's width first, because the items are placed from its size.
    background->setGeometry(0, 0, bar->width(), background->height());
    // The reset item has to come before the folder item, which is placed from the reset item's
    // left edge.
    AlignItemRSET();
    AlignItemFOLD();
    AlignItemSSSS();
}

void TTestWindowBarView::AlignItemRSET() {
    QWidget* background = subWidget(*this, kBarBackground);
    QWidget* reset = subWidget(*this, kResetItem);
    if (!background || !reset)
        return;
    // On a background 400 wide, a reset item 60 wide goes to x 335, leaving 5 at the right. When
    // it is not to be shown it is moved out of the way, not hidden: to x 395, just below the
    // background.
    if (fShowReset)
        reset->move(background->width() - reset->width() - 5, 4);
    else
        reset->move(background->width() - 5, background->y() + background->height() + 1);
}

void TTestWindowBarView::AlignItemFOLD() {
    QWidget* reset = subWidget(*this, kResetItem);
    QWidget* folder = subWidget(*this, kFolderItem);
    // Keeps 5 between the two items. With the reset item at 335, a folder item 80 wide goes to
    // 250; with the reset item put away at 395 it goes to 310, closing most of the gap.
    if (reset && folder)
        folder->move(reset->x() - 5 - folder->width(), 4);
}

void TTestWindowBarView::AlignItemSSSS() {
    QWidget* background = subWidget(*this, kBarBackground);
    QWidget* slideShow = subWidget(*this, kSlideShowItem);
    if (!background || !slideShow)
        return;
    const int across = background->width() - slideShow->width();
    const int down = background->height() - slideShow->height();
    // A slide show item of 100 by 20 on a background of 400 by 30 goes to 150, 5. One exactly as
    // wide or as high as the background is left where it stands.
    if (across != 0 && down != 0)
        slideShow->move(across / 2, down / 2);
}

// The strings are the names by which view resources ask for these classes, so a class renamed in
// the code must keep its string.
void registerSharedWindowClasses() {
    registerViewClass<TNoTouchWindow>("TNoTouchWindow");
    registerViewClass<TTopBarWindow>("TTopBarWindow");
    registerViewClass<TTestWindowBarView>("TTestWindowBarView");
    registerViewClass<TBaseWindow>("TBaseWindow");
    registerViewClass<TIdleWindow>("TIdleWindow");
}

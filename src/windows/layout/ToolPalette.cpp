/*
 * Keeps the designer's single tool palette and turns its clicks into tools, windows and drags. A
 * choice in the tool cluster arrives in DoEvent, which hands the chosen code to the front
 * designer's layout view. DoPostCreate hangs two event filters on the icons: one opens the mouse
 * information on a double click, the other starts a drag when a press is held. The free functions
 * share one static owner: toolPalette fills it on demand, shownToolPalette looks without creating,
 * and freeToolPalette empties it, after which the next toolPalette call makes a new window.
 */
#include "windows/layout/ToolPalette.h"

#include "layout/design/DesignTools.h"
#include "windows/layout/DesignWindow.h"
#include "windows/layout/LayoutView.h"
#include "windows/layout/MouseInfoWindow.h"
#include "windows/framework/Controls.h"
#include "windows/framework/DataDrag.h"
#include "platform/framework/Application.h"
#include "windows/framework/ScreenDisplays.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/Failure.h"

#include <QEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

namespace {

// The returned reference is the owner itself, so a caller can fill or reset it. Raw pointers taken
// from it end with the next reset.
std::unique_ptr<TWindow>& heldPalette() {
    static std::unique_ptr<TWindow> palette;
    return keptWindow(palette);
}

// Opens the information window on a double click on the arrow, which still chooses the arrow.
class CArrowDoubleClick : public QObject {
public:
    // The arrow is both parent and watched object, so the filter is deleted with it and needs no
    // owner.
    explicit CArrowDoubleClick(QObject* arrow) : QObject(arrow) { arrow->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonDblClick)
            runAsEvent([] {
                // A front designer's layout view gets the menu command. Without a designer or a
                // layout view the information window is made and shown directly.
                if (TDesignWindow* designer = frontShownDesigner())
                    if (TLayoutView* view = designer->GetLayoutView()) {
                        view->DoMenuCommand(cShowInfo);
                        return;
                    }
                if (TMouseInfoWindow* info = mouseInfoWindow(true))
                    info->Show(true);
            });
        // False lets the event go on to the icon, which is why the double click still chooses the
        // arrow.
        return false;
    }
};

// A press held on an object tool for 10 ticks drags the tool: its outline, the icon's size with
// its top left at the mouse, follows the mouse, and dropped on the page it makes the tool's
// object there. A shorter press only chooses the tool.
class CToolDragStart : public QObject {
public:
    // A tick is a sixtieth of a second: 10 * 1000 / 60 gives 166 ms in whole numbers.
    static constexpr int kHoldMilliseconds = 10 * 1000 / 60;

    // The widget is the parent, so fWidget stays valid as long as this filter lives. The icon is
    // held through a handler reference instead and is tested again when the timer fires.
    CToolDragStart(TView& icon, QWidget& widget) : QObject(&widget), fIcon(icon.Reference()), fWidget(widget) {
        widget.installEventFilter(this);
        // The press comes before any drop target registers.
        watchMouseButtons();
        fHold.setSingleShot(true);
        fHold.setInterval(kHoldMilliseconds);
        QObject::connect(&fHold, &QTimer::timeout, this, [this] { runAsEvent([this] { Start(); }); });
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto* press = static_cast<QMouseEvent*>(event);
            if (press->button() == Qt::LeftButton) {
                // The point is kept in the widget's own coordinates, because Start needs it after
                // the press event is gone.
                fPress = press->position().toPoint();
                fHold.start();
            }
        } else if (event->type() == QEvent::MouseButtonRelease) {
            // A release before the timer runs out cancels the drag, so a short click does no more
            // than choose the tool.
            fHold.stop();
        }
        return false;
    }

private:
    // Runs when the hold time is over. Nothing starts if the icon is gone, there is no application
    // to post to, the button is already up, or another tracker is at work. The outline begins at
    // the press: a press at (5, 7) on a 32 by 32 icon gives a 32 by 32 rectangle from (5, 7).
    void Start() {
        auto* icon = static_cast<TView*>(fIcon.get());
        if (!icon || !gApplication || !isMouseButtonDown() || currentTracker())
            return;
        gApplication->PostCommand(std::unique_ptr<TCommand>(NewDataDragger(std::make_unique<TLayoutObjectPackage>(
            icon, fPress, kLayoutObjectPackageType, QRect(fPress, fWidget.size()), icon->GetIdentifier()))));
    }

    CHandlerRef fIcon;
    QWidget& fWidget;
    QTimer fHold;
    QPoint fPress;
};

// 'drag' and 'mark' are excluded even where isObjectTool accepts them, so they can be chosen but
// not dragged out.
bool dragsFromPalette(OSType tool) { return isObjectTool(tool) && tool != fourCC("drag") && tool != fourCC("mark"); }

} // namespace

void TToolPaletteWindow::DoPostCreate() {
    TAlignWindow::DoPostCreate();
    // A tool chosen leaves the keys with the page: Delete and the shortcuts act on the
    // selection at once.
    if (QWidget* widget = widgetOf(*this))
        keepOffTheKeyboard(*widget);
    if (TView* arrow = FindSubView(kArrowTool); arrow && arrow->GetWidgetObject())
        new CArrowDoubleClick(arrow->GetWidgetObject());
    // The filters made here belong to the icons' widgets. An icon without a widget gets none.
    if (TView* cluster = FindSubView(kToolClusterID))
        for (TView* icon : cluster->GetSubViews())
            if (QWidget* widget = widgetOf(*icon); widget && dragsFromPalette(icon->GetIdentifier()))
                new CToolDragStart(*icon, *widget);
}

// Events of the tool cluster stop here; others go to the base class. With no designer in front the
// choice simply stays in the cluster, where GetCurrentTool can read it later.
void TToolPaletteWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    auto* cluster = dynamic_cast<TCluster*>(source);
    if (!cluster || cluster->GetIdentifier() != kToolClusterID) {
        TAlignWindow::DoEvent(eventNumber, source);
        return;
    }
    if (TDesignWindow* designer = frontShownDesigner())
        if (TLayoutView* view = designer->GetLayoutView())
            view->SetCurrentTool(cluster->GetChosen());
}

// Takes the base class's place, or the present frame if it has none, and pushes it down when it
// starts above the display's top margin. Top and bottom move by the same amount, so the height is
// kept: with a margin of 40 on a display starting at 0, a frame from 10 to 210 becomes 40 to 240.
// If no display is found or the frame is low enough, the base answer is returned unchanged, even
// when it is empty.
std::optional<tGlobalRect> TToolPaletteWindow::AlignedFrame() const {
    const std::optional<tGlobalRect> aligned = TAlignWindow::AlignedFrame();
    tGlobalRect frame = aligned.value_or(GetFrame());
    const std::optional<tDisplayDevice> display = TQDDevice().GetMaxIntersectedDevice(frame);
    if (!display)
        return aligned;
    // The upper places open inside the menu bar's band.
    const SInt32 down = display->globalRect.top + kDesignerTopMargin - frame.top;
    if (down <= 0)
        return aligned;
    frame.top += down;
    frame.bottom += down;
    return frame;
}

// A cluster with nothing chosen reports 0, which also counts as the arrow, so callers never
// receive 0.
OSType TToolPaletteWindow::GetCurrentTool() {
    auto* cluster = findSubViewAs<TCluster>(*this, kToolClusterID);
    const OSType chosen = cluster ? cluster->GetChosen() : 0;
    return chosen ? chosen : kArrowTool;
}

void TToolPaletteWindow::SetCurrentTool(OSType tool) {
    if (auto* cluster = findSubViewAs<TCluster>(*this, kToolClusterID))
        cluster->SetChosen(tool);
}

TToolPaletteWindow* toolPalette() {
    std::unique_ptr<TWindow>& held = heldPalette();
    if (!held) {
        try {
            // If this throws, the owner stays empty and the next call tries again.
            held = NewTemplateWindow(kToolPaletteViewID);
        } catch (const TFailure&) {
            return nullptr;
        }
    }
    return dynamic_cast<TToolPaletteWindow*>(held.get());
}

std::optional<tShownPalette> shownToolPalette() {
    const TWindow* palette = heldPalette().get();
    const QWidget* widget = palette ? widgetOf(*palette) : nullptr;
    if (!widget || !widget->isVisible())
        return std::nullopt;
    const tGlobalRect frame = globalRectOf(widget->frameGeometry());
    const std::optional<tDisplayDevice> display = TQDDevice().GetMaxIntersectedDevice(frame);
    if (!display)
        return std::nullopt;
    return tShownPalette{frame, display->globalRect};
}

// The window is hidden while it is still whole and then deleted. The mouse information window is
// freed as well, even if the palette was never made.
void freeToolPalette() {
    std::unique_ptr<TWindow>& held = heldPalette();
    if (held)
        held->Show(false);
    held.reset();
    freeMouseInfoWindow();
}
